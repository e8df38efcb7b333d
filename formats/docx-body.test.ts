import { describe, expect, it } from 'vitest';
import { bodyOf, pageWith, parseBody } from './docx.testkit';

const T = (text: string, rPr = '') => `<w:r>${rPr && `<w:rPr>${rPr}</w:rPr>`}<w:t xml:space="preserve">${text}</w:t></w:r>`;
const P = (runs: string, pPr = '') => `<w:p>${pPr && `<w:pPr>${pPr}</w:pPr>`}${runs}</w:p>`;
const BR = '<w:r><w:br/></w:r>';
const PAGE_BREAK = '<w:p><w:r><w:br w:type="page"/></w:r></w:p>';
const BREAK_BEFORE = '<w:pageBreakBefore/>';
const RULE = '<w:pBdr><w:bottom w:val="single" w:sz="6" w:space="1" w:color="A0A0A0"/></w:pBdr>';
const CODE = '<w:pStyle w:val="Code"/>';
const item = (id: number, level = 0) => `<w:pStyle w:val="ListParagraph"/><w:numPr><w:ilvl w:val="${level}"/><w:numId w:val="${id}"/></w:numPr>`;
const itemBreak = (id: number) => `<w:pStyle w:val="ListParagraph"/>${BREAK_BEFORE}<w:numPr><w:ilvl w:val="0"/><w:numId w:val="${id}"/></w:numPr>`;
const LINK = '<w:color w:val="0563C1"/><w:u w:val="single"/>';

/** Asserts the body content and that it is well-formed. */
function expectBody(html: string, xml: string): void {
  const got = bodyOf(html).xml;
  expect(got).toBe(xml);
  parseBody(got);
}

describe('writeDocxBody: blocks and page breaks', () => {
  it.each<[string, string, string]>([
    ['an empty document gives one empty paragraph', '', '<w:p/>'],
    ['text directly under the root is left out', 'loose', '<w:p/>'],
    ['a paragraph', '<p>a</p>', P(T('a'))],
    ['a final page break gives a page-break paragraph', '<p>a</p><hr class="pb">', P(T('a')) + PAGE_BREAK],
    ['two breaks in a row give a page-break paragraph and a break before the next block',
      '<p>a</p><hr class="pb"><hr class="pb"><p>b</p>', P(T('a')) + PAGE_BREAK + P(T('b'), BREAK_BEFORE)],
    ['a break before a list goes on its first item only', '<hr class="pb"><ul><li>a</li><li>b</li></ul>',
      P(T('a'), itemBreak(1)) + P(T('b'), item(1))],
    ['a break before a code block goes on its first line only', '<hr class="pb"><pre>a\nb</pre>',
      P(T('a'), CODE + BREAK_BEFORE) + P(T('b'), CODE)],
    ['a rule is an empty paragraph with a bottom border', '<hr>', P('', RULE)],
    ['a break before a rule', '<hr class="pb"><hr>', P('', BREAK_BEFORE + RULE)],
    ['headings, quotes, title and subtitle take their styles',
      '<h1>1</h1><h2>2</h2><h3>3</h3><h4>4</h4><blockquote>q</blockquote><p class="title">t</p><p class="subtitle">s</p>',
      P(T('1'), '<w:pStyle w:val="Heading1"/>') + P(T('2'), '<w:pStyle w:val="Heading2"/>') + P(T('3'), '<w:pStyle w:val="Heading3"/>')
      + P(T('4'), '<w:pStyle w:val="Heading4"/>') + P(T('q'), '<w:pStyle w:val="Quote"/>') + P(T('t'), '<w:pStyle w:val="Title"/>')
      + P(T('s'), '<w:pStyle w:val="Subtitle"/>')],
    ['an unexpected block is a plain paragraph', '<div>d</div>', P(T('d'))],
  ])('%s', (_name, html, xml) => expectBody(html, xml));

  it('puts a page-break paragraph in front of a table', () => {
    const { xml } = bodyOf('<hr class="pb"><table><tbody><tr><td>x</td></tr></tbody></table>');
    expect(xml.startsWith(`${PAGE_BREAK}<w:tbl>`)).toBe(true);
    expect(xml).not.toContain(BREAK_BEFORE);
  });
});

describe('writeDocxBody: code blocks', () => {
  it.each<[string, string, string]>([
    ['lines the editor ends with line break elements', '<pre>a<br>b<br></pre>', P(T('a'), CODE) + P(T('b'), CODE)],
    ['lines ended by line feeds', '<pre>a\nb\n</pre>', P(T('a'), CODE) + P(T('b'), CODE)],
    ['both kinds mixed, an empty line kept', '<pre>a<br><br>b\n\nc</pre>',
      P(T('a'), CODE) + P('', CODE) + P(T('b'), CODE) + P('', CODE) + P(T('c'), CODE)],
    ['an empty code block', '<pre><br></pre>', P('', CODE)],
    ['only the last break closes the last line', '<pre>a<br>\n</pre>', P(T('a'), CODE) + P('', CODE)],
    ['carriage returns end lines too', '<pre>a\r\nb\rc</pre>', P(T('a'), CODE) + P(T('b'), CODE) + P(T('c'), CODE)],
    ['inline formatting is not written, its text and breaks are', '<pre><b>a<br>b</b><span style="color: red">c</span></pre>',
      P(T('a'), CODE) + P(T('bc'), CODE)],
    ['a tab is a run of its own', '<pre>a\tb</pre>', P(T('a') + '<w:r><w:tab/></w:r>' + T('b'), CODE)],
  ])('%s', (_name, html, xml) => expectBody(html, xml));
});

describe('writeDocxBody: paragraph properties', () => {
  it.each<[string, string, string]>([
    ['a top margin of 0 is written', 'margin-top: 0px', '<w:spacing w:before="0"/>'],
    ['a line height of 1.5', 'line-height: 1.5', '<w:spacing w:line="360" w:lineRule="auto"/>'],
    ['a line height of 150%', 'line-height: 150%', '<w:spacing w:line="360" w:lineRule="auto"/>'],
    ['a line height of 18pt is exact', 'line-height: 18pt', '<w:spacing w:line="360" w:lineRule="exact"/>'],
    ['a line height of 0 gives nothing', 'line-height: 0', ''],
    ['a line height of normal gives nothing', 'line-height: normal', ''],
    ['spacing attributes in order', 'line-height: 2; margin-bottom: 0px; margin-top: 12pt',
      '<w:spacing w:before="240" w:after="0" w:line="480" w:lineRule="auto"/>'],
    ['a negative top margin is written as none', 'margin-top: -10px; margin-bottom: -1em', '<w:spacing w:before="0" w:after="0"/>'],
    ['a negative first-line indent hangs', 'text-indent: -24px', '<w:ind w:hanging="360"/>'],
    ['a left margin and a first-line indent', 'margin-left: 48px; text-indent: 1cm', '<w:ind w:left="720" w:firstLine="567"/>'],
    ['centred', 'text-align: center', '<w:jc w:val="center"/>'],
    ['right', 'text-align: right', '<w:jc w:val="right"/>'],
    ['justified', 'text-align: justify', '<w:jc w:val="both"/>'],
    ['left', 'text-align: left', '<w:jc w:val="left"/>'],
    ['another alignment gives nothing', 'text-align: start', ''],
    ['spacing, indent, alignment in order', 'text-align: right; text-indent: 10px; margin-top: 2px',
      '<w:spacing w:before="30"/><w:ind w:firstLine="150"/><w:jc w:val="right"/>'],
  ])('%s', (_name, style, pPr) => expectBody(`<p style="${style}">x</p>`, P(T('x'), pPr)));

  it('writes no left margin on a list item; the level sets the indent', () => {
    expectBody('<ul><li style="margin-left: 96px; text-indent: 12px">a</li></ul>', P(T('a'), `${item(1)}<w:ind w:firstLine="180"/>`));
  });
});

describe('writeDocxBody: runs', () => {
  it.each<[string, string, string]>([
    ['each kind of element', '<b>b</b><strong>s</strong><i>i</i><em>e</em><u>u</u><s>x</s><sub>d</sub><sup>p</sup><code>c</code>',
      T('b', '<w:b/><w:bCs/>') + T('s', '<w:b/><w:bCs/>') + T('i', '<w:i/><w:iCs/>') + T('e', '<w:i/><w:iCs/>')
      + T('u', '<w:u w:val="single"/>') + T('x', '<w:strike/>') + T('d', '<w:vertAlign w:val="subscript"/>')
      + T('p', '<w:vertAlign w:val="superscript"/>') + T('c', '<w:rFonts w:ascii="Consolas" w:hAnsi="Consolas" w:cs="Consolas"/>')],
    ['every property in order',
      '<span style="vertical-align: sub; background-color: #ff0; font-size: 12pt; color: #123456; text-decoration-line: underline line-through; font-style: italic; font-weight: bold; font-family: Arial">x</span>',
      T('x', '<w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:cs="Arial" w:eastAsia="Arial"/><w:b/><w:bCs/><w:i/><w:iCs/><w:strike/>'
        + '<w:color w:val="123456"/><w:sz w:val="24"/><w:szCs w:val="24"/><w:u w:val="single"/>'
        + '<w:shd w:val="clear" w:color="auto" w:fill="FFFF00"/><w:vertAlign w:val="subscript"/>')],
    ['the first font family, unquoted', `<span style="font-family: 'Times New Roman', serif">x</span>`,
      T('x', '<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:cs="Times New Roman" w:eastAsia="Times New Roman"/>')],
    ['inline code keeps its own font', '<span style="font-family: Arial"><code>x</code></span>',
      T('x', '<w:rFonts w:ascii="Consolas" w:hAnsi="Consolas" w:cs="Consolas"/>')],
    ['a normal weight clears bold, a weight of 600 sets it', '<b><span style="font-weight: 400">n</span></b><span style="font-weight: 600">b</span>',
      T('n') + T('b', '<w:b/><w:bCs/>')],
    ['a normal style clears italic', '<i><span style="font-style: normal">n</span></i>', T('n')],
    ['150% inside a 20 pt span gives 30 pt', '<span style="font-size: 20pt"><span style="font-size: 150%">x</span></span>',
      T('x', '<w:sz w:val="60"/><w:szCs w:val="60"/>')],
    ['sizes are limited to 1 to 1638 pt', '<span style="font-size: 0px">a</span><span style="font-size: 5000pt">b</span>',
      T('a', '<w:sz w:val="2"/><w:szCs w:val="2"/>') + T('b', '<w:sz w:val="3276"/><w:szCs w:val="3276"/>')],
    ['a colour by another name is not written', '<span style="color: navy">x</span>', T('x')],
    ['tabs and line feeds are runs of their own, each with the formatting', '<b>a\tb\nc</b>',
      T('a', '<w:b/><w:bCs/>') + '<w:r><w:rPr><w:b/><w:bCs/></w:rPr><w:tab/></w:r>' + T('b', '<w:b/><w:bCs/>')
      + '<w:r><w:rPr><w:b/><w:bCs/></w:rPr><w:br/></w:r>' + T('c', '<w:b/><w:bCs/>')],
    ['a no-break space is a space', 'a\u00a0b', T('a b')],
    ['a line break between lines', 'a<br>b', T('a') + BR + T('b')],
    ['the placeholder break of an ending line writes nothing', 'a<br>', T('a')],
    ['a break at the end of an element ends the line when text follows it', '<b>a<br></b>b', T('a', '<w:b/><w:bCs/>') + BR + T('b')],
    ['a break at the end of nested elements ending the block writes nothing', 'a<b><i>b<br></i></b>', T('a') + T('b', '<w:b/><w:bCs/><w:i/><w:iCs/>')],
    ['a line break before a line break', 'a<br><br>', T('a') + BR],
  ])('%s', (_name, inline, runs) => expectBody(`<p>${inline}</p>`, P(runs)));

  it.each<[string, string, string]>([
    ['of a paragraph', '<p style="background-color: red; color: blue">x</p>', P(T('x', '<w:color w:val="0000FF"/>'))],
    ['of a heading', '<h2 style="background-color: red">x</h2>', P(T('x'), '<w:pStyle w:val="Heading2"/>')],
    ['of a list item', '<ul><li style="background-color: red">x</li></ul>', P(T('x'), item(1))],
  ])('writes no text background for the background %s', (_name, html, xml) => expectBody(html, xml));

  it('keeps the colour of a link inside a red span, underlined', () => {
    const { xml } = bodyOf('<p><span style="color: red"><a href="https://x.example/">l</a></span></p>');
    expect(xml).toBe(P(`<w:hyperlink r:id="rId10">${T('l', '<w:color w:val="FF0000"/><w:u w:val="single"/>')}</w:hyperlink>`));
  });

  it('gives two links to one address one relationship and a third address the next id', () => {
    const { xml, state } = bodyOf('<p><a href="https://a.example/">1</a><a href="https://b.example/">2</a><a href="https://a.example/">3</a></p>');
    expect([...xml.matchAll(/r:id="(rId\d+)"/g)].map((m) => m[1])).toEqual(['rId10', 'rId11', 'rId10']);
    expect(state.rels).toEqual([
      '<Relationship Id="rId10" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://a.example/" TargetMode="External"/>',
      '<Relationship Id="rId11" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://b.example/" TargetMode="External"/>',
    ]);
  });

  it.each([['#top'], [''], ['   ']])('writes a link to "%s" as link-formatted text without a link', (href) => {
    const { xml, state } = bodyOf(`<p><a href="${href}">x</a></p>`);
    expect(xml).toBe(P(T('x', LINK)));
    expect(state.rels).toEqual([]);
  });
});

describe('writeDocxBody: pictures', () => {
  /** A PNG of the size, as a data URL the engine encoded. */
  const png = (w: number, h: number) => Object.assign(document.createElement('canvas'), { width: w, height: h }).toDataURL('image/png');
  const extent = (xml: string) => /<wp:extent cx="(\d+)" cy="(\d+)"\/>/.exec(xml)?.slice(1).map(Number);

  it('writes the whole drawing of a picture', () => {
    const { xml, state } = bodyOf(`<p><img src="${png(40, 30)}" alt="A &quot;cat&quot; &amp; co"></p>`);
    expect(xml).toBe(P('<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="381000" cy="285750"/>'
      + '<wp:docPr id="1" name="Picture 1" descr="A &quot;cat&quot; &amp; co"/>'
      + '<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">'
      + '<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">'
      + '<pic:pic xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture">'
      + '<pic:nvPicPr><pic:cNvPr id="1" name="image1.png"/><pic:cNvPicPr/></pic:nvPicPr>'
      + '<pic:blipFill><a:blip r:embed="rId10"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>'
      + '<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="381000" cy="285750"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>'
      + '</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>'));
    expect(state.rels).toEqual(['<Relationship Id="rId10" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/image1.png"/>']);
    expect([...state.media.keys()]).toEqual(['image1.png']);
  });

  it.each<[string, string, [number, number]]>([
    // 601.7 px = 793.7 − 2 × 96, the text column of A4 with one-inch margins.
    ['a picture 2000 px wide is written 601.7 px wide, its height in proportion', `<img src="${png(2000, 100)}">`, [5731193, 286560]],
    ['a picture with only a width of 400 and no size of its own gets a height of 300', '<img src="data:image/png;base64,AAAA" width="400">', [3810000, 2857500]],
    ['a picture of no readable size is 300 px wide', '<img src="data:image/gif;base64,AAAA">', [2857500, 2143125]],
    ['the attributes win over the picture\'s own size', `<img src="${png(40, 30)}" width="100" height="10">`, [952500, 95250]],
    ['a style width scales the height', `<img src="${png(40, 30)}" style="width: 80px">`, [762000, 571500]],
    ['a style width in percent is of the text column', `<img src="${png(200, 100)}" style="width: 50%">`, [2865596, 1432798]],
  ])('%s', (_name, img, cxcy) => {
    expect(extent(bodyOf(`<p>${img}</p>`).xml)).toEqual(cxcy);
  });

  it.each<[string, string]>([
    ['an address', 'https://x.example/a.png'],
    ['a type outside the five', 'data:image/svg+xml;base64,PHN2Zz4='],
    ['data that does not decode', 'data:image/png;base64,@@@'],
  ])('leaves out a picture whose source is %s', (_name, src) => {
    const { xml, state } = bodyOf(`<p>a<img src="${src}"></p>`);
    expect(xml).toBe(P(T('a')));
    expect(state.rels).toEqual([]);
    expect(state.media.size).toBe(0);
    expect(state.imgCount).toBe(0);
  });

  it('stores a jpg as jpeg and numbers pictures and relationships in order with links', () => {
    const jpeg = Object.assign(document.createElement('canvas'), { width: 4, height: 4 }).toDataURL('image/jpeg');
    const { xml, state } = bodyOf(`<p><img src="${jpeg.replace('image/jpeg', 'IMAGE/JPG')}"><a href="https://x.example/">l</a><img src="${png(2, 2)}"></p>`);
    expect([...state.media.keys()]).toEqual(['image1.jpeg', 'image2.png']);
    expect([...xml.matchAll(/r:(?:embed|id)="(rId\d+)"/g)].map((m) => m[1])).toEqual(['rId10', 'rId11', 'rId12']);
    expect(state.media.get('image1.jpeg')).toEqual(Uint8Array.from(atob(jpeg.split(',')[1]), (c) => c.charCodeAt(0)));
  });

  it('gives a link its relationship before a picture inside it', () => {
    const { xml } = bodyOf(`<p><a href="https://x.example/"><img src="${png(2, 2)}"></a></p>`);
    expect([...xml.matchAll(/r:(?:embed|id)="(rId\d+)"/g)].map((m) => m[1])).toEqual(['rId10', 'rId11']);
  });
});

describe('writeDocxBody: tables', () => {
  // On A4 with one-inch margins the text column is 601.7 px = 9025.5 twips.
  const BORDERS = ['top', 'left', 'bottom', 'right', 'insideH', 'insideV']
    .map((s) => `<w:${s} w:val="single" w:sz="4" w:space="0" w:color="808080"/>`).join('');
  const tblPr = (w: number) => `<w:tblPr><w:tblW w:w="${w}" w:type="dxa"/><w:tblBorders>${BORDERS}</w:tblBorders><w:tblLayout w:type="fixed"/>`
    + '<w:tblCellMar><w:left w:w="100" w:type="dxa"/><w:right w:w="100" w:type="dxa"/></w:tblCellMar></w:tblPr>';
  const grid = (g: number, n: number) => `<w:tblGrid>${`<w:gridCol w:w="${g}"/>`.repeat(n)}</w:tblGrid>`;
  const tc = (w: number, runs: string, extra = '') => `<w:tc><w:tcPr><w:tcW w:w="${w}" w:type="dxa"/>${extra}</w:tcPr><w:p>${runs}</w:p></w:tc>`;
  const empty = (w: number, extra = '') => `<w:tc><w:tcPr><w:tcW w:w="${w}" w:type="dxa"/>${extra}</w:tcPr><w:p/></w:tc>`;
  const table = (rows: string) => bodyOf(`<table>${rows}</table>`).xml;

  it('fills a short row with a filler cell', () => {
    expect(table('<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td></tr>')).toBe(`<w:tbl>${tblPr(9024)}${grid(3008, 3)}`
      + `<w:tr>${tc(3008, T('a'))}${tc(3008, T('b'))}${tc(3008, T('c'))}</w:tr>`
      + `<w:tr>${tc(3008, T('d'))}${tc(3008, T('e'))}${empty(3008)}</w:tr></w:tbl>`);
  });

  it('continues a row span in the next row at its column', () => {
    expect(table('<tr><td rowspan="2">a</td><td>b</td></tr><tr><td>c</td></tr>')).toBe(`<w:tbl>${tblPr(9024)}${grid(4512, 2)}`
      + `<w:tr>${tc(4512, T('a'), '<w:vMerge w:val="restart"/>')}${tc(4512, T('b'))}</w:tr>`
      + `<w:tr>${empty(4512, '<w:vMerge/>')}${tc(4512, T('c'))}</w:tr></w:tbl>`);
  });

  it('continues a span over columns and rows, ends it with the table and drops cells past the last column', () => {
    expect(table('<tr><td colspan="2" rowspan="5">a</td><td>b</td></tr><tr><td>c</td><td>lost</td></tr>')).toBe(`<w:tbl>${tblPr(9024)}${grid(3008, 3)}`
      + `<w:tr>${tc(6016, T('a'), '<w:gridSpan w:val="2"/><w:vMerge w:val="restart"/>')}${tc(3008, T('b'))}</w:tr>`
      + `<w:tr>${empty(6016, '<w:gridSpan w:val="2"/><w:vMerge/>')}${tc(3008, T('c'))}</w:tr></w:tbl>`);
  });

  it('writes header rows first, marked, with bold cells unless their style says otherwise', () => {
    expect(table('<tbody><tr><td>b</td></tr></tbody><thead><tr><th>h</th><th style="font-weight: normal">n</th></tr></thead>'))
      .toBe(`<w:tbl>${tblPr(9024)}${grid(4512, 2)}`
        + `<w:tr><w:trPr><w:tblHeader/></w:trPr>${tc(4512, T('h', '<w:b/><w:bCs/>'))}${tc(4512, T('n'))}</w:tr>`
        + `<w:tr>${tc(4512, T('b'))}${empty(4512)}</w:tr></w:tbl>`);
  });

  it('writes a cell background as shading, its colour on its runs, its paragraph style and its lists', () => {
    expect(table('<tr><td style="background-color: #f0f0f0; color: red; text-align: center">a<ul><li>i</li></ul></td></tr>')).toBe(
      `<w:tbl>${tblPr(9025)}${grid(9025, 1)}<w:tr><w:tc><w:tcPr><w:tcW w:w="9025" w:type="dxa"/><w:shd w:val="clear" w:color="auto" w:fill="F0F0F0"/></w:tcPr>`
      + `${P(T('a', '<w:color w:val="FF0000"/>'), '<w:jc w:val="center"/>')}${P(T('i'), item(1))}</w:tc></w:tr></w:tbl>`);
  });

  it('leaves out a table nested in a cell and a table without cells', () => {
    expect(table('<tr><td>a<table><tr><td>inner</td></tr></table></td></tr>')).not.toContain('inner');
    expect(bodyOf('<table></table>').xml).toBe('<w:p/>');
  });

  it('spreads a table over the text column of a landscape page', () => {
    // Letter turned: 1056 px wide, less 48 and 72 px of margins, is 936 px = 14040 twips.
    const page = pageWith({ size: 'Letter', width: 816, height: 1056, landscape: true, ml: 48, mr: 72 });
    expect(bodyOf('<table><tr><td>a</td><td>b</td><td>c</td></tr></table>', page).xml).toContain(`${tblPr(14040)}${grid(4680, 3)}`);
  });
});
