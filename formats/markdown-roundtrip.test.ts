// A document written as Markdown and read back holds the same content, as far as
// Markdown can say it; what it cannot say comes back in the form stated here.
import { describe, expect, it } from 'vitest';
import { sanitizeHtml } from '../model/sanitize';
import { rootOf } from './docx.testkit';
import { markdownOf } from './markdown-export';
import { markdownToHtml } from './markdown-import';

/** The document exported as Markdown, imported again and reduced to the content model. */
const roundTrip = (html: string): string => sanitizeHtml(markdownToHtml(markdownOf(rootOf(sanitizeHtml(html)))));

const DOCUMENT = [
  '<h1>Heading # one</h1><h2>C#</h2><h3>Three</h3><h4>Four</h4>',
  '<p>Plain <b>bold</b>, <i>italic</i>, <b><i>both</i></b>, <s>struck</s>, <code>a`b</code> and <code>``x</code>,',
  ' <a href="https://example.com/x?a=1&amp;b=2">a link</a>, <a href="mailto:me@example.com">mail</a>,',
  ' <a href="#intro"><b>bold anchor</b></a>, <b>bold with <i>italic</i></b> and <i>italic with <b>bold</b></i>.</p>',
  '<p>Specials: * _ [ ] ` ~~ \\ # | &lt;script&gt;alert(1)&lt;/script&gt; &lt;!-- c --&gt; &amp;amp; &amp;#65; a &lt; b &amp; c.</p>',
  '<p>line one<br><b>bold line</b><br><b>continued</b><br>1. not an item</p>',
  '<p># not a heading</p><p>- not an item</p><p>&gt; not a quote</p><p>---</p><p>===</p><p>| not | a row |</p>',
  '<p>2) not an item<br>+ neither<br>```not a fence</p>',
  '<p>&lt;div style="page-break-after: always"&gt;&lt;/div&gt;</p>',
  '<blockquote>quoted <i>text</i><br>&gt; second line<br><br>after an empty line</blockquote>',
  '<pre>code &lt;b&gt;&amp;amp;\n```\nfence inside\n\n  indented *not italic*</pre>',
  '<pre>\nstarts with an empty line</pre>',
  '<ul><li>one<ul><li>two<ul><li>three <b>deep</b></li></ul></li></ul></li><li>four<br>continued</li><li># five</li></ul>',
  '<ol start="3"><li>third</li><li>fourth<ul><li>bullet in a number</li></ul></li></ol>',
  '<ol><li>first</li></ol>',
  '<table><thead><tr><th>h|1</th><th>h <b>2</b></th></tr></thead>',
  '<tbody><tr><td>a|b</td><td><code>c|d</code></td></tr><tr><td>short</td><td></td></tr></tbody></table>',
  '<hr><p>after a rule</p><hr class="pb"><p>after a page break</p>',
].join('');

describe('Markdown round trip', () => {
  it('gives the same content for a document of everything Markdown can hold', () => {
    expect(roundTrip(DOCUMENT)).toBe(sanitizeHtml(DOCUMENT));
  });

  it('writes the same Markdown again from what it read', () => {
    const once = markdownOf(rootOf(sanitizeHtml(DOCUMENT)));
    expect(markdownOf(rootOf(sanitizeHtml(markdownToHtml(once))))).toBe(once);
  });

  it.each<[string, string]>([
    ['a link to #intro', '<p>see <a href="#intro">here</a></p>'],
    ['a table whose cell holds a bar', '<table><thead><tr><th>a|b</th></tr></thead><tbody><tr><td>\\|</td></tr></tbody></table>'],
    ['a page break', '<p>a</p><hr class="pb"><p>b</p>'],
    ['two page breaks in a row', '<p>a</p><hr class="pb"><hr class="pb"><p>b</p>'],
    ['text that reads as a script element', '<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>'],
    ['text that reads as an image with a handler', '<p>&lt;img src=x onerror=alert(1)&gt;</p>'],
    ['text that reads as entities', '<p>&amp;lt;b&amp;gt; &amp;#x3C;</p>'],
    ['a link whose text is its address', '<p>see <a href="https://x.org/a_b">https://x.org/a_b</a> now</p>'],
    ['inline code full of backticks', '<p><code>` `` ```</code></p>'],
    ['a code block holding fences of both kinds', '<pre>~~~\n```\n````</pre>'],
    ['a code block ending with an empty line', '<pre>a\n\n</pre>'],
    ['a list item of two lines nested three deep', '<ul><li>a<ul><li>b<ul><li>c<br>d</li></ul></li></ul></li></ul>'],
    ['a numbered list from 0', '<ol start="0"><li>a</li><li>b</li></ol>'],
    ['a heading ending in a separate hash', '<h2>Notes #</h2>'],
    ['struck text with tildes inside', '<p><s>a ~ b</s> ~~c~~</p>'],
    ['a quote holding quote and list markers', '<blockquote>&gt; a<br>- b<br>1. c</blockquote>'],
    ['underscores in words', '<p>snake_case_name and _x_ and __y__</p>'],
  ])('%s', (_name, html) => {
    expect(roundTrip(html)).toBe(sanitizeHtml(html));
  });
});

describe('Markdown round trip: what Markdown cannot say', () => {
  it.each<[string, string, string]>([
    ['a title comes back as a level-1 heading', '<p class="title">T</p>', '<h1>T</h1>'],
    ['a subtitle comes back as an italic paragraph', '<p class="subtitle">S <i>s</i></p>', '<p><i>S <i>s</i></i></p>'],
    ['a picture comes back as its alternative text', '<p>a <img src="data:image/png;base64,AA==" alt="A&amp;B"> b</p>', '<p>a A&amp;B b</p>'],
    ['colours, sizes and underline are left out', '<p><span style="color: red">r</span> <u>u</u> x<sub>2</sub></p>', '<p>r u x2</p>'],
    ['an address in the text comes back as a link to it', '<p>see https://x.org/a_b*c*~d~.</p>',
      '<p>see <a href="https://x.org/a_b*c*~d~">https://x.org/a_b*c*~d~</a>.</p>'],
    ['a struck bold run stays bold only', '<p><b><s>x</s></b></p>', '<p><b><s>x</s></b></p>'],
    ['a table without a header row gets one', '<table><tbody><tr><td>a</td></tr><tr><td>b</td></tr></tbody></table>',
      '<table><thead><tr><th>a</th></tr></thead><tbody><tr><td>b</td></tr></tbody></table>'],
    ['a cell of two lines becomes one line', '<table><thead><tr><th>a<br>b</th></tr></thead></table>', '<table><thead><tr><th>a b</th></tr></thead></table>'],
    ['two lines of a heading become one', '<h3>a<br>b</h3>', '<h3>a b</h3>'],
    ['a bold run of two lines comes back bold on each line', '<p><b>a<br>b</b></p>', '<p><b>a</b><br><b>b</b></p>'],
    ['the final line feed of a code block, which only closes its last line, is not written', '<pre>a\n</pre>', '<pre>a</pre>'],
    ['a numbered list below 0 starts at 0', '<ol start="-2"><li>a</li></ol>', '<ol start="0"><li>a</li></ol>'],
  ])('%s', (_name, html, back) => {
    expect(roundTrip(html)).toBe(back);
  });
});
