import { describe, expect, it } from 'vitest';
import { PICTURE_MAX_BYTES } from '../model/pictures';
import { htmlOf, type Rel } from './docx-read.testkit';

const t = (text: string) => `<w:r><w:t xml:space="preserve">${text}</w:t></w:r>`;
const p = (content: string, pPr = '') => `<w:p>${pPr && `<w:pPr>${pPr}</w:pPr>`}${content}</w:p>`;
const r = (rPr: string, content: string) => `<w:r><w:rPr>${rPr}</w:rPr>${content}</w:r>`;
const rt = (rPr: string, text: string) => r(rPr, `<w:t xml:space="preserve">${text}</w:t>`);
const numPr = (numId: string | number, ilvl?: string | number) =>
  `<w:numPr>${ilvl === undefined ? '' : `<w:ilvl w:val="${ilvl}"/>`}<w:numId w:val="${numId}"/></w:numPr>`;
const li = (numId: number, ilvl: number, text: string, pPr = '') => p(t(text), numPr(numId, ilvl) + pPr);
const fld = (type: string) => `<w:r><w:fldChar w:fldCharType="${type}"/></w:r>`;
const PAGE_BREAK = '<w:r><w:br w:type="page"/></w:r>';

const lvl = (ilvl: number, fmt: string, start?: number) =>
  `<w:lvl w:ilvl="${ilvl}">${start === undefined ? '' : `<w:start w:val="${start}"/>`}<w:numFmt w:val="${fmt}"/></w:lvl>`;
const levels = (fmt: string) => Array.from({ length: 9 }, (_, i) => lvl(i, fmt, 1)).join('');

/** 1: bullets; 2 and 3: two instances of one decimal definition; 4: lower roman from 4; 5: "none"; 6: decimal from 0; 7: upper letters. */
const NUMBERING = `<w:abstractNum w:abstractNumId="0">${levels('bullet')}</w:abstractNum>`
  + `<w:abstractNum w:abstractNumId="1">${levels('decimal')}</w:abstractNum>`
  + `<w:abstractNum w:abstractNumId="2">${lvl(0, 'lowerRoman', 4)}</w:abstractNum>`
  + `<w:abstractNum w:abstractNumId="3">${lvl(0, 'none')}</w:abstractNum>`
  + `<w:abstractNum w:abstractNumId="4">${lvl(0, 'decimal', 0)}</w:abstractNum>`
  + `<w:abstractNum w:abstractNumId="5">${lvl(0, 'upperLetter', 1)}${lvl(1, 'decimalZero', 2)}</w:abstractNum>`
  + [[1, 0], [2, 1], [3, 1], [4, 2], [5, 3], [6, 4], [7, 5]].map(([n, a]) => `<w:num w:numId="${n}"><w:abstractNumId w:val="${a}"/></w:num>`).join('');

const STYLES = '<w:style w:type="paragraph" w:styleId="H1"><w:name w:val="heading 1"/></w:style>'
  + '<w:style w:type="paragraph" w:styleId="H2"><w:name w:val="heading 2"/><w:pPr><w:numPr><w:numId w:val="2"/></w:numPr></w:pPr></w:style>'
  + '<w:style w:type="paragraph" w:styleId="LB"><w:name w:val="List Bullet"/><w:pPr><w:numPr><w:numId w:val="1"/></w:numPr></w:pPr></w:style>'
  + '<w:style w:type="paragraph" w:styleId="LB2"><w:name w:val="List Bullet 2"/><w:basedOn w:val="LB"/><w:pPr><w:numPr><w:ilvl w:val="1"/><w:numId w:val="1"/></w:numPr></w:pPr></w:style>'
  + '<w:style w:type="paragraph" w:styleId="LN"><w:name w:val="List Number"/><w:pPr><w:numPr><w:numId w:val="2"/></w:numPr></w:pPr></w:style>'
  + '<w:style w:type="paragraph" w:styleId="LNX"><w:name w:val="List Continue"/><w:basedOn w:val="LN"/></w:style>'
  + '<w:style w:type="paragraph" w:styleId="Q"><w:name w:val="Quote"/></w:style>'
  + '<w:style w:type="paragraph" w:styleId="C"><w:name w:val="Code"/></w:style>';
const styled = (id: string, content: string, pPr = '') => p(content, `<w:pStyle w:val="${id}"/>${pPr}`);

const body = (xml: string) => htmlOf(xml, { numbering: NUMBERING, styles: STYLES });

describe('paragraphs', () => {
  it.each([
    ['a paragraph', p(t('a')), '<p>a</p>'],
    ['an empty paragraph', p(''), '<p><br></p>'],
    ['a heading, quote and code by their styles', styled('H1', t('h')) + styled('Q', t('q')) + styled('C', t('c')),
      '<h1>h</h1><blockquote>q</blockquote><pre>c</pre>'],
    ['consecutive code paragraphs', styled('C', t('a')) + styled('C', t('b')), '<pre>a</pre><pre>b</pre>'],
    ['a style the styles part does not have', styled('Nowhere', t('x')), '<p>x</p>'],
    ['alignments', ['center', 'right', 'end', 'both', 'distribute', 'left', 'start'].map((v) => p(t(v), `<w:jc w:val="${v}"/>`)).join(''),
      '<p style="text-align: center">center</p><p style="text-align: right">right</p><p style="text-align: right">end</p>'
      + '<p style="text-align: justify">both</p><p style="text-align: justify">distribute</p><p>left</p><p>start</p>'],
    ['indents', p(t('a'), '<w:ind w:left="720" w:firstLine="360"/>') + p(t('b'), '<w:ind w:start="1447" w:hanging="353"/>')
      + p(t('c'), '<w:ind w:left="-720" w:hanging="0"/>'),
    '<p style="margin-left: 48px; text-indent: 24px">a</p><p style="margin-left: 96px; text-indent: -24px">b</p><p>c</p>'],
    ['spacing', p(t('a'), '<w:spacing w:before="120" w:after="0" w:line="276" w:lineRule="auto"/>')
      + p(t('b'), '<w:spacing w:line="360" w:lineRule="exact" w:before="-20" w:after="x"/>') + p(t('c'), '<w:spacing w:line="240"/>'),
    '<p style="line-height: 1.15; margin-top: 8px; margin-bottom: 0px">a</p><p style="line-height: 24px">b</p><p style="line-height: 1">c</p>'],
    ['every property in order', p(t('a'), '<w:spacing w:after="160" w:before="80" w:line="480" w:lineRule="atLeast"/><w:jc w:val="center"/>'
      + '<w:ind w:firstLine="720" w:left="360"/>'),
    '<p style="text-align: center; margin-left: 24px; text-indent: 48px; line-height: 32px; margin-top: 5px; margin-bottom: 11px">a</p>'],
    ['properties without the prefix', '<w:p><w:pPr><w:jc val="center"/><w:ind left="720"/></w:pPr><w:r><w:t>a</w:t></w:r></w:p>',
      '<p style="text-align: center; margin-left: 48px">a</p>'],
    ['a page break before', p(t('a')) + p(t('b'), '<w:pageBreakBefore/>') + p(t('c'), '<w:pageBreakBefore w:val="0"/>'),
      '<p>a</p><hr class="pb"><p>b</p><p>c</p>'],
    ['an empty paragraph holding only a page break', p(PAGE_BREAK), '<hr class="pb">'],
    ['text before and after a page break', p(t('a') + PAGE_BREAK + t('b')), '<p>ab</p><hr class="pb">'],
    ['an empty heading with a page break', styled('H1', PAGE_BREAK), '<h1><br></h1><hr class="pb">'],
    ['an empty paragraph with a bottom border', p('', '<w:pBdr><w:bottom w:val="single" w:sz="6"/></w:pBdr>'), '<hr>'],
    ['an empty paragraph with a top and a bottom border', p('', '<w:pBdr><w:top w:val="single"/><w:bottom w:val="single"/></w:pBdr>'), '<p><br></p>'],
    ['an empty paragraph with a bottom border of none', p('', '<w:pBdr><w:bottom w:val="nil"/></w:pBdr>'), '<p><br></p>'],
    ['a bordered paragraph with text', p(t('a'), '<w:pBdr><w:bottom w:val="single"/></w:pBdr>'), '<p>a</p>'],
    ['content controls, custom XML and inserted paragraphs', `<w:sdt><w:sdtPr/><w:sdtContent>${p(t('a'))}<w:sdt><w:sdtContent>${p(t('b'))}`
      + `</w:sdtContent></w:sdt></w:sdtContent></w:sdt><w:customXml>${p(t('c'))}</w:customXml><w:ins>${p(t('d'))}</w:ins>`,
    '<p>a</p><p>b</p><p>c</p><p>d</p>'],
    ['bookmarks, section properties and unknown elements skipped', `<w:bookmarkStart w:id="0"/>${p(t('a'))}<w:bookmarkEnd w:id="0"/>`
      + '<w:altChunk r:id="x"/><w:sectPr/>', '<p>a</p>'],
    ['alternate paragraphs from the first form that has any', `<mc:AlternateContent><mc:Choice Requires="w14">${p(t('new'))}</mc:Choice>`
      + `<mc:Fallback>${p(t('old'))}</mc:Fallback></mc:AlternateContent><mc:AlternateContent><mc:Choice Requires="x"><w:bookmarkStart/>`
      + `</mc:Choice><mc:Fallback>${p(t('fallback'))}</mc:Fallback></mc:AlternateContent>`, '<p>new</p><p>fallback</p>'],
  ])('%s', async (_, xml, html) => {
    expect(await body(xml)).toBe(html);
  });
});

describe('lists', () => {
  it.each([
    ['levels 0, 1, 0 of one bulleted list', li(1, 0, 'a') + li(1, 1, 'b') + li(1, 0, 'c'), '<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>'],
    ['two numbered lists at level 0', li(2, 0, 'a') + li(3, 0, 'b'), '<ol><li>a</li></ol><ol><li>b</li></ol>'],
    ['two numbered lists at level 1, one nested list', li(2, 0, 'a') + li(2, 1, 'b') + li(3, 1, 'c'),
      '<ol><li>a<ol><li>b</li><li>c</li></ol></li></ol>'],
    ['two bulleted lists at level 0, one list', li(1, 0, 'a') + p(t('b'), numPr(1, 0)), '<ul><li>a</li><li>b</li></ul>'],
    ['a bulleted and then a numbered list at one level', li(1, 0, 'a') + li(2, 0, 'b') + li(1, 0, 'c'),
      '<ul><li>a</li></ul><ol><li>b</li></ol><ul><li>c</li></ul>'],
    ['lower roman from 4', li(4, 0, 'a'), '<ol style="list-style-type: lower-roman" start="4"><li>a</li></ol>'],
    ['formats of the levels', li(7, 0, 'a') + li(7, 1, 'b'),
      '<ol style="list-style-type: upper-alpha"><li>a<ol start="2"><li>b</li></ol></li></ol>'],
    ['a level of format "none", as bullets', li(5, 0, 'a'), '<ul><li>a</li></ul>'],
    ['lists made by their paragraph styles, own or inherited', styled('LB', t('a')) + styled('LB2', t('b')) + styled('LN', t('c')) + styled('LNX', t('d')),
      '<ul><li>a<ul><li>b</li></ul></li></ul><ol><li>c</li><li>d</li></ol>'],
    ['a paragraph\'s own numbering and level over its style\'s', styled('LB', t('a'), numPr(2, 0)) + styled('LB', t('b'), numPr(0)) + styled('LB', t('c'), '<w:numPr><w:ilvl w:val="1"/></w:numPr>'),
      '<ol><li>a</li></ol><p>b</p><ul><li>c</li></ul>'],
    ['a numbered heading style stays a heading', styled('H2', t('h')), '<h2>h</h2>'],
    ['a numbering starting at 0', li(6, 0, 'a') + li(6, 0, 'b'), '<ol start="0"><li>a</li><li>b</li></ol>'],
    ['an unknown numbering, as bullets', li(99, 0, 'a'), '<ul><li>a</li></ul>'],
    ['numbering id 0: no list', p(t('a'), numPr(0, 0)), '<p>a</p>'],
    ['a level that is missing, out of range or not a number', p(t('a'), numPr(2)) + li(2, 12, 'b') + p(t('c'), numPr(2, 'x'))
      + p(t('d'), numPr(2, -3)), '<ol><li>a<ol><li>b</li></ol></li><li>c</li><li>d</li></ol>'],
    ['a jump of two levels, one list deeper', li(1, 0, 'a') + li(1, 2, 'b') + li(1, 1, 'c'),
      '<ul><li>a<ul><li>b</li></ul><ul><li>c</li></ul></li></ul>'],
    ['three levels deep and back', li(2, 0, 'a') + li(2, 1, 'b') + li(2, 2, 'c') + li(2, 0, 'd'),
      '<ol><li>a<ol><li>b<ol><li>c</li></ol></li></ol></li><li>d</li></ol>'],
    ['an empty item', li(1, 0, ''), '<ul><li><br></li></ul>'],
    ['a paragraph ending the list', li(1, 0, 'a') + p(t('b')), '<ul><li>a</li></ul><p>b</p>'],
    ['a page break inside an item', li(1, 0, 'a') + p(t('b') + PAGE_BREAK, numPr(1, 0)) + li(1, 0, 'c'),
      '<ul><li>a</li><li>b</li></ul><hr class="pb"><ul><li>c</li></ul>'],
    ['a page break before an item', li(1, 0, 'a') + li(1, 0, 'b', '<w:pageBreakBefore/>'), '<ul><li>a</li></ul><hr class="pb"><ul><li>b</li></ul>'],
    ['a heading carrying numbering, as an item', styled('H1', t('h'), numPr(1, 0)), '<ul><li>h</li></ul>'],
    ['an item\'s own alignment and indents dropped', p(t('a'), `${numPr(1, 0)}<w:jc w:val="center"/><w:ind w:left="720"/>`), '<ul><li>a</li></ul>'],
    ['a table ending the list', `${li(1, 0, 'a')}<w:tbl><w:tr><w:tc>${p(t('c'))}</w:tc></w:tr></w:tbl>`,
      '<ul><li>a</li></ul><table><tbody><tr><td>c</td></tr></tbody></table>'],
  ])('%s', async (_, xml, html) => {
    expect(await body(xml)).toBe(html);
  });

  it('reads every list as bulleted without a numbering part', async () => {
    expect(await htmlOf(li(2, 0, 'a'))).toBe('<ul><li>a</li></ul>');
  });

  // Word numbers every paragraph of one numbering on: a list interrupted by other
  // paragraphs goes on counting, and a level restarts under each item above it.
  it.each([
    ['a numbering met again after a paragraph', li(2, 0, 'a') + li(2, 0, 'b') + p(t('x')) + li(2, 0, 'c'),
      '<ol><li>a</li><li>b</li></ol><p>x</p><ol start="3"><li>c</li></ol>'],
    ['from its own start', li(4, 0, 'a') + p(t('x')) + li(4, 0, 'b'),
      '<ol style="list-style-type: lower-roman" start="4"><li>a</li></ol><p>x</p><ol style="list-style-type: lower-roman" start="5"><li>b</li></ol>'],
    ['a level restarting under the next item above', li(2, 0, 'a') + li(2, 1, 'b') + li(2, 1, 'c') + li(2, 0, 'd') + li(2, 1, 'e'),
      '<ol><li>a<ol><li>b</li><li>c</li></ol></li><li>d<ol><li>e</li></ol></li></ol>'],
    ['another numbering restarting', li(2, 0, 'a') + p(t('x')) + li(3, 0, 'b'), '<ol><li>a</li></ol><p>x</p><ol><li>b</li></ol>'],
    ['a level continued after a deeper list', li(2, 0, 'a') + li(2, 1, 'b') + p(t('x')) + li(2, 1, 'c'),
      '<ol><li>a<ol><li>b</li></ol></li></ol><p>x</p><ol start="2"><li>c</li></ol>'],
  ])('continues %s', async (_, xml, html) => {
    expect(await body(xml)).toBe(html);
  });
});

describe('runs', () => {
  it.each([
    ['bold, italic, underline, strike', rt('<w:b/>', 'b') + rt('<w:i/>', 'i') + rt('<w:u w:val="single"/>', 'u') + rt('<w:strike/>', 's')
      + rt('<w:dstrike/>', 'd'), '<p><b>b</b><i>i</i><u>u</u><s>s</s><s>d</s></p>'],
    ['toggles switched off', rt('<w:b w:val="0"/><w:i w:val="false"/><w:strike w:val="off"/><w:u w:val="none"/>', 'x'), '<p>x</p>'],
    ['superscript and subscript', rt('<w:vertAlign w:val="superscript"/>', '2') + rt('<w:vertAlign w:val="subscript"/>', 'n')
      + rt('<w:vertAlign w:val="baseline"/>', 'x'), '<p><sup>2</sup><sub>n</sub>x</p>'],
    ['every tag, the first innermost', rt('<w:vertAlign w:val="superscript"/><w:u/><w:strike/><w:i/><w:b/>', 'x'),
      '<p><sup><s><u><i><b>x</b></i></u></s></sup></p>'],
    ['colours', rt('<w:color w:val="FF0000"/>', 'r') + rt('<w:color w:val="auto"/>', 'a') + rt('<w:color w:val="F00"/>', 'x'),
      '<p><span style="color: #ff0000">r</span>ax</p>'],
    ['a highlight before the shading', rt('<w:highlight w:val="yellow"/><w:shd w:fill="00FF00"/>', 'h') + rt('<w:shd w:val="clear" w:fill="00FF00"/>', 's')
      + rt('<w:highlight w:val="none"/><w:shd w:fill="auto"/>', 'n') + rt('<w:highlight w:val="darkMagenta"/>', 'm'),
    '<p><span style="background-color: #ffff00">h</span><span style="background-color: #00ff00">s</span>n'
      + '<span style="background-color: #800080">m</span></p>'],
    ['fonts', rt('<w:rFonts w:ascii="Georgia" w:hAnsi="Arial"/>', 'g') + rt('<w:rFonts w:hAnsi="Arial"/>', 'a')
      + rt('<w:rFonts w:ascii="O\'Neil &amp; Co"/>', 'o') + rt('<w:rFonts w:ascii="a;b"/>', 'x') + rt('<w:rFonts w:ascii="a&quot;b"/>', 'y'),
    '<p><span style="font-family: \'Georgia\'">g</span><span style="font-family: \'Arial\'">a</span>'
      + '<span style="font-family: \'ONeil &amp; Co\'">o</span>xy</p>'],
    ['sizes', rt('<w:sz w:val="21"/>', 'a') + rt('<w:sz w:val="0"/>', 'b') + rt('<w:sz w:val="x"/>', 'c'),
      '<p><span style="font-size: 10.5pt">a</span>bc</p>'],
    ['tags inside the span, declarations in order', rt('<w:sz w:val="24"/><w:rFonts w:ascii="Times"/><w:shd w:fill="EEEEEE"/><w:color w:val="0000ff"/><w:b/>', 'x'),
      '<p><span style="color: #0000ff; background-color: #eeeeee; font-family: \'Times\'; font-size: 12pt"><b>x</b></span></p>'],
    ['text escaped', t('a&lt;b&gt; &amp; "c"'), '<p>a&lt;b&gt; &amp; &quot;c&quot;</p>'],
    ['tabs, breaks and hyphens', r('', '<w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t><w:cr/><w:t>d</w:t><w:noBreakHyphen/><w:br w:type="textWrapping"/>'),
      '<p>a\tb<br>c<br>d\u2011<br></p>'],
    ['breaks inside the formatting', r('<w:b/>', '<w:t>a</w:t><w:br/><w:t>b</w:t>'), '<p><b>a<br>b</b></p>'],
    ['a page break closing the formatted piece', r('<w:b/>', `<w:t>a</w:t><w:br w:type="page"/><w:t>b</w:t>`), '<p><b>a</b><b>b</b></p><hr class="pb">'],
    ['symbols', r('', '<w:sym w:font="Symbol" w:char="F0B7"/><w:sym w:char="0041"/><w:sym w:char="F000"/><w:sym w:char="zz"/><w:sym w:char="D800"/>'
      + '<w:sym w:char="003C"/>'), '<p>\u00b7A&lt;</p>'],
    ['a field showing its stored result', t('Page ') + fld('begin') + r('', '<w:instrText> PAGE </w:instrText>') + fld('separate') + t('3')
      + fld('end') + t('.'), '<p>Page 3.</p>'],
    ['a field within one run', r('', '<w:fldChar w:fldCharType="begin"/><w:instrText>DATE</w:instrText><w:t>hidden</w:t>'
      + '<w:fldChar w:fldCharType="separate"/><w:t>today</w:t><w:fldChar w:fldCharType="end"/>'), '<p>today</p>'],
    ['a simple field showing its stored result', `<w:fldSimple w:instr="NUMPAGES">${t('9')}</w:fldSimple>`, '<p>9</p>'],
    ['inserted text kept, deleted text dropped', `<w:ins>${t('new')}</w:ins><w:del><w:r><w:delText>old</w:delText></w:r></w:del>`, '<p>new</p>'],
    ['moved text at its new place only', `<w:moveFrom>${t('gone')}</w:moveFrom>${t('a ')}<w:moveTo>${t('moved')}</w:moveTo>`, '<p>a moved</p>'],
    ['content in containers', `<w:smartTag>${t('a')}</w:smartTag><w:sdt><w:sdtPr><w:alias w:val="x"/></w:sdtPr><w:sdtContent>${t('b')}</w:sdtContent></w:sdt>`
      + `<w:customXml>${t('c')}</w:customXml><w:bdo>${t('d')}</w:bdo><w:dir>${t('e')}</w:dir>`, '<p>abcde</p>'],
    ['marks, comments and proofing ignored', `<w:proofErr/><w:commentRangeStart/>${r('', '<w:lastRenderedPageBreak/><w:t>a</w:t>')}`
      + '<w:r><w:footnoteReference w:id="1"/><w:commentReference w:id="0"/><w:softHyphen/></w:r><w:commentRangeEnd/>', '<p>a</p>'],
    ['a run-level alternate, its choice', r('', '<mc:AlternateContent><mc:Choice Requires="w14"><w:t>new</w:t></mc:Choice>'
      + '<mc:Fallback><w:t>old</w:t></mc:Fallback></mc:AlternateContent>'), '<p>new</p>'],
    ['formatted runs holding nothing written as nothing', r('<w:b/>', '<w:bookmarkStart/>') + r('<w:i/>', '<w:br w:type="page"/>'), '<hr class="pb">'],
    ['a formatted run-level alternate, its fallback when the choice holds nothing', r('<w:b/>', '<w:t>a</w:t><mc:AlternateContent>'
      + '<mc:Choice Requires="w14"><w:bookmarkStart/></mc:Choice><mc:Fallback><w:t>old</w:t></mc:Fallback></mc:AlternateContent><w:t>b</w:t>'),
    '<p><b>a</b><b>old</b><b>b</b></p>'],
    ['a paragraph-level alternate, its fallback when the choice is empty', `<mc:AlternateContent><mc:Choice Requires="w14"><w:r/></mc:Choice>`
      + `<mc:Fallback>${t('old')}</mc:Fallback></mc:AlternateContent>`, '<p>old</p>'],
  ])('%s', async (_, content, html) => {
    expect(await body(p(content))).toBe(html);
  });

  it('ends a field with its paragraph', async () => {
    expect(await body(p(fld('begin') + r('', '<w:instrText>PAGE</w:instrText>')) + p(t('next')))).toBe('<p><br></p><p>next</p>');
  });
});

describe('links', () => {
  const rels: Rel[] = [['web', 'https://example.com/?a=1&amp;b=2', true], ['ftp', 'ftp://host/file', true], ['in', 'media/x.png'],
    ['mail', 'MAILTO:someone@example.com', true]];
  it.each([
    ['an address', '<w:hyperlink r:id="web">', '<a href="https://example.com/?a=1&amp;b=2">x</a>'],
    ['a mail address in capitals', '<w:hyperlink r:id="mail">', '<a href="MAILTO:someone@example.com">x</a>'],
    ['a bookmark', '<w:hyperlink w:anchor="_Toc1">', '<a href="#_Toc1">x</a>'],
    ['an address before the bookmark', '<w:hyperlink r:id="web" w:anchor="b">', '<a href="https://example.com/?a=1&amp;b=2">x</a>'],
    ['a relationship inside the package, by its bookmark', '<w:hyperlink r:id="in" w:anchor="b">', '<a href="#b">x</a>'],
    ['an FTP address, as text', '<w:hyperlink r:id="ftp">', 'x'],
    ['a missing relationship, as text', '<w:hyperlink r:id="nope">', 'x'],
    ['no target, as text', '<w:hyperlink>', 'x'],
  ])('%s', async (_, open, inner) => {
    expect(await htmlOf(p(`${open}${t('x')}</w:hyperlink>`), { rels })).toBe(`<p>${inner}</p>`);
  });

  it('keeps the formatting of the runs inside the link', async () => {
    expect(await htmlOf(p(`<w:hyperlink r:id="web">${rt('<w:color w:val="0563C1"/><w:u w:val="single"/>', 'site')}</w:hyperlink>`), { rels }))
      .toBe('<p><a href="https://example.com/?a=1&amp;b=2"><span style="color: #0563c1"><u>site</u></span></a></p>');
  });
});

describe('pictures', () => {
  const bytes = new Uint8Array([1, 2, 3]);
  const SRC = 'data:image/png;base64,AQID';
  const inline = (rid: string, cx = 952500, cy = 476250, descr = '') => '<w:drawing><wp:inline>'
    + `<wp:extent cx="${cx}" cy="${cy}"/><wp:docPr id="1" name="P"${descr && ` descr="${descr}"`}/><a:graphic><a:graphicData><pic:pic><pic:blipFill>`
    + `<a:blip r:embed="${rid}"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>`;
  const rels: Rel[] = [['png', 'media/a.png'], ['jpg', 'media/photo.JPG'], ['emf', 'media/image1.emf'], ['up', '../media/pic.png'],
    ['abs', '/word/media/a.png'], ['gone', 'media/none.png'], ['ext', 'https://example.com/a.png', true], ['noext', 'media/a']];
  const files = { 'word/media/a.png': bytes, 'word/media/photo.JPG': bytes, 'word/media/image1.emf': bytes, 'media/pic.png': bytes, 'word/media/a': bytes };
  const choice = (content: string) => `<mc:AlternateContent><mc:Choice Requires="wps">${content}</mc:Choice>`;
  const fallback = (content: string) => `<mc:Fallback>${content}</mc:Fallback></mc:AlternateContent>`;

  it.each([
    ['a picture with its size', inline('png'), `<img src="${SRC}" width="100" height="50">`],
    ['a JPEG named in capitals', inline('jpg'), '<img src="data:image/jpeg;base64,AQID" width="100" height="50">'],
    ['a picture one folder up', inline('up'), `<img src="${SRC}" width="100" height="50">`],
    ['an absolute target', inline('abs'), `<img src="${SRC}" width="100" height="50">`],
    ['a size of 0', inline('png', 0, 0), `<img src="${SRC}">`],
    ['its description as the alternative text', inline('png', 9525, 9525, 'A &quot;red&quot; fox &amp; hen'),
      `<img src="${SRC}" width="1" height="1" alt="A &quot;red&quot; fox &amp; hen">`],
    ['an EMF picture, dropped', inline('emf'), ''],
    ['a picture without an extension, dropped', inline('noext'), ''],
    ['a missing file, dropped', inline('gone'), ''],
    ['a linked picture, dropped', inline('ext'), ''],
    ['an unknown relationship, dropped', inline('what'), ''],
    ['the last picture id of a drawing', inline('emf').replace('</pic:blipFill>', '<a:blip r:embed="png"/></pic:blipFill>'),
      `<img src="${SRC}" width="100" height="50">`],
    ['a VML picture holding a DrawingML one', '<w:pict><v:shape><a:blip r:embed="png"/></v:shape></w:pict>', `<img src="${SRC}">`],
    ['a VML picture alone, dropped', '<w:pict><v:shape><v:imagedata r:id="png"/></v:shape></w:pict>', ''],
    ['a picture written in two forms, once', choice(inline('png')) + fallback('<w:pict><v:shape><a:blip r:embed="jpg"/></v:shape></w:pict>'),
      `<img src="${SRC}" width="100" height="50">`],
    ['the fallback of a choice that cannot be shown', choice(inline('emf')) + fallback(inline('jpg', 19050, 19050)),
      '<img src="data:image/jpeg;base64,AQID" width="2" height="2">'],
    ['nothing of a shape written in two forms', choice('<w:drawing><wps:wsp><wps:txbx/></wps:wsp></w:drawing>') + fallback('<w:pict><v:rect/></w:pict>'), ''],
    ['the fallback inside a drawing', `<w:drawing><wp:inline><wp:extent cx="9525" cy="9525"/>${choice('<a:blip r:embed="x"/>'.replace('r:embed', 'r:link'))}`
      + `${fallback('<a:blip r:embed="png"/>')}</wp:inline></w:drawing>`, `<img src="${SRC}" width="1" height="1">`],
  ])('%s', async (_, drawing, img) => {
    expect(await htmlOf(p(`<w:r>${drawing}</w:r>`), { rels, files })).toBe(`<p>${img || '<br>'}</p>`);
  });

  it('splits the text of a run around its picture', async () => {
    expect(await htmlOf(p(r('<w:b/>', `<w:t>a</w:t>${inline('png')}<w:t>b</w:t>`)), { rels, files }))
      .toBe(`<p><b>a</b><img src="${SRC}" width="100" height="50"><b>b</b></p>`);
  });

  it('encodes a picture shown twice once, and drops one over the picture limit', async () => {
    const big = new Uint8Array(PICTURE_MAX_BYTES + 1);
    const html = await htmlOf(p(`<w:r>${inline('png')}${inline('png')}${inline('big')}</w:r>`), {
      rels: [['png', 'media/a.png'], ['big', 'media/big.png']], files: { 'word/media/a.png': bytes, 'word/media/big.png': big },
    });
    expect(html).toBe(`<p><img src="${SRC}" width="100" height="50"><img src="${SRC}" width="100" height="50"></p>`);
  });

  it('encodes a picture of any length as base64', async () => {
    const data = Uint8Array.from({ length: 100_000 }, (_, i) => (i * 7919) % 256);
    const html = await htmlOf(p(`<w:r>${inline('png', 0, 0)}</w:r>`), { rels: [['png', 'media/a.png']], files: { 'word/media/a.png': data } });
    const base64 = /base64,([^"]*)"/.exec(html)![1];
    expect(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))).toEqual(data);
  });
});

describe('tables', () => {
  const tc = (content: string, tcPr = '') => `<w:tc>${tcPr && `<w:tcPr>${tcPr}</w:tcPr>`}${content}</w:tc>`;
  const tr = (...cells: string[]) => `<w:tr>${cells.join('')}</w:tr>`;
  const tbl = (...rows: string[]) => `<w:tbl><w:tblPr/><w:tblGrid/>${rows.join('')}</w:tbl>`;
  const cell = (text: string, tcPr = '') => tc(p(t(text)), tcPr);

  it.each([
    ['rows and cells', tbl(tr(cell('a'), cell('b')), tr(cell('c'), cell('d'))),
      '<table><tbody><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></tbody></table>'],
    ['a header row, as an ordinary row', tbl('<w:tr><w:trPr><w:tblHeader/></w:trPr>' + cell('h') + '</w:tr>', tr(cell('a'))),
      '<table><tbody><tr><td>h</td></tr><tr><td>a</td></tr></tbody></table>'],
    ['column spans', tbl(tr(cell('a', '<w:gridSpan w:val="2"/>'), cell('b', '<w:gridSpan w:val="x"/>'))),
      '<table><tbody><tr><td colspan="2">a</td><td>b</td></tr></tbody></table>'],
    ['a first column merged over three rows', tbl(tr(cell('a', '<w:vMerge w:val="restart"/>'), cell('b')),
      tr(tc(p(''), '<w:vMerge/>'), cell('c')), tr(tc(p(''), '<w:vMerge w:val="continue"/>'), cell('d')), tr(cell('e'), cell('f'))),
    '<table><tbody><tr><td rowspan="3">a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td></tr><tr><td>e</td><td>f</td></tr></tbody></table>'],
    ['a merge matched by grid column', tbl(tr(cell('a', '<w:gridSpan w:val="2"/>'), cell('b', '<w:vMerge w:val="restart"/>')),
      tr(cell('c'), cell('d'), tc(p(''), '<w:vMerge/>'))),
    '<table><tbody><tr><td colspan="2">a</td><td rowspan="2">b</td></tr><tr><td>c</td><td>d</td></tr></tbody></table>'],
    ['shading', tbl(tr(cell('a', '<w:shd w:val="clear" w:fill="FFE699"/>'), cell('b', '<w:shd w:fill="FFFFFF"/>'), cell('c', '<w:shd w:fill="auto"/>'))),
      '<table><tbody><tr><td style="background-color: #ffe699">a</td><td>b</td><td>c</td></tr></tbody></table>'],
    ['paragraphs as lines', tbl(tr(tc(p(t('a')) + p('') + p(t('b'))), tc(p('') + p(t('c'))))),
      '<table><tbody><tr><td>a<br><br>b</td><td><br>c</td></tr></tbody></table>'],
    ['an empty cell', tbl(tr(tc(p('')), tc(''))), '<table><tbody><tr><td><br></td><td><br></td></tr></tbody></table>'],
    ['lists, headings and breaks as plain lines', tbl(tr(tc(li(2, 0, 'a') + li(2, 1, 'b') + styled('H1', t('h') + PAGE_BREAK)
      + p(t('x'), '<w:pageBreakBefore/>')))), '<table><tbody><tr><td>a<br>b<br>h<br>x</td></tr></tbody></table>'],
    ['a table nested in a cell, one line per row', tbl(tr(tc(p(t('before')) + tbl(tr(cell('a'), tc(p('')), cell('b')), tr(tc(p(''))), tr(cell('c')))))),
      '<table><tbody><tr><td>before<br>a b<br>c</td></tr></tbody></table>'],
    ['the first paragraph\'s alignment and spacing on the cell', tbl(tr(tc(p(t('a'), '<w:jc w:val="center"/><w:spacing w:after="0"/>') + p(t('b'))),
      cell('c', '<w:shd w:fill="DDDDDD"/>').replace('<w:p>', '<w:p><w:pPr><w:jc w:val="right"/></w:pPr>'))),
    '<table><tbody><tr><td style="text-align: center; margin-bottom: 0px">a<br>b</td>'
      + '<td style="text-align: right; background-color: #dddddd">c</td></tr></tbody></table>'],
    ['rows and cells in content controls', tbl(`<w:sdt><w:sdtContent>${tr(`<w:sdt><w:sdtContent>${cell('a')}</w:sdtContent></w:sdt>`)}</w:sdtContent></w:sdt>`,
      `<w:customXml>${tr(cell('b'))}</w:customXml>`), '<table><tbody><tr><td>a</td></tr><tr><td>b</td></tr></tbody></table>'],
    ['a table without rows', tbl(), '<table><tbody></tbody></table>'],
  ])('%s', async (_, xml, html) => {
    expect(await body(xml)).toBe(html);
  });
});
