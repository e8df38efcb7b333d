import { describe, expect, it } from 'vitest';
import { rootOf } from './docx.testkit';
import { markdownOf } from './markdown-export';

const IMG = 'data:image/png;base64,AA==';
const row = (...cells: string[]): string => `<tr>${cells.map((c) => `<td>${c}</td>`).join('')}</tr>`;
const table = (...rows: string[]): string => `<table><tbody>${rows.join('')}</tbody></table>`;

/** The Markdown of a document, without the final line feed every export ends with. */
function md(html: string): string {
  const out = markdownOf(rootOf(html));
  expect(out.endsWith('\n')).toBe(true);
  return out.slice(0, -1);
}

describe('markdownOf: blocks', () => {
  it.each<[string, string, string]>([
    ['an empty document', '', ''],
    ['a document of one empty paragraph', '<p><br></p>', ''],
    ['a title, an empty paragraph and a paragraph: one blank line', '<p class="title">T</p><p><br></p><p>x</p>', '# T\n\nx'],
    ['a paragraph of white space only gives nothing', '<p>a</p><p>  </p><p>b</p>', 'a\n\nb'],
    ['empty paragraphs at the start and end give no blank lines', '<p><br></p><p>x</p><p><br></p>', 'x'],
    ['headings', '<h1>a</h1><h2>b</h2><h3>c</h3><h4>d</h4>', '# a\n\n## b\n\n### c\n\n#### d'],
    ['a heading with a line break stays on one line', '<h2>a<br>b</h2>', '## a b'],
    ['a heading ending in a hash keeps it', '<h1>C#</h1>', '# C#'],
    ['a heading ending in a separate run of hashes escapes it', '<h1>Notes ##</h1><h2>#</h2>', '# Notes \\##\n\n## \\#'],
    ['a subtitle is italic, written with underscores', '<p class="subtitle">a <i>b</i></p>', '_a *b*_'],
    ['a subtitle of white space gives nothing', '<p class="subtitle"> </p><p>x</p>', 'x'],
    ['a quote with a line break', '<blockquote>a<br>b</blockquote>', '> a  \n> b'],
    ['a code block in a fence, not escaped', '<pre>a *b* &lt;c&gt;\n\n  d\n</pre>', '```\na *b* <c>\n\n  d\n```'],
    ['a code block with line break elements', '<pre>a<br>b<br></pre>', '```\na\nb\n```'],
    ['a code block holding a fence gets a longer one', '<pre>```js\nx\n````</pre>', '`````\n```js\nx\n````\n`````'],
    ['a rule', '<hr>', '---'],
    ['a page break', '<p>a</p><hr class="pb"><p>b</p>', 'a\n\n<div style="page-break-after: always"></div>\n\nb'],
    ['a bulleted list nested three deep', '<ul><li>a<ul><li>b<ul><li>c</li></ul></li></ul></li><li>d</li></ul>', '- a\n    - b\n        - c\n- d'],
    ['a numbered list keeps its start', '<ol start="3"><li>a</li><li>b</li></ol>', '3. a\n4. b'],
    ['a numbered list below 0 starts at 0', '<ol start="-2"><li>a</li><li>b</li></ol>', '0. a\n1. b'],
    ['an item with a line break continues under its text', '<ul><li>a<br>b</li></ul>', '- a  \n  b'],
    ['at depth 1 the continuation is four spaces in', '<ul><li>a<ul><li>b<br>c</li></ul></li></ul>', '- a\n    - b  \n    c'],
    ['an item starting like a heading is escaped', '<ul><li># a</li></ul>', '- \\# a'],
    ['two adjacent lists stay apart', '<ul><li>a</li></ul><ol><li>b</li></ol>', '- a\n\n1. b'],
  ])('%s', (_name, html, out) => {
    expect(md(html)).toBe(out);
  });
});

describe('markdownOf: tables', () => {
  it.each<[string, string, string]>([
    ['two rows: the first is the header row', table(row('a', 'b'), row('c', 'd')), '| a | b |\n| --- | --- |\n| c | d |'],
    ['one row gives the header and the separator', table(row('a')), '| a |\n| --- |'],
    ['a header section comes first', '<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>x</td></tr></tbody></table>', '| h |\n| --- |\n| x |'],
    ['short rows are padded', table(row('a', 'b', 'c'), row('d')), '| a | b | c |\n| --- | --- | --- |\n| d |  |  |'],
    ['a bar in a cell is escaped', table(row('a|b'), row('<code>x|y</code>')), '| a\\|b |\n| --- |\n| `x\\|y` |'],
    ['a cell keeps its formatting, its lines on one line', table(row('<b>a</b><br><i>b</i><ul><li>c</li></ul>')), '| **a** *b* - c |\n| --- |'],
    ['a bold run with a line break in a cell', table(row('<b>a<br>b</b>')), '| **a** **b** |\n| --- |'],
  ])('%s', (_name, html, out) => {
    expect(md(html)).toBe(out);
  });
});

describe('markdownOf: inline content', () => {
  it.each<[string, string, string]>([
    ['bold, italic and both', '<p><b>b</b> <strong>s</strong> <i>i</i> <em>e</em> <b style="font-style: italic">bi</b></p>', '**b** **s** *i* *e* ***bi***'],
    ['bold around italic at its edge is written with underscores', '<p><b><i>a</i> b</b> <b>c <i>d</i></b> <b><i>e</i></b></p>', '__*a* b__ __c *d*__ __*e*__'],
    ['italic around bold', '<p><i><b>a</b> b</i> <i>c <b>d</b></i></p>', '***a** b* *c **d***'],
    ['bold and italic from styles', '<p><span style="font-weight: 700">b</span> <span style="font-style: italic">i</span> <span style="font-weight: bold; font-style: italic">x</span></p>',
      '**b** *i* ***x***'],
    ['a light weight is not bold', '<p><span style="font-weight: 500">a</span></p>', 'a'],
    ['strike', '<p><s>a</s> <span style="text-decoration-line: underline line-through">b</span></p>', '~~a~~ ~~b~~'],
    ['bold and struck through gives bold only', '<p><b style="text-decoration-line: line-through">a</b></p>', '**a**'],
    ['white space at the edges stays outside the markers', '<p>a<b> b </b>c</p>', 'a **b** c'],
    ['a bold run of white space only is written as it is', '<p>a<b> </b>b</p>', 'a b'],
    ['a bold run with a line break is bold on each line', '<p><b>a<br>b</b></p>', '**a**  \n**b**'],
    ['underline, colours, sizes, sub and superscript give their text', '<p><u>u</u><span style="color: red; font-size: 20pt">c</span>x<sub>1</sub><sup>2</sup></p>', 'ucx12'],
    ['a link', '<p><a href="#intro">here</a></p>', '[here](#intro)'],
    ['a link with bold text', '<p><a href="https://x.org/"><b>x</b></a></p>', '[**x**](https://x.org/)'],
    ['a link target with spaces, parentheses and a backslash is encoded', '<p><a href="https://x.org/a b(c)\\d">l</a></p>', '[l](https://x.org/a%20b%28c%29%5Cd)'],
    ['a link with a line break is a link on each line', '<p><a href="#a">a<br>b</a></p>', '[a](#a)  \n[b](#a)'],
    ['inline code', '<p><code>a *b*</code></p>', '`a *b*`'],
    ['inline code holding a backtick', '<p><code>a`b</code></p>', '``a`b``'],
    ['inline code starting with a backtick is padded', '<p><code>`a``</code></p>', '``` `a`` ```'],
    ['inline code with spaces at both edges is padded', '<p>x<code> a </code>y</p>', 'x`  a  `y'],
    ['a picture is a reference with its alternative text', `<p>a <img src="${IMG}" alt="Logo"> b</p>`, 'a ![Logo](image) b'],
    ['a picture without alternative text', `<p><img src="${IMG}"></p>`, '![](image)'],
    ['an alternative text with brackets is escaped', `<p><img src="${IMG}" alt="a]b*"></p>`, '![a\\]b\\*](image)'],
    ['a line break followed by text', '<p>a<br>b</p>', 'a  \nb'],
    ['a final line break gives nothing', '<p>a<br></p>', 'a'],
    ['no-break spaces become spaces', '<p>a\u00a0b</p>', 'a b'],
  ])('%s', (_name, html, out) => {
    expect(md(html)).toBe(out);
  });
});

describe('markdownOf: escaping', () => {
  it.each<[string, string, string]>([
    ['inline markers', '<p>a*b_c[d]e`f\\g~h</p>', 'a\\*b\\_c\\[d\\]e\\`f\\\\g\\~h'],
    ['a paragraph beginning like a numbered item', '<p>1. Not a list</p>', '1\\. Not a list'],
    ['a numbered marker split over text nodes', '<p><span style="color: red">1</span>. x</p>', '1\\. x'],
    ['a paragraph beginning like a heading', '<p># hash</p>', '\\# hash'],
    ['a lone hash', '<p>#</p>', '\\#'],
    ['seven hashes start no heading', '<p>####### x</p>', '####### x'],
    ['a hash inside the text', '<p>a # b</p>', 'a # b'],
    ['bullets and quotes', '<p>- a<br>+ b<br>&gt; c<br>&gt;d</p>', '\\- a  \n\\+ b  \n\\> c  \n\\>d'],
    ['a line of hyphens is not a rule', '<p>---</p>', '\\---'],
    ['a line of equals signs is not an underline', '<p>a<br>===</p>', 'a  \n\\==='],
    ['a hyphen inside a word', '<p>-5 and x-y</p>', '-5 and x-y'],
    ['a line like a table row', '<p>| a |</p>', '\\| a |'],
    ['indented markers', '<p>  - a</p>', '  \\- a'],
    ['a numbered marker with a parenthesis', '<p>2) b</p>', '2\\) b'],
    ['a number without a marker', '<p>2024 was</p>', '2024 was'],
    ['a line after a break is a line start', '<p>a<br># b</p>', 'a  \n\\# b'],
    ['a quote line is escaped after its marker', '<blockquote>&gt; a<br>- b</blockquote>', '> \\> a  \n> \\- b'],
    ['text that reads as raw HTML', '<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>', '\\<script>alert(1)\\</script>'],
    ['comments, declarations and processing instructions', '<p>&lt;!-- x --&gt; &lt;?php &lt;!DOCTYPE</p>', '\\<!-- x --> \\<?php \\<!DOCTYPE'],
    ['a less-than sign before a space or digit stays', '<p>a &lt; b, 1 &lt;2</p>', 'a < b, 1 <2'],
    ['text that reads as an entity', '<p>&amp;amp; &amp;#65; &amp;#x41; &amp;copy;</p>', '\\&amp; \\&#65; \\&#x41; \\&copy;'],
    ['an ampersand that opens no entity', '<p>Q&amp;A &amp; more; a&amp;b</p>', 'Q&A & more; a&b'],
    ['the page-break line as text', '<p>&lt;div style="page-break-after: always"&gt;&lt;/div&gt;</p>', '\\<div style="page-break-after: always">\\</div>'],
  ])('%s', (_name, html, out) => {
    expect(md(html)).toBe(out);
  });
});
