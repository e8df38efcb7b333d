// Writing a document as a Word document and reading it back gives the same
// content, reduced to the content model, and the same page setup; where the file
// cannot carry something exactly, the row says what comes back instead.
import { describe, expect, it } from 'vitest';
import { defaultPageSetup, type PageSetup } from '../model/page';
import { sanitizeHtml } from '../model/sanitize';
import { writeDocx } from './docx';
import { readDocx } from './docx-read';
import { pageWith, rootOf } from './docx.testkit';

const canvasPicture = (type: string, w: number, h: number) => {
  const canvas = Object.assign(document.createElement('canvas'), { width: w, height: h });
  const g = canvas.getContext('2d')!;
  g.fillStyle = '#c04000';
  g.fillRect(0, 0, w / 2, h);
  return canvas.toDataURL(type);
};
const PNG = canvasPicture('image/png', 8, 6);
const JPEG = canvasPicture('image/jpeg', 12, 4);

/** The document after a write and a read, reduced to the content model, and its page setup. */
async function roundTrip(html: string, page: PageSetup): Promise<{ html: string; page: PageSetup }> {
  const result = await readDocx(writeDocx(rootOf(html), page));
  if (!result.ok) throw new Error(result.error);
  return { html: sanitizeHtml(result.html), page: result.page };
}

/** Page lengths go through whole twentieths of a point: each comes back within half of one. */
function expectSamePage(actual: PageSetup, expected: PageSetup): void {
  const HALF_TWIP = 1 / 30 + 1e-9;
  for (const key of Object.keys(expected) as (keyof PageSetup)[]) {
    const [a, e] = [actual[key], expected[key]];
    if (typeof e === 'number') expect(Math.abs((a as number) - e), key).toBeLessThanOrEqual(HALF_TWIP);
    else expect(a, key).toBe(e);
  }
}

const LINK = 'style="color: #0563c1"';

describe('write then read: the same document', () => {
  it.each<[string, string]>([
    ['an empty document', '<p><br></p>'],
    ['paragraph styles', '<p class="title">Title</p><p class="subtitle">Sub</p><h1>One</h1><h2>Two</h2><h3>Three</h3><h4>Four</h4>'
      + '<p>Body</p><blockquote>Quoted</blockquote><pre>code\there</pre><p><br></p>'],
    ['paragraph properties', '<p style="text-align: center; margin-left: 48px; text-indent: 24px; line-height: 1.5; margin-top: 8px; margin-bottom: 12px">a</p>'
      + '<p style="text-align: right; line-height: 20px">b</p><p style="text-align: justify; margin-left: 96px; text-indent: -24px">c</p>'
      + '<h2 style="text-align: center">d</h2><blockquote style="margin-bottom: 0px">e</blockquote>'],
    ['every inline property', '<p><b>bold</b> <i>italic</i> <u>under</u> <s>struck</s> x<sup>2</sup> H<sub>2</sub>O '
      + '<span style="color: #c00000">red</span> <span style="background-color: #ffff00">marked</span> '
      + '<span style="font-family: Georgia">font</span> <span style="font-size: 14pt">big</span> <span style="font-size: 10.5pt">small</span> '
      + '<i><b>both</b></i> <span style="color: #0070c0; background-color: #e2efda; font-family: \'Courier New\'; font-size: 9pt"><sup><s><u><i><b>all</b></i></u></s></sup></span>'
      + ' a&lt;b &amp; "c"\ttab</p><p>line<br>break</p>'],
    ['lists nested three deep, with restarts and start numbers', '<ol><li>one<ol style="list-style-type: lower-alpha"><li>a'
      + '<ol style="list-style-type: lower-roman"><li>i</li><li>ii</li></ol></li><li>b</li></ol></li><li>two</li></ol>'
      + '<p>between</p><ol start="5"><li>five</li><li>six</li></ol><ol><li>again from one</li></ol>'
      + '<ol style="list-style-type: upper-roman" start="3"><li>III</li></ol>'
      + '<ul><li>bullet<ul><li>inner<ul><li>deepest</li></ul></li></ul></li><li><br></li></ul>'],
    ['a table with spans, shading and aligned cells', '<table><tbody><tr><td colspan="2">wide</td><td rowspan="2" style="background-color: #ffe699">tall</td></tr>'
      + '<tr><td>a<br>second line</td><td style="text-align: center">b</td></tr><tr><td><br></td><td><b>c</b></td><td>d</td></tr></tbody></table>'],
    ['PNG and JPEG pictures', `<p>before <img src="${PNG}" width="8" height="6"> after</p><p><img src="${JPEG}" width="24" height="8" alt="a photo"></p>`],
    ['rules and page breaks', '<p>a</p><hr><p>b</p><hr class="pb"><p>c</p><hr class="pb"><hr class="pb">'
      + '<table><tbody><tr><td>t</td></tr></tbody></table><hr class="pb"><ul><li>x</li></ul><hr class="pb"><hr><hr class="pb">'],
  ])('%s', async (_, html) => {
    const original = sanitizeHtml(html);
    const page = defaultPageSetup();
    const back = await roundTrip(original, page);
    expect(back.html).toBe(original);
    expectSamePage(back.page, page);
  });

  it.each<[string, Partial<PageSetup>]>([
    ['A4 with the defaults', {}],
    ['Letter landscape with custom margins', { size: 'Letter', width: 816, height: 1056, landscape: true, mt: 72, mr: 48, mb: 60, ml: 100 }],
    ['a custom size', { size: 'Custom', width: 600, height: 900, mt: 37.8, mr: 0, mb: 0, ml: 151.2 }],
    ['A5 landscape', { size: 'A5', width: 559.4, height: 793.7, landscape: true, mt: 48, mr: 48, mb: 48, ml: 48 }],
    ['header and footer with the page placeholders', { header: 'Report {pages}', footer: 'Page {page} of {pages}' }],
    ['page numbers at the bottom', { pageNumbers: 'bottom-center' }],
    ['page numbers at the top', { pageNumbers: 'top-right', footer: '© Acme' }],
  ])('%s', async (_, over) => {
    const page = pageWith(over);
    expectSamePage((await roundTrip('<p>x</p>', page)).page, page);
  });
});

// What a Word document cannot carry the way the editor holds it: each row is a
// rule of the reader or writer, and its result is the nearest the file allows.
describe('write then read: what comes back otherwise', () => {
  it.each<[string, string, string]>([
    ['a code block of several lines, one block per line', '<pre>one\ntwo</pre>', '<pre>one</pre><pre>two</pre>'],
    ['strong and em, as the tags b and i', '<p><strong>s</strong><em>e</em></p>', '<p><b>s</b><i>e</i></p>'],
    ['nested tags, in the reader\'s fixed order', '<p><b><i>x</i></b></p>', '<p><i><b>x</b></i></p>'],
    ['formatting across a line break, split around it', '<p><b>a<br>b</b></p>', '<p><b>a</b><br><b>b</b></p>'],
    ['alignment left, as the default', '<p style="text-align: left">x</p>', '<p>x</p>'],
    ['a font size in px, in pt', '<p><span style="font-size: 16px">x</span></p>', '<p><span style="font-size: 12pt">x</span></p>'],
    ['inline code, as the Consolas font', '<p><code>x</code></p>', '<p><span style="font-family: Consolas">x</span></p>'],
    ['a link, with its underline and colour as formatting', '<p><a href="https://example.com/a?b=1&amp;c=2">site</a> or <a href="mailto:x@example.com">mail</a></p>',
      `<p><a href="https://example.com/a?b=1&amp;c=2"><span ${LINK}><u>site</u></span></a> or <a href="mailto:x@example.com"><span ${LINK}><u>mail</u></span></a></p>`],
    ['a link within the document, as formatted text', '<p><a href="#top">up</a></p>', `<p><span ${LINK}><u>up</u></span></p>`],
    ['a nested numbered list without its own marker, with the marker it showed', '<ol><li>a<ol><li>b</li></ol></li></ol>',
      '<ol><li>a<ol style="list-style-type: lower-alpha"><li>b</li></ol></li></ol>'],
    ['a bullet shape, as the plain bullet', '<ul style="list-style-type: square"><li>x</li></ul>', '<ul><li>x</li></ul>'],
    ['a list in a table cell, as plain lines', '<table><tbody><tr><td>a<ul><li>b</li><li>c</li></ul></td></tr></tbody></table>',
      '<table><tbody><tr><td>a<br>b<br>c</td></tr></tbody></table>'],
    ['a header row, as an ordinary row whose cells keep bold text', '<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>x</td></tr></tbody></table>',
      '<table><tbody><tr><td><b>h</b></td></tr><tr><td>x</td></tr></tbody></table>'],
    ['white cell shading, dropped', '<table><tbody><tr><td style="background-color: #ffffff">x</td></tr></tbody></table>',
      '<table><tbody><tr><td>x</td></tr></tbody></table>'],
    ['a picture without a size, with its own size', `<p><img src="${PNG}"></p>`, `<p><img src="${PNG}" width="8" height="6"></p>`],
    ['spacing in em, in whole px', '<p style="margin-top: 0.5em">x</p>', '<p style="margin-top: 8px">x</p>'],
  ])('%s', async (_, html, expected) => {
    expect((await roundTrip(sanitizeHtml(html), defaultPageSetup())).html).toBe(sanitizeHtml(expected));
  });

  it.each<[string, Partial<PageSetup>, Partial<PageSetup>]>([
    ['page numbers at the bottom right, at the bottom centre', { pageNumbers: 'bottom-right' }, { pageNumbers: 'bottom-center' }],
    ['page numbers with a footer, in the footer text', { pageNumbers: 'bottom-center', footer: 'Acme' }, { footer: 'Acme    {page}' }],
    ['page numbers at the top with a header, in the header text', { pageNumbers: 'top-right', header: 'Acme' }, { header: 'Acme    {page}' }],
  ])('%s', async (_, written, read) => {
    expectSamePage((await roundTrip('<p>x</p>', pageWith(written))).page, pageWith(read));
  });
});
