import { describe, expect, it } from 'vitest';
import { textToParagraphs } from '../model/sanitize';
import { rootOf } from './docx.testkit';
import { plainTextFile, plainTextOf } from './plain-text';
import { decodeTextFile } from './text-decoding';

const LIST = '<ul><li>a<ul><li>b<ul><li>c</li></ul></li></ul></li><li>d</li></ul>';

describe('plainTextOf', () => {
  it.each<[string, string, string]>([
    ['an empty document', '', ''],
    ['a document of one empty paragraph', '<p><br></p>', ''],
    ['paragraphs, one line each', '<p>Hello</p><p>World</p>', 'Hello\nWorld'],
    ['an empty paragraph is an empty line', '<p>a</p><p><br></p><p>b</p>', 'a\n\nb'],
    ['a paragraph ending in a line break gives no extra line', '<p>a<br></p><p>b</p>', 'a\nb'],
    ['a line break inside a paragraph', '<p>a<br>b</p>', 'a\nb'],
    ['two breaks end with one empty line', '<p>a<br><br></p>', 'a\n'],
    ['a break at the end of a bold run is a line break when text follows', '<p><b>a<br></b>c</p>', 'a\nc'],
    ['a break at the end of a bold run ending the paragraph is the placeholder', '<p>a<b>b<br></b></p><p>c</p>', 'ab\nc'],
    ['headings, title, subtitle and quote as bare text',
      '<h1>1</h1><h2>2</h2><h3>3</h3><h4>4</h4><p class="title">t</p><p class="subtitle">s</p><blockquote>q<br>r</blockquote>', '1\n2\n3\n4\nt\ns\nq\nr'],
    ['formatting gives its text only', '<p><b>b</b> <i>i</i> <u>u</u> <a href="https://x.org">l</a> <code>c</code> x<sup>2</sup></p>', 'b i u l c x2'],
    ['no-break spaces become spaces', '<p>a\u00a0b</p>', 'a b'],
    ['a picture in running text', '<p>see <img src="data:image/png;base64,AA==" alt="x"> here</p>', 'see [image] here'],
    ['a rule', '<p>a</p><hr><p>b</p>', 'a\n----------\nb'],
    ['a page break between paragraphs', '<p>Hello</p><hr class="pb"><p>World</p>', 'Hello\n\f\nWorld'],
    ['a page break at the start', '<hr class="pb"><p>Hello</p>', '\n\f\nHello'],
    ['a page break at the end', '<p>Hello</p><hr class="pb">', 'Hello\n\f\n'],
    ['two page breaks in a row are apart by an empty line', '<p>a</p><hr class="pb"><hr class="pb"><p>b</p>', 'a\n\f\n\n\f\nb'],
    ['a code block keeps its text, one final line feed removed', '<pre>a\n  b\t c\n\n</pre>', 'a\n  b\t c\n'],
    ['a code block with line break elements', '<pre>a<br>b<br></pre>', 'a\nb'],
    ['an empty code block', '<pre><br></pre>', ''],
    ['a bulleted list nested three deep', LIST, '\u2022 a\n  \u2022 b\n    \u2022 c\n\u2022 d'],
    ['a numbered list', '<ol><li>a</li><li>b</li></ol>', '1. a\n2. b'],
    ['a numbered list starting at 3', '<ol start="3"><li>a</li><li>b</li><li>c</li></ol>', '3. a\n4. b\n5. c'],
    ['a numbered list starting at 0', '<ol start="0"><li>a</li><li>b</li></ol>', '0. a\n1. b'],
    ['a numbered list starting below 0', '<ol start="-1"><li>a</li><li>b</li></ol>', '-1. a\n0. b'],
    ['an unreadable start counts as 1', '<ol start="x"><li>a</li></ol>', '1. a'],
    ['numbered inside bulleted', '<ul><li>a<ol><li>b</li><li>c</li></ol></li></ul>', '\u2022 a\n  1. b\n  2. c'],
    ['an item with a line break continues under its text', '<ul><li>a<br>b</li></ul>', '\u2022 a\n  b'],
    ['at depth 1 the continuation is four spaces in', '<ul><li>a<ul><li>b<br>c</li></ul></li></ul>', '\u2022 a\n  \u2022 b\n    c'],
    ['a break before a nested list is the placeholder', '<ul><li>a<br><ul><li>b</li></ul></li></ul>', '\u2022 a\n  \u2022 b'],
    ['a table, cells by tabs and rows by lines',
      '<table><tbody><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></tbody></table>', 'a\tb\nc\td'],
    ['a header row comes first', '<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>x</td></tr></tbody></table>', 'h\nx'],
    ['a cell with a line break, a list and formatting on one line',
      '<table><tbody><tr><td><b>a</b><br>b<ul><li>c</li><li>d</li></ul>e</td><td></td></tr></tbody></table>', 'a b \u2022 c \u2022 d e\t'],
    ['spanned cells give one field each', '<table><tbody><tr><td colspan="2">a</td></tr><tr><td>b</td><td>c</td></tr></tbody></table>', 'a\nb\tc'],
    ['export conventions in the text are written as they are', '<p>\u2022 a\t1. b ----------</p>', '\u2022 a\t1. b ----------'],
  ])('%s', (_name, html, text) => {
    expect(plainTextOf(rootOf(html))).toBe(text);
  });
});

describe('plainTextFile', () => {
  it.each<[string, string, string]>([
    ['lines end with CR LF', '<p>Hello</p><hr class="pb"><p>World</p>', 'Hello\r\n\f\r\nWorld'],
    ['a leading page break gives a leading CR LF', '<hr class="pb"><p>a</p>', '\r\n\f\r\na'],
    ['line ends already in the text are not doubled', '<pre>a\r\nb\rc</pre>', 'a\r\nb\r\nc'],
    ['an empty document is an empty file', '', ''],
  ])('%s', (_name, html, text) => {
    expect(new TextDecoder().decode(plainTextFile(rootOf(html)))).toBe(text);
  });

  it('is UTF-8 without a byte-order mark', () => {
    expect([...plainTextFile(rootOf('<p>é€</p>'))]).toEqual([0xc3, 0xa9, 0xe2, 0x82, 0xac]);
  });
});

describe('plain text import: decoded, one paragraph per line', () => {
  const bytes = (text: string, prefix: number[] = []): Uint8Array => new Uint8Array([...prefix, ...new TextEncoder().encode(text)]);
  const utf16le = (text: string): Uint8Array => new Uint8Array([0xff, 0xfe, ...[...text].flatMap((c) => [c.charCodeAt(0) & 0xff, c.charCodeAt(0) >> 8])]);

  it.each<[string, Uint8Array, string]>([
    ['an empty file is one empty paragraph', bytes(''), '<p><br></p>'],
    ['a lone byte-order mark is one empty paragraph', bytes('', [0xef, 0xbb, 0xbf]), '<p><br></p>'],
    ['a byte-order mark leaves no stray character', bytes('a', [0xef, 0xbb, 0xbf]), '<p>a</p>'],
    ['CR LF, CR LF gives an empty paragraph between', bytes('a\r\n\r\nb'), '<p>a</p><p><br></p><p>b</p>'],
    ['a final line feed gives a final empty paragraph', bytes('a\n'), '<p>a</p><p><br></p>'],
    ['mixed line endings each end a line', bytes('a\rb\nc\r\nd'), '<p>a</p><p>b</p><p>c</p><p>d</p>'],
    ['markup characters stay text', bytes('x < y & z <script>'), '<p>x &lt; y &amp; z &lt;script&gt;</p>'],
    ['the export conventions are not read back', bytes('\f\n----------\n\u2022 a\n1. b\nc\td'),
      '<p>\f</p><p>----------</p><p>\u2022 a</p><p>1. b</p><p>c\td</p>'],
    ['a UTF-16 LE file with CR LF', utf16le('é\r\nb'), '<p>é</p><p>b</p>'],
  ])('%s', (_name, file, html) => {
    expect(textToParagraphs(decodeTextFile(file))).toBe(html);
  });

  it('a document exported as text opens again with one paragraph per line', () => {
    const html = textToParagraphs(decodeTextFile(plainTextFile(rootOf('<p>a &amp; b</p><p><br></p><ul><li>c</li></ul>'))));
    expect(html).toBe('<p>a &amp; b</p><p><br></p><p>\u2022 c</p>');
  });
});
