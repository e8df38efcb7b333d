import { deflateSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { defaultPageSetup, type PageSetup } from '../model/page';
import { REL } from './docx-names';
import { NOT_DOCX, TOO_LARGE } from './docx-read-errors';
import { resolvePartPath } from './docx-read-package';
import { MAX_DEPTH } from './docx-read-xml';
import {
  PACKAGE_RELS, docxOf, documentXml, failureOf, headerXml, htmlOf, rawZip, read, relsXml, zeroBomb,
} from './docx-read.testkit';
import { XML_DECLARATION } from './xml';

const utf8 = (s: string) => new TextEncoder().encode(s);
const P = '<w:p><w:r><w:t>x</w:t></w:r></w:p>';
const MiB = 1024 * 1024;

/** An archive of stored entries holding the texts. */
const storedZip = (files: Record<string, string>) => rawZip(Object.entries(files).map(([name, text]) => ({ name, data: utf8(text) })));

/** A package whose main part is the text or bytes given. */
const withMain = (main: string | Uint8Array) => docxOf({ body: '', files: { 'word/document.xml': main } });

function pngBytes(): Uint8Array {
  const url = Object.assign(document.createElement('canvas'), { width: 4, height: 4 }).toDataURL('image/png');
  return Uint8Array.from(atob(url.split(',')[1]), (c) => c.charCodeAt(0));
}

describe('readDocx: inputs that do not open', () => {
  const good = docxOf({ body: P });
  it.each<[string, () => Uint8Array, string]>([
    ['an archive cut short', () => good.subarray(0, good.length >> 1), NOT_DOCX],
    ['an archive missing its last byte', () => good.subarray(0, good.length - 1), NOT_DOCX],
    ['a picture given the extension .docx', pngBytes, NOT_DOCX],
    ['a text file given the extension .docx', () => utf8('Dear reader,\nthis is plain text.\n'), NOT_DOCX],
    ['no bytes at all', () => new Uint8Array(0), NOT_DOCX],
    ['a package without its main part', () => storedZip({ '_rels/.rels': PACKAGE_RELS, 'word/styles.xml': '<w:styles/>' }), NOT_DOCX],
    ['an empty main part', () => withMain(''), NOT_DOCX],
    ['a main part of only a byte-order mark', () => withMain('\ufeff'), NOT_DOCX],
    ['a main part without a body', () => withMain('<w:document><w:p/></w:document>'), NOT_DOCX],
    ['a main part that is not XML', () => withMain(pngBytes()), NOT_DOCX],
    ['malformed XML in the main part', () => withMain(documentXml('<w:p>< w:r/></w:p>')), NOT_DOCX],
    ['malformed XML in the styles', () => docxOf({ body: P, styles: '<w:style>1 < 2</w:style>' }), NOT_DOCX],
    ['a main part nested a million elements deep', () => withMain(`<w:document><w:body>${'<w:sdt><w:sdtContent>'.repeat(500_000)}`), NOT_DOCX],
    ['an entity-expansion bomb', () => withMain('<?xml version="1.0"?><!DOCTYPE w:document ['
      + '<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">'
      + '<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">]>'
      + documentXml('<w:p><w:r><w:t>&e;&e;&e;</w:t></w:r></w:p>').slice(XML_DECLARATION.length)), NOT_DOCX],
    ['an external entity in a header', () => docxOf({
      body: `${P}<w:sectPr><w:headerReference w:type="default" r:id="rId7"/></w:sectPr>`,
      rels: [['rId7', 'header1.xml']],
      files: { 'word/header1.xml': '<?xml version="1.0"?><!DOCTYPE w:hdr [<!ENTITY x SYSTEM "file:///etc/passwd">]><w:hdr><w:p><w:r><w:t>&x;</w:t></w:r></w:p></w:hdr>' },
    }), NOT_DOCX],
    ['entries declaring 200 MiB and 150 MiB', () => rawZip([
      { name: '_rels/.rels', data: utf8(PACKAGE_RELS) },
      { name: 'word/media/a.png', data: new Uint8Array(8), size: 200 * MiB },
      { name: 'word/media/b.png', data: new Uint8Array(8), size: 150 * MiB },
      { name: 'word/document.xml', data: utf8(documentXml(P)) },
    ]), TOO_LARGE],
    ['a zip bomb declaring what it unpacks to', () => rawZip([
      { name: '_rels/.rels', data: utf8(PACKAGE_RELS) },
      { name: 'word/document.xml', data: zeroBomb(320 * MiB), method: 8, size: 320 * MiB },
    ]), TOO_LARGE],
    // Damaged: it unpacks to more than its directory declares; no more than that is inflated.
    ['a zip bomb whose directory declares a kilobyte', () => rawZip([
      { name: '_rels/.rels', data: utf8(PACKAGE_RELS) },
      { name: 'word/document.xml', data: zeroBomb(320 * MiB), method: 8, size: 1000 },
    ]), NOT_DOCX],
    ['a stored main part longer than its directory declares', () => rawZip([{ name: 'word/document.xml', data: utf8(documentXml(P)), size: 10 }]), NOT_DOCX],
    ['more entries than a ZIP directory can count', () => rawZip(
      Array.from({ length: 65_536 }, (_, i) => ({ name: i ? `f${i}` : 'word/document.xml', data: i ? new Uint8Array(0) : utf8(documentXml(P)) })),
      { zip64: true },
    ), TOO_LARGE],
    ['a directory counting entries it does not hold', () => rawZip([{ name: 'word/document.xml', data: utf8(documentXml(P)) }], { count: 60_000 }), NOT_DOCX],
    ['an encrypted main part', () => rawZip([{ name: 'word/document.xml', data: utf8(documentXml(P)), flags: 1 }]), NOT_DOCX],
    ['a main part compressed by an unknown method', () => rawZip([{ name: 'word/document.xml', data: utf8(documentXml(P)), method: 12 }]), NOT_DOCX],
    ['a main part whose compressed data is damaged', () => rawZip([{
      name: 'word/document.xml', data: deflateSync(utf8(documentXml(P))).subarray(0, 20), method: 8, size: documentXml(P).length,
    }]), NOT_DOCX],
    ['a main part whose compressed data is not DEFLATE', () => rawZip([{ name: 'word/document.xml', data: new Uint8Array([0xff, 0xff, 0xff]), method: 8 }]), NOT_DOCX],
    ['a picture whose compressed data is damaged', () => rawZip([
      { name: 'word/document.xml', data: utf8(documentXml('<w:p><w:r><w:drawing><a:blip r:embed="rId8"/></w:drawing></w:r></w:p>')) },
      { name: 'word/_rels/document.xml.rels', data: utf8(relsXml([['rId8', 'media/p.png']])) },
      { name: 'word/media/p.png', data: new Uint8Array([7, 7, 7]), method: 8 },
    ]), NOT_DOCX],
  ])('%s fails', async (_, bytes, message) => {
    expect(await failureOf(bytes())).toBe(message);
  });

  it('reads an archive of 65,535 entries', async () => {
    const entries = Array.from({ length: 65_535 }, (_, i) => ({ name: i ? `f${i}` : 'word/document.xml', data: i ? new Uint8Array(0) : utf8(documentXml(P)) }));
    expect((await read(rawZip(entries))).html).toBe('<p>x</p>');
  });

  it('never inflates a bomb in a part it does not read', async () => {
    const bytes = rawZip([
      { name: 'word/document.xml', data: utf8(documentXml(P)) },
      { name: 'word/embeddings/junk.bin', data: zeroBomb(400 * MiB), method: 8, size: 10 },
      { name: 'word/media/odd.png', data: new Uint8Array([1, 2]), method: 99 },
    ]);
    expect((await read(bytes)).html).toBe('<p>x</p>');
  });

  it('reads the ZIP64 records of a package that writes them', async () => {
    expect((await read(rawZip([{ name: 'word/document.xml', data: utf8(documentXml(P)) }], { zip64: true }))).html).toBe('<p>x</p>');
  });
});

// Every walk over a part recurses once per level; the parser's depth limit keeps
// that within the call stack. Each shape is nested as deep as the limit allows.
describe('readDocx: content nested to the deepest level read', () => {
  const x = '<w:r><w:t>x</w:t></w:r>';
  const nest = (levels: number, open: string, close: string, inner: string) => open.repeat(levels) + inner + close.repeat(levels);
  /** How many times a wrapper of `size` elements fits around content `inner` elements deep, below `outer` elements. */
  const fits = (outer: number, size: number, inner: number) => Math.floor((MAX_DEPTH - outer - inner) / size);
  it.each<[string, string, string]>([
    ['tables in cells', nest(fits(2, 3, 3), '<w:tbl><w:tr><w:tc>', '</w:tc></w:tr></w:tbl>', `<w:p>${x}</w:p>`),
      '<table><tbody><tr><td>x</td></tr></tbody></table>'],
    ['content controls', nest(fits(2, 2, 3), '<w:sdt><w:sdtContent>', '</w:sdtContent></w:sdt>', `<w:p>${x}</w:p>`), '<p>x</p>'],
    ['alternate blocks', nest(fits(2, 2, 3), '<mc:AlternateContent><mc:Choice>', '</mc:Choice></mc:AlternateContent>', `<w:p>${x}</w:p>`), '<p>x</p>'],
    ['links in links', `<w:p>${nest(fits(3, 1, 2), '<w:hyperlink w:anchor="a">', '</w:hyperlink>', x)}</w:p>`,
      `<p>${'<a href="#a">'.repeat(fits(3, 1, 2))}x${'</a>'.repeat(fits(3, 1, 2))}</p>`],
    ['alternate run content', `<w:p><w:r>${nest(fits(4, 2, 1), '<mc:AlternateContent><mc:Choice>', '</mc:Choice></mc:AlternateContent>', '<w:t>x</w:t>')}</w:r></w:p>`,
      '<p>x</p>'],
    ['a picture deep in its drawing', `<w:p><w:r><w:drawing>${nest(fits(5, 1, 1), '<wpg:grpSp>', '</wpg:grpSp>', '<a:blip r:embed="p"/>')}</w:drawing></w:r></w:p>`,
      '<p><img src="data:image/png;base64,AQID"></p>'],
  ])('reads %s', async (_, content, html) => {
    expect(await htmlOf(content, { rels: [['p', 'media/p.png']], files: { 'word/media/p.png': new Uint8Array([1, 2, 3]) } })).toBe(html);
  });

  it('reads a footer nested in content controls', async () => {
    const footer = headerXml(nest(fits(1, 2, 3), '<w:sdt><w:sdtContent>', '</w:sdtContent></w:sdt>', `<w:p>${x}</w:p>`), 'ftr');
    const bytes = docxOf({ body: `${P}<w:sectPr><w:footerReference r:id="f"/></w:sectPr>`, rels: [['f', 'f.xml']], files: { 'word/f.xml': footer } });
    expect((await read(bytes)).page.footer).toBe('x');
  });
});

describe('readDocx: the package', () => {
  it.each<[string, Record<string, string>]>([
    ['from the target of the package relationships', {
      '_rels/.rels': relsXml([['rId3', 'docProps/core.xml'], ['rId1', '/main/body.xml'], ['rId2', 'word/document2.xml']], REL.officeDocument),
      'word/document2.xml': documentXml(P),
    }],
    ['from word/document.xml without package relationships', { 'word/document.xml': documentXml(P) }],
    ['from a main part in another folder, with its own relationships', {
      '_rels/.rels': relsXml([['rId1', 'content/document.xml']], REL.officeDocument),
      'content/document.xml': documentXml('<w:p><w:hyperlink r:id="L"><w:r><w:t>x</w:t></w:r></w:hyperlink></w:p>'),
      'content/_rels/document.xml.rels': relsXml([['L', 'https://example.com/', true]]),
    }],
  ])('opens the main part %s', async (_, files) => {
    expect((await read(storedZip(files))).html).toMatch(/^<p>(<a href="https:\/\/example.com\/">)?x(<\/a>)?<\/p>$/);
  });

  /** The text in UTF-16 after its byte-order mark. */
  function utf16(text: string, bigEndian: boolean): Uint8Array {
    const bytes = new Uint8Array(2 + text.length * 2);
    const view = new DataView(bytes.buffer);
    view.setUint16(0, 0xfeff, !bigEndian);
    for (let i = 0; i < text.length; i++) view.setUint16(2 + 2 * i, text.charCodeAt(i), !bigEndian);
    return bytes;
  }

  // Long enough to be unpacked in many pieces, so that some cut through a character.
  const LINE = 'zoë ✓ 𝄞';
  const LONG = 5000;
  it.each<[string, (text: string) => Uint8Array]>([
    ['UTF-16 with a little-endian byte-order mark', (text) => utf16(text, false)],
    ['UTF-16 with a big-endian byte-order mark', (text) => utf16(text, true)],
    ['UTF-8', utf8],
  ])('reads a part in %s, short or long', async (_, encode) => {
    const para = `<w:p><w:r><w:t>${LINE}</w:t></w:r></w:p>`;
    expect((await read(withMain(encode(documentXml(para))))).html).toBe(`<p>${LINE}</p>`);
    const { html } = await read(withMain(encode(documentXml(para.repeat(LONG)))));
    // Whole paragraphs taken out, what is left is short enough to read in a failure.
    expect(html.replaceAll(`<p>${LINE}</p>`, '')).toBe('');
    expect(html.length).toBe(`<p>${LINE}</p>`.length * LONG);
  });

  it('reads UTF-8 with invalid sequences replaced and the byte-order mark dropped', async () => {
    const bytes = utf8(`\ufeff${documentXml('<w:p><w:r><w:t>a#b</w:t></w:r></w:p>')}`);
    bytes[bytes.indexOf('#'.charCodeAt(0))] = 0xff;
    expect((await read(withMain(bytes))).html).toBe('<p>a\ufffdb</p>');
  });

  it('matches part names exactly', async () => {
    expect(await failureOf(storedZip({ 'Word/Document.xml': documentXml(P) }))).toBe(NOT_DOCX);
  });

  it.each([
    ['an absolute target', 'word/', '/media/a.png', 'media/a.png'],
    ['a target in the folder', 'word/', 'media/a.png', 'word/media/a.png'],
    ['a target one folder up', 'word/', '../media/pic.png', 'media/pic.png'],
    ['dots and empty segments', 'word/', './media//x/../a.png', 'word/media/a.png'],
    ['more ".." than folders', '', '../../a.png', 'a.png'],
  ])('resolves %s', async (_, base, target, expected) => {
    expect(resolvePartPath(base, target)).toBe(expected);
  });
});

const page = (over: Partial<PageSetup>): PageSetup => ({ ...defaultPageSetup(), ...over });
const pageOf = async (sectPr: string, files: Record<string, string> = {}, rels: [string, string][] = []) =>
  (await read(docxOf({ body: `${P}<w:sectPr>${sectPr}</w:sectPr>`, rels, files }))).page;

describe('readDocx: page setup', () => {
  it.each<[string, string, Partial<PageSetup>]>([
    ['no section properties', '', {}],
    ['A4 portrait', '<w:pgSz w:w="11906" w:h="16838"/>', { width: 11906 / 15, height: 16838 / 15 }],
    ['A4 landscape without orient', '<w:pgSz w:w="16838" w:h="11906"/>', { width: 11906 / 15, height: 16838 / 15, landscape: true }],
    ['Letter', '<w:pgSz w:w="12240" w:h="15840"/>', { size: 'Letter', width: 816, height: 1056 }],
    ['Letter landscape by orient', '<w:pgSz w:w="15840" w:h="12240" w:orient="landscape"/>', { size: 'Letter', width: 816, height: 1056, landscape: true }],
    ['Legal', '<w:pgSz w:w="12240" w:h="20160"/>', { size: 'Legal', width: 816, height: 1344 }],
    ['A5 within 4 px', '<w:pgSz w:w="8420" w:h="11950"/>', { size: 'A5', width: 8420 / 15, height: 11950 / 15 }],
    ['a square page', '<w:pgSz w:w="10000" w:h="10000"/>', { size: 'Custom', width: 10000 / 15, height: 10000 / 15 }],
    ['a size without height', '<w:pgSz w:w="12240"/>', {}],
    ['margins', '<w:pgMar w:top="720" w:right="1080" w:bottom="1440.5" w:left="0"/>', { mt: 48, mr: 72, mb: 1440.5 / 15, ml: 0 }],
    ['a negative and a missing margin', '<w:pgMar w:top="-1440" w:left="x"/>', {}],
    ['margins without prefix', '<w:pgMar top="720" right="720" bottom="720" left="720"/>', { mt: 48, mr: 48, mb: 48, ml: 48 }],
    ['margins too large for the page', '<w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:left="14400" w:right="14400"/>',
      { size: 'Letter', width: 816, height: 1056, ml: 360, mr: 360 }],
  ])('reads %s', async (_, sectPr, expected) => {
    expect(await pageOf(sectPr)).toEqual(page(expected));
  });

  const field = (instr: string, result = '1') => '<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
    + `<w:r><w:instrText xml:space="preserve"> ${instr} </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>`
    + `<w:r><w:t>${result}</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>`;
  const t = (text: string) => `<w:r><w:t xml:space="preserve">${text}</w:t></w:r>`;

  it.each<[string, string, Partial<PageSetup>]>([
    ['a footer of only a PAGE field', `<w:p>${field('PAGE')}</w:p>`, { pageNumbers: 'bottom-center' }],
    ['Page PAGE of NUMPAGES', `<w:p>${t('Page ')}${field('PAGE \\* MERGEFORMAT')}${t(' of ')}${field('NUMPAGES', '9')}</w:p>`,
      { footer: 'Page {page} of {pages}' }],
    ['simple fields', '<w:p><w:fldSimple w:instr=" NUMPAGES "><w:r><w:t>9</w:t></w:r></w:fldSimple>'
      + '<w:fldSimple w:instr="PAGE"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>', { footer: '{pages}{page}' }],
    ['fields that are not the page number', `<w:p>${field('PAGEREF _Toc1')}${field('SECTIONPAGES')}${field('DATE', '1 May')}${t('x')}</w:p>`,
      { footer: 'x' }],
    ['a PAGE field without a stored result', '<w:p><w:r><w:fldChar w:fldCharType="begin"/><w:instrText>PAGE</w:instrText>'
      + '<w:fldChar w:fldCharType="end"/></w:r></w:p>', { pageNumbers: 'bottom-center' }],
    ['two paragraphs and a tab', `<w:p>${t('Acme')}</w:p><w:p>${t('Re')}<w:r><w:tab/></w:r>${t('port ')}</w:p>`, { footer: 'Acme Re port' }],
    ['a text box written in two forms, once', '<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wps:txbx><w:txbxContent>'
      + `<w:p>${t('Acme')}</w:p></w:txbxContent></wps:txbx></w:drawing></mc:Choice><mc:Fallback><w:pict><v:textbox><w:txbxContent>`
      + `<w:p>${t('Acme')}</w:p></w:txbxContent></v:textbox></w:pict></mc:Fallback></mc:AlternateContent></w:r>${t(' Ltd')}</w:p>`,
    { footer: 'Acme Ltd' }],
    ['a fallback read when the choice holds no text', '<w:p><mc:AlternateContent><mc:Choice Requires="x"><w:r/></mc:Choice>'
      + `<mc:Fallback>${t('Fb')}</mc:Fallback></mc:AlternateContent></w:p>`, { footer: 'Fb' }],
    ['a text of 600 characters', `<w:p>${t('y'.repeat(600))}</w:p>`, { footer: 'y'.repeat(500) }],
  ])('reads %s', async (_, content, expected) => {
    expect(await pageOf('<w:footerReference w:type="default" r:id="rF"/>', { 'word/footer1.xml': headerXml(content, 'ftr') }, [['rF', 'footer1.xml']]))
      .toEqual(page(expected));
  });

  it.each<[string, string, Record<string, string>, [string, string][], Partial<PageSetup>]>([
    ['the default header before the first', '<w:headerReference w:type="first" r:id="r1"/><w:headerReference w:type="default" r:id="r2"/>',
      { 'word/h1.xml': headerXml(`<w:p>${t('first')}</w:p>`), 'word/h2.xml': headerXml(`<w:p>${t('default')}</w:p>`) },
      [['r1', 'h1.xml'], ['r2', 'h2.xml']], { header: 'default' }],
    ['the first header when none is the default', '<w:headerReference w:type="even" r:id="r1"/><w:headerReference w:type="first" r:id="r2"/>',
      { 'word/h1.xml': headerXml(`<w:p>${t('even')}</w:p>`), 'word/h2.xml': headerXml(`<w:p>${t('first')}</w:p>`) },
      [['r1', 'h1.xml'], ['r2', 'h2.xml']], { header: 'even' }],
    ['a header of only the page number', '<w:headerReference r:id="r1"/>', { 'word/h1.xml': headerXml(`<w:p>${field('PAGE')}</w:p>`) },
      [['r1', 'h1.xml']], { pageNumbers: 'top-right' }],
    ['the footer number before the header one', '<w:headerReference r:id="r1"/><w:footerReference r:id="r1"/>',
      { 'word/h1.xml': headerXml(`<w:p>${field('PAGE')}</w:p>`) }, [['r1', 'h1.xml']], { header: '{page}', pageNumbers: 'bottom-center' }],
    ['a header part that is missing', '<w:headerReference r:id="r1"/>', {}, [['r1', 'h1.xml']], {}],
    ['a header reference without a relationship', '<w:headerReference r:id="r9"/>', {}, [], {}],
  ])('reads %s', async (_, sectPr, files, rels, expected) => {
    expect(await pageOf(sectPr, files, rels)).toEqual(page(expected));
  });
});

describe('readDocx: styles', () => {
  const style = (id: string, name: string, more = '', type = 'paragraph') =>
    `<w:style w:type="${type}" w:styleId="${id}"><w:name w:val="${name}"/>${more}</w:style>`;
  const styled = (id: string) => `<w:p><w:pPr><w:pStyle w:val="${id}"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>`;
  const kindOf = (styles: string, id = 'S') => htmlOf(styled(id), { styles });

  it.each([
    ['heading 1', style('S', 'heading 1'), '<h1>x</h1>'],
    ['Heading 4', style('S', 'Heading 4'), '<h4>x</h4>'],
    ['Heading 7, as level 4', style('S', 'Heading 7'), '<h4>x</h4>'],
    ['heading 10, not a heading', style('S', 'heading 10'), '<p>x</p>'],
    ['Title', style('S', 'Title'), '<p class="title">x</p>'],
    ['Subtitle', style('S', 'Subtitle'), '<p class="subtitle">x</p>'],
    ['Intense Quote', style('S', 'Intense Quote'), '<blockquote>x</blockquote>'],
    ['HTML Preformatted', style('S', 'HTML Preformatted'), '<pre>x</pre>'],
    ['Source Code', style('S', 'Source Code'), '<pre>x</pre>'],
    ['outline level 0 with any name', style('S', 'Chapter', '<w:pPr><w:outlineLvl w:val="0"/></w:pPr>'), '<h1>x</h1>'],
    ['outline level 9, body text', style('S', 'Chapter', '<w:pPr><w:outlineLvl w:val="9"/></w:pPr>'), '<p>x</p>'],
    ['a style based on heading 2', style('S', 'Mine', '<w:basedOn w:val="B"/>') + style('B', 'heading 2'), '<h2>x</h2>'],
    ['a chain of ten steps', Array.from({ length: 10 }, (_, i) => style(i ? `S${i}` : 'S', `s${i}`, `<w:basedOn w:val="S${i + 1}"/>`)).join('')
      + style('S10', 'heading 3'), '<h3>x</h3>'],
    ['a chain of eleven steps', Array.from({ length: 11 }, (_, i) => style(i ? `S${i}` : 'S', `s${i}`, `<w:basedOn w:val="S${i + 1}"/>`)).join('')
      + style('S11', 'heading 3'), '<p>x</p>'],
    ['a loop of based-on styles', style('S', 'a', '<w:basedOn w:val="T"/>') + style('T', 'b', '<w:basedOn w:val="S"/>'), '<p>x</p>'],
    ['names and ids without prefix', '<w:style type="paragraph" styleId="S"><w:name val="Quote"/></w:style>', '<blockquote>x</blockquote>'],
  ])('reads the kind of %s', async (_, styles, expected) => {
    expect(await kindOf(styles)).toBe(expected);
  });

  it('reads a style without an id under the empty id', async () => {
    expect(await kindOf('<w:style w:type="paragraph"><w:name w:val="Title"/></w:style>', '')).toBe('<p class="title">x</p>');
  });

  const defaults = (rPr: string) => `<w:docDefaults><w:rPrDefault><w:rPr>${rPr}</w:rPr></w:rPrDefault></w:docDefaults>`;
  const normal = (rPr: string, isDefault = 'w:default="1"') =>
    `<w:style w:type="paragraph" ${isDefault} w:styleId="Normal"><w:name w:val="Normal"/><w:rPr>${rPr}</w:rPr></w:style>`;

  it.each([
    ['Cambria 12 pt in the default style', normal('<w:rFonts w:ascii="Cambria"/><w:sz w:val="24"/>'), "font-family: 'Cambria'; font-size: 12pt"],
    ['Calibri 11 pt', normal('<w:rFonts w:ascii="CALIBRI"/><w:sz w:val="22"/>'), ''],
    ['the run defaults', defaults('<w:rFonts w:hAnsi="Georgia"/><w:sz w:val="21"/>'), "font-family: 'Georgia'; font-size: 10.5pt"],
    ['the default style before the run defaults', defaults('<w:rFonts w:ascii="Arial"/><w:sz w:val="30"/>') + normal('<w:rFonts w:ascii="Times"/>'),
      "font-family: 'Times'; font-size: 15pt"],
    ['a style that is not the default', defaults('<w:sz w:val="20"/>') + normal('<w:sz w:val="40"/>', ''), 'font-size: 10pt'],
    ['the default given as "true"', normal('<w:sz w:val="40"/>', 'w:default="true"'), 'font-size: 20pt'],
    ['a font name that could end the declaration', normal('<w:rFonts w:ascii="A;b"/>'), ''],
    ['a font name with a quote', normal('<w:rFonts w:ascii="O\'Neil"/>'), ''],
    ['theme fonts only', normal('<w:rFonts w:asciiTheme="minorHAnsi"/>'), ''],
    ['a size that is not a number', normal('<w:sz w:val="big"/>'), ''],
  ])('gives %s as the base CSS of ordinary paragraphs', async (_, styles, css) => {
    const styleAttr = css ? ` style="${css}"` : '';
    expect(await htmlOf(P, { styles })).toBe(`<p${styleAttr}>x</p>`);
  });

  it('gives the base CSS to quotes and list items, not to headings, title, subtitle and code', async () => {
    const styles = normal('<w:rFonts w:ascii="Cambria"/>') + style('Q', 'Quote') + style('H', 'heading 1') + style('T', 'Title')
      + style('U', 'Subtitle') + style('C', 'Code');
    const body = ['Q', 'H', 'T', 'U', 'C'].map(styled).join('')
      + '<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr><w:r><w:t>x</w:t></w:r></w:p>';
    expect(await htmlOf(body, { styles })).toBe("<blockquote style=\"font-family: 'Cambria'\">x</blockquote><h1>x</h1>"
      + '<p class="title">x</p><p class="subtitle">x</p><pre>x</pre>'
      + "<ul><li style=\"font-family: 'Cambria'\">x</li></ul>");
  });
});
