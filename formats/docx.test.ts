import { afterEach, describe, expect, it, vi } from 'vitest';
import { W, packageOf, pageWith, parseXml, rootOf } from './docx.testkit';
import { writeDocx } from './docx';

const DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>';
const OOXML = 'http://schemas.openxmlformats.org';
const R = `${OOXML}/officeDocument/2006/relationships`;
const PKG_R = `${OOXML}/package/2006/relationships`;
const WML = 'application/vnd.openxmlformats-officedocument.wordprocessingml';
const BASE_PARTS = ['[Content_Types].xml', '_rels/.rels', 'docProps/core.xml', 'docProps/app.xml', 'word/document.xml',
  'word/styles.xml', 'word/numbering.xml', 'word/settings.xml', 'word/_rels/document.xml.rels'];

const png = (w: number, h: number) => Object.assign(document.createElement('canvas'), { width: w, height: h }).toDataURL('image/png');
const jpeg = (w: number, h: number) => Object.assign(document.createElement('canvas'), { width: w, height: h }).toDataURL('image/jpeg');
const bytesOf = (dataUrl: string) => Uint8Array.from(atob(dataUrl.split(',')[1]), (c) => c.charCodeAt(0));

const field = (name: string) => '<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
  + `<w:r><w:instrText xml:space="preserve"> ${name} </w:instrText></w:r>`
  + '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>';
const T = (text: string) => `<w:r><w:t xml:space="preserve">${text}</w:t></w:r>`;

afterEach(() => {
  vi.useRealTimers();
});

describe('writeDocx: the package', () => {
  it('stores the parts in order, headers first and pictures last', () => {
    const html = `<p><img src="${png(2, 2)}"><img src="${jpeg(2, 2)}"></p>`;
    expect(packageOf('<p>x</p>').names).toEqual(BASE_PARTS);
    expect(packageOf(html, pageWith({ header: 'h', footer: 'f' })).names)
      .toEqual(['word/header1.xml', 'word/footer1.xml', ...BASE_PARTS, 'word/media/image1.png', 'word/media/image2.jpeg']);
  });

  it('compresses every entry with DEFLATE, without extra fields or comments, dated the time of writing', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    const now = new Date(2024, 4, 1, 9, 30, 17);
    vi.setSystemTime(now);
    const bytes = writeDocx(rootOf(`<p><img src="${png(30, 30)}"></p>`), pageWith({ footer: 'f' }));
    const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const end = bytes.length - 22;
    expect(v.getUint32(end, true)).toBe(0x06054b50);
    expect(v.getUint16(end + 20, true)).toBe(0);
    const dosTime = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
    const dosDate = ((now.getFullYear() - 1980) << 9) | ((now.getMonth() + 1) << 5) | now.getDate();
    let at = v.getUint32(end + 16, true);
    const seen: string[] = [];
    for (let i = 0; i < v.getUint16(end + 10, true); i++) {
      expect(v.getUint32(at, true)).toBe(0x02014b50);
      const nameLength = v.getUint16(at + 28, true);
      const local = v.getUint32(at + 42, true);
      seen.push(new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength)));
      expect([v.getUint16(at + 10, true), v.getUint16(at + 30, true), v.getUint16(at + 32, true)]).toEqual([8, 0, 0]);
      expect([v.getUint16(at + 12, true), v.getUint16(at + 14, true)]).toEqual([dosTime, dosDate]);
      expect(v.getUint32(local, true)).toBe(0x04034b50);
      expect([v.getUint16(local + 8, true), v.getUint16(local + 28, true)]).toEqual([8, 0]);
      at += 46 + nameLength;
    }
    expect(seen).toEqual(['word/footer1.xml', ...BASE_PARTS, 'word/media/image1.png']);
  });

  it('stores the pictures as decoded from their data', () => {
    const a = png(3, 2);
    const b = jpeg(2, 3);
    const pkg = packageOf(`<p><img src="${a}"></p><ul><li><img src="${b}"></li></ul>`);
    expect(pkg.entry('word/media/image1.png')).toEqual(bytesOf(a));
    expect(pkg.entry('word/media/image2.jpeg')).toEqual(bytesOf(b));
  });

  it('gives every part the XML declaration and no line breaks', () => {
    const pkg = packageOf('<p>a</p><ol><li>b</li></ol>', pageWith({ header: 'h', footer: 'f' }));
    for (const name of pkg.names) {
      const text = pkg.text(name);
      expect(text.startsWith(`${DECLARATION}<`), name).toBe(true);
      expect(text, name).not.toMatch(/[\r\n]/);
      parseXml(text);
    }
  });
});

describe('writeDocx: content types', () => {
  const types = (defaults: string, overrides: string) => `${DECLARATION}<Types xmlns="${OOXML}/package/2006/content-types">`
    + '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    + `<Default Extension="xml" ContentType="application/xml"/>${defaults}`
    + `<Override PartName="/word/document.xml" ContentType="${WML}.document.main+xml"/>`
    + `<Override PartName="/word/styles.xml" ContentType="${WML}.styles+xml"/>`
    + `<Override PartName="/word/numbering.xml" ContentType="${WML}.numbering+xml"/>`
    + `<Override PartName="/word/settings.xml" ContentType="${WML}.settings+xml"/>${overrides}`
    + '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
    + '<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>'
    + '</Types>';

  it('has only the defaults for rels and xml without pictures', () => {
    expect(packageOf('<p>x</p>').text('[Content_Types].xml')).toBe(types('', ''));
  });

  it('adds png and then jpeg once each, and the header and footer overrides', () => {
    const html = `<p><img src="${png(2, 2)}"><img src="${jpeg(2, 2)}"></p><p><img src="${jpeg(3, 3)}"></p>`;
    expect(packageOf(html, pageWith({ header: 'h', footer: 'f' })).text('[Content_Types].xml')).toBe(types(
      '<Default Extension="png" ContentType="image/png"/><Default Extension="jpeg" ContentType="image/jpeg"/>',
      `<Override PartName="/word/header1.xml" ContentType="${WML}.header+xml"/><Override PartName="/word/footer1.xml" ContentType="${WML}.footer+xml"/>`,
    ));
  });
});

describe('writeDocx: relationships', () => {
  const rel = (id: string, type: string, target: string, external = false) =>
    `<Relationship Id="${id}" Type="${type}" Target="${target}"${external ? ' TargetMode="External"' : ''}/>`;
  const rels = (content: string) => `${DECLARATION}<Relationships xmlns="${PKG_R}">${content}</Relationships>`;
  const FIXED = rel('rId1', `${R}/styles`, 'styles.xml') + rel('rId2', `${R}/numbering`, 'numbering.xml') + rel('rId3', `${R}/settings`, 'settings.xml');

  it('relates the package to the document and its properties', () => {
    expect(packageOf('').text('_rels/.rels')).toBe(rels(rel('rId1', `${R}/officeDocument`, 'word/document.xml')
      + rel('rId2', `${PKG_R}/metadata/core-properties`, 'docProps/core.xml') + rel('rId3', `${R}/extended-properties`, 'docProps/app.xml')));
  });

  it('relates the document to its fixed parts only when it has nothing else', () => {
    const pkg = packageOf('<p>x</p>');
    expect(pkg.text('word/_rels/document.xml.rels')).toBe(rels(FIXED));
    expect(pkg.names).not.toContain('word/header1.xml');
    expect(pkg.names).not.toContain('word/footer1.xml');
    expect(pkg.text('word/document.xml')).not.toMatch(/headerReference|footerReference/);
  });

  it('numbers a picture and a link from rId10 in order, then the footer', () => {
    const html = `<p><a href="https://x.example/?a=1&amp;b=2">l</a></p><p><img src="${png(2, 2)}"></p>`;
    expect(packageOf(html, pageWith({ pageNumbers: 'bottom-center' })).text('word/_rels/document.xml.rels')).toBe(rels(FIXED
      + rel('rId10', `${R}/hyperlink`, 'https://x.example/?a=1&amp;b=2', true) + rel('rId11', `${R}/image`, 'media/image1.png')
      + rel('rId6', `${R}/footer`, 'footer1.xml')));
  });
});

describe('writeDocx: headers, footers and section properties', () => {
  const part = (kind: string, align: string, runs: string) =>
    `${DECLARATION}<w:${kind} xmlns:w="${W}" xmlns:r="${R}"><w:p><w:pPr><w:jc w:val="${align}"/></w:pPr>${runs}</w:p></w:${kind}>`;
  const sectPr = (refs: string, pgSz: string, pgMar: string) =>
    `${refs}<w:pgSz ${pgSz}/><w:pgMar ${pgMar} w:header="708" w:footer="708" w:gutter="0"/></w:sectPr></w:body></w:document>`;

  it('writes an A4 portrait page with the default margins', () => {
    expect(packageOf('').text('word/document.xml')).toBe(`${DECLARATION}<w:document xmlns:w="${W}" xmlns:r="${R}" `
      + `xmlns:wp="${OOXML}/drawingml/2006/wordprocessingDrawing" xmlns:a="${OOXML}/drawingml/2006/main" xmlns:pic="${OOXML}/drawingml/2006/picture">`
      + `<w:body><w:p/><w:sectPr>${sectPr('', 'w:w="11906" w:h="16838"', 'w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"')}`);
  });

  it('writes a Letter landscape page with its own margins, turned', () => {
    const page = pageWith({ size: 'Letter', width: 816, height: 1056, landscape: true, mt: 48, mr: 72.5, mb: 100.1, ml: 37.8 });
    expect(packageOf('<p>x</p>', page).text('word/document.xml')).toContain(`${T('x')}</w:p><w:sectPr>`
      + sectPr('', 'w:w="15840" w:h="12240" w:orient="landscape"', 'w:top="720" w:right="1088" w:bottom="1502" w:left="567"'));
  });

  it('puts a header beside the page number at the top right into a centred header part', () => {
    const pkg = packageOf('', pageWith({ header: 'Notes', pageNumbers: 'top-right' }));
    expect(pkg.text('word/header1.xml')).toBe(part('hdr', 'center', T('Notes    ') + field('PAGE')));
    expect(pkg.names).not.toContain('word/footer1.xml');
    expect(pkg.text('word/document.xml')).toContain(`<w:sectPr>${sectPr('<w:headerReference w:type="default" r:id="rId5"/>', 'w:w="11906" w:h="16838"',
      'w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"')}`);
  });

  it('writes page numbers at the bottom centre as a footer of the page field alone', () => {
    const pkg = packageOf('', pageWith({ pageNumbers: 'bottom-center' }));
    expect(pkg.text('word/footer1.xml')).toBe(part('ftr', 'center', field('PAGE')));
    expect(pkg.names).not.toContain('word/header1.xml');
    expect(pkg.text('word/document.xml')).toContain('<w:sectPr><w:footerReference w:type="default" r:id="rId6"/><w:pgSz');
  });

  it.each<[string, Partial<Parameters<typeof pageWith>[0]>, string, string]>([
    ['a page number alone at the bottom right goes right', { pageNumbers: 'bottom-right' }, 'right', field('PAGE')],
    ['a footer that places the number itself stays as it is, centred', { footer: 'Page {page} of {pages}', pageNumbers: 'bottom-right' }, 'center',
      T('Page ') + field('PAGE') + T(' of ') + field('NUMPAGES')],
    ['a tab and a line break in a footer', { footer: 'a\tb\r\nc' }, 'center', `${T('a')}<w:r><w:tab/></w:r>${T('b')}<w:r><w:br/></w:r>${T('c')}`],
  ])('%s', (_name, over, align, runs) => {
    expect(packageOf('', pageWith(over)).text('word/footer1.xml')).toBe(part('ftr', align, runs));
  });

  it('writes both references, header first', () => {
    expect(packageOf('', pageWith({ header: 'h', footer: 'f' })).text('word/document.xml'))
      .toContain('<w:sectPr><w:headerReference w:type="default" r:id="rId5"/><w:footerReference w:type="default" r:id="rId6"/><w:pgSz');
  });
});

describe('writeDocx: fixed parts', () => {
  it('writes the core properties at the moment of writing, to the second', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(Date.UTC(2024, 4, 1, 9, 30, 0, 456)));
    expect(packageOf('').text('docProps/core.xml')).toBe(`${DECLARATION}<cp:coreProperties xmlns:cp="${OOXML}/package/2006/metadata/core-properties" `
      + 'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
      + '<dc:creator>Wendra</dc:creator><dcterms:created xsi:type="dcterms:W3CDTF">2024-05-01T09:30:00Z</dcterms:created>'
      + '<dcterms:modified xsi:type="dcterms:W3CDTF">2024-05-01T09:30:00Z</dcterms:modified></cp:coreProperties>');
  });

  it('saves even when the clock stands before 1980', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(Date.UTC(1970, 0, 1, 0, 0, 5)));
    expect(packageOf('').text('docProps/core.xml')).toContain('>1970-01-01T00:00:05Z<');
  });

  it('writes the extended properties', () => {
    expect(packageOf('').text('docProps/app.xml'))
      .toBe(`${DECLARATION}<Properties xmlns="${OOXML}/officeDocument/2006/extended-properties"><Application>Wendra</Application></Properties>`);
  });

  it('writes the settings', () => {
    expect(packageOf('').text('word/settings.xml')).toBe(`${DECLARATION}<w:settings xmlns:w="${W}"><w:defaultTabStop w:val="720"/>`
      + '<w:compat><w:compatSetting w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word" w:val="15"/></w:compat></w:settings>');
  });

  it('writes the styles', () => {
    const style = (id: string, name: string, pPr: string, rPr: string) => `<w:style w:type="paragraph" w:styleId="${id}"><w:name w:val="${name}"/>`
      + `<w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/><w:pPr>${pPr}</w:pPr>${rPr ? `<w:rPr>${rPr}</w:rPr>` : '<w:rPr/>'}</w:style>`;
    const fonts = (f: string) => `<w:rFonts w:ascii="${f}" w:hAnsi="${f}" w:cs="${f}"/>`;
    expect(packageOf('').text('word/styles.xml')).toBe(`${DECLARATION}<w:styles xmlns:w="${W}"><w:docDefaults>`
      + `<w:rPrDefault><w:rPr>${fonts('Calibri')}<w:sz w:val="22"/><w:szCs w:val="22"/><w:lang w:val="en-US"/></w:rPr></w:rPrDefault>`
      + '<w:pPrDefault><w:pPr><w:spacing w:after="120" w:line="276" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults>'
      + '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/></w:style>'
      + style('Title', 'Title', '<w:spacing w:after="80"/>', `${fonts('Calibri Light')}<w:color w:val="1F2A44"/><w:sz w:val="56"/><w:szCs w:val="56"/>`)
      + style('Subtitle', 'Subtitle', '<w:spacing w:after="200"/>', '<w:color w:val="5A6378"/><w:sz w:val="30"/><w:szCs w:val="30"/>')
      + style('Heading1', 'heading 1', '<w:keepNext/><w:spacing w:before="320" w:after="120"/><w:outlineLvl w:val="0"/>',
        `${fonts('Calibri Light')}<w:color w:val="1F3D7A"/><w:sz w:val="40"/><w:szCs w:val="40"/>`)
      + style('Heading2', 'heading 2', '<w:keepNext/><w:spacing w:before="240" w:after="100"/><w:outlineLvl w:val="1"/>',
        `${fonts('Calibri Light')}<w:color w:val="2B5FB4"/><w:sz w:val="32"/><w:szCs w:val="32"/>`)
      + style('Heading3', 'heading 3', '<w:keepNext/><w:spacing w:before="200" w:after="80"/><w:outlineLvl w:val="2"/>',
        '<w:b/><w:color w:val="2B4A80"/><w:sz w:val="26"/><w:szCs w:val="26"/>')
      + style('Heading4', 'heading 4', '<w:keepNext/><w:spacing w:before="160" w:after="60"/><w:outlineLvl w:val="3"/>',
        '<w:b/><w:i/><w:color w:val="2B4A80"/><w:sz w:val="22"/><w:szCs w:val="22"/>')
      + style('Quote', 'Quote', '<w:spacing w:before="120" w:after="120"/><w:ind w:left="720" w:right="720"/>', '<w:i/><w:color w:val="555555"/>')
      + style('Code', 'Code', '<w:shd w:val="clear" w:color="auto" w:fill="F3F4F6"/><w:spacing w:after="0" w:line="240" w:lineRule="auto"/>',
        `${fonts('Consolas')}<w:sz w:val="20"/><w:szCs w:val="20"/>`)
      + style('ListParagraph', 'List Paragraph', '<w:spacing w:after="40"/><w:contextualSpacing/>', '')
      + '<w:style w:type="character" w:styleId="Hyperlink"><w:name w:val="Hyperlink"/><w:rPr><w:color w:val="0563C1"/><w:u w:val="single"/></w:rPr></w:style>'
      + '<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/><w:tblPr><w:tblInd w:w="0" w:type="dxa"/>'
      + '<w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar>'
      + '</w:tblPr></w:style></w:styles>');
  });

  it('writes an empty, well-formed numbering part for a document without lists', () => {
    const text = packageOf('<p>x</p>').text('word/numbering.xml');
    expect(parseXml(text).documentElement.childElementCount).toBe(0);
  });
});

describe('writeDocx: hostile content', () => {
  // Characters XML cannot hold, markup-like text, and surrogates without their pair.
  const HOSTILE = 'a\u0000b\u0001c\u0008d\u000be\u000cf\u001fg]]>h<i>&amp;"q\'\ud800j\udc00k\ud83d\ude00l\ufffem\uffff';
  const KEPT = 'abcdefg]]>h<i>&amp;"q\'jk\ud83d\ude00lm';

  function hostileRoot(): HTMLElement {
    const root = rootOf('<p></p><h1></h1><ul><li></li></ul><table><tr><td></td></tr></table><pre></pre>'
      + `<p><span style="font-family: x"><a href="https://x.example/">l</a></span><img src="${png(2, 2)}"></p>`);
    for (const el of root.querySelectorAll('p:first-child, h1, li, td, pre')) el.textContent = HOSTILE;
    root.querySelector('span')!.setAttribute('style', `font-family: "${HOSTILE}"`);
    root.querySelector('a')!.setAttribute('href', `https://x.example/${HOSTILE}`);
    root.querySelector('img')!.setAttribute('alt', HOSTILE);
    return root;
  }

  it('writes well-formed parts that keep everything XML can hold', () => {
    const pkg = packageOf(hostileRoot(), pageWith({ header: HOSTILE, footer: `${HOSTILE}{page}` }));
    const parts = new Map(pkg.names.filter((n) => !n.startsWith('word/media/')).map((n) => [n, parseXml(pkg.text(n))]));
    const texts = (part: string) => [...parts.get(part)!.getElementsByTagNameNS(W, 'p')]
      .map((p) => [...p.getElementsByTagNameNS(W, 't')].map((t) => t.textContent).join(''));
    const attribute = (part: string, tag: string, name: string) => parts.get(part)!.getElementsByTagName(tag)[0].getAttribute(name);
    expect(texts('word/document.xml')).toEqual([KEPT, KEPT, KEPT, KEPT, KEPT, 'l']);
    expect(texts('word/header1.xml')).toEqual([KEPT]);
    expect(texts('word/footer1.xml')).toEqual([`${KEPT}1`]);
    expect(attribute('word/document.xml', 'w:rFonts', 'w:ascii')).toBe(KEPT.replace(/["']/g, ''));
    expect(attribute('word/document.xml', 'wp:docPr', 'descr')).toBe(KEPT);
    const link = [...parts.get('word/_rels/document.xml.rels')!.getElementsByTagName('Relationship')].find((r) => r.getAttribute('TargetMode'));
    expect(link?.getAttribute('Target')).toBe(`https://x.example/${KEPT}`);
  });
});
