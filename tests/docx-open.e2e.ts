// Opening Word documents as a user does, through the file chooser: small documents
// written by LibreOffice, pandoc and python-docx (tests/fixtures/docx, remade by its
// make.sh), and broken or hostile packages, which leave the open document as it was.
import { expect, test, type Page } from '@playwright/test';
import { zipSync } from 'fflate';
import { readFileSync } from 'node:fs';
import type { PageSetup } from '../model/page';
import { freshPageForFiles, openFile } from './editor-page';

const fixture = (name: string) => readFileSync(new URL(`fixtures/docx/${name}`, import.meta.url));

freshPageForFiles();

/** The texts of the elements a selector finds in the document, in order. */
const textsOf = (page: Page, selector: string) =>
  page.evaluate((s) => Array.from(window.wendra.ed.root.querySelectorAll(s), (e) => e.textContent), selector);

/** What a document holds: selectors with the texts they find, and the page setup. */
interface Expected {
  texts: [selector: string, texts: string[]][];
  page: Partial<PageSetup>;
  pictures: number;
}

const A4 = { size: 'A4', landscape: false } as const;

const CORPUS: Record<string, Expected> = {
  'libreoffice.docx': {
    texts: [
      ['h1', ['LibreOffice document']], ['h2', ['Lists']], ['b', ['bold']], ['i', ['red italic']],
      ['a[href="https://example.net/"]', ['a link']],
      [':scope > ul > li > ul > li', ['inner bullet']],
      [':scope > ol', ['number onenumber two', 'number one again']],
      ['td[colspan="2"]', ['Spans two']], ['td[rowspan="2"][style*="rgb(255, 255, 0)"]', ['Tall shaded']],
      ['tr', ['H1H2H3', 'Spans twoTall shaded', 'AB']],
      ['hr.pb + p', ['After the page break']],
    ],
    page: { ...A4, ml: 3 * 96 / 2.54, mr: 2.5 * 96 / 2.54, header: 'LibreOffice header page {page}', footer: 'LibreOffice footer' },
    pictures: 1,
  },
  'pandoc.docx': {
    texts: [
      ['h1', ['Pandoc document']], ['b', ['strong']], ['i', ['emphasis']], ['s', ['struck']],
      ['a[href="https://example.org/page"]', ['a link']],
      [':scope > ul > li > ul > li > ul > li', ['deeper bullet']],
      [':scope > ol[start="3"] > li', ['numbered from three', 'numbered fourlettered under four']],
      ['ol[style*="lower-alpha"] > li', ['lettered under four']],
      [':scope > ol:not([start]) > li', ['restarted one']],
      ['tr', ['ItemCount', 'Apples3', 'Pears5']],
      ['hr.pb + p', ['Text after the page break.']],
    ],
    page: { ...A4, mt: 96, ml: 96 },
    pictures: 1,
  },
  'python-docx.docx': {
    texts: [
      ['h1', ['Report title']], ['h2', ['Lists', 'Table']], ['b', ['bold']], ['i', ['italic']],
      [':scope > ul > li', ['first bullet', 'nested bullet']], [':scope > ol > li', ['first number', 'second number']],
      ['td[colspan="2"]', ['East and West']], ['td[style*="rgb(219, 229, 241)"]', ['80']],
      ['a[href="https://example.com/"]', ['example']],
      ['hr.pb + p', ['After the page break']],
    ],
    page: { size: 'Letter', landscape: true, width: 816, height: 1056, mt: 72, mb: 72, ml: 144, mr: 144, header: 'Fixture header', footer: 'Fixture footer' },
    pictures: 1,
  },
};

test.describe('documents written by other programs', () => {
  for (const [name, want] of Object.entries(CORPUS)) {
    test(name, async ({ page }) => {
      await openFile(page, name, fixture(name));
      await expect(page.locator('#doc-title')).toHaveText(`${name.replace(/\.docx$/, '')} - Wendra`);
      for (const [selector, texts] of want.texts) expect(await textsOf(page, selector), selector).toEqual(texts);
      const setup = await page.evaluate(() => window.wendra.ed.page);
      for (const [field, value] of Object.entries(want.page)) {
        if (typeof value === 'number') expect(setup[field as keyof PageSetup] as number, field).toBeCloseTo(value, 0);
        else expect(setup[field as keyof PageSetup], field).toBe(value);
      }
      expect(await page.locator('#doc img[src^="data:image/"]').count()).toBe(want.pictures);
      expect(await page.evaluate(() => window.wendra.doc)).toMatchObject({ format: 'docx', dirty: false });
      // Opening it is no change: nothing to undo.
      expect(await page.evaluate(() => window.wendra.ed.canUndo())).toBe(false);
    });
  }
});

const W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';
const utf8 = (s: string) => new TextEncoder().encode(s);
const CONTENT_TYPES = '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
  + '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
  + '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>';
const PACKAGE_RELS = '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  + '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>';

/** A package of the two fixed parts and the given main part (none when null). */
const packageWith = (document: string | Uint8Array | null) => zipSync({
  '[Content_Types].xml': utf8(CONTENT_TYPES),
  '_rels/.rels': utf8(PACKAGE_RELS),
  ...(document === null ? {} : { 'word/document.xml': typeof document === 'string' ? utf8(document) : document }),
}, { level: 9 });

const documentXml = (doctype: string, text: string) =>
  `<?xml version="1.0" encoding="UTF-8"?>${doctype}<w:document xmlns:w="${W}"><w:body><w:p><w:r><w:t>${text}</w:t></w:r></w:p></w:body></w:document>`;

/** Rewrites the sizes the archive declares for an entry, in its local header and in the central directory. */
function lieAboutSize(zip: Uint8Array, entry: string, size: number): Uint8Array {
  const out = zip.slice();
  const view = new DataView(out.buffer);
  const name = utf8(entry);
  const named = (at: number) => name.every((b, i) => out[at + i] === b);
  for (let i = 0; i + 46 < out.length; i++) {
    const sig = view.getUint32(i, true);
    if (sig === 0x04034b50 && view.getUint16(i + 26, true) === name.length && named(i + 30)) view.setUint32(i + 22, size, true);
    if (sig === 0x02014b50 && view.getUint16(i + 28, true) === name.length && named(i + 46)) view.setUint32(i + 24, size, true);
  }
  return out;
}

const LAUGHS = `<!DOCTYPE lolz [<!ENTITY lol "lol">${Array.from({ length: 9 }, (_, i) =>
  `<!ENTITY lol${i + 1} "${`&lol${i || ''};`.repeat(10)}">`).join('')}]>`;

const NOT_VALID = 'This file is not a valid Word document (.docx).';

test.describe('broken and hostile packages are refused and change nothing', () => {
  const whole = fixture('pandoc.docx');
  const CASES: [name: string, bytes: () => Uint8Array][] = [
    ['a truncated archive', () => whole.subarray(0, whole.length >> 1)],
    ['a package without its main part', () => packageWith(null)],
    ['a picture renamed', () => fixture('picture.png')],
    // Unclosed elements are forgiven; a "<" that starts no name is not.
    ['malformed XML', () => packageWith(`<w:document xmlns:w="${W}"><w:body><w:p>< 1 < 2</w:p></w:body></w:document>`)],
    ['a zip bomb whose declared sizes lie', () => lieAboutSize(packageWith(new Uint8Array(64 << 20)), 'word/document.xml', 200)],
    ['an entity-expansion bomb', () => packageWith(documentXml(LAUGHS, '&lol9;'))],
    ['an external entity', () => packageWith(documentXml('<!DOCTYPE d [<!ENTITY x SYSTEM "file:///etc/passwd">]>', '&x;'))],
  ];
  for (const [what, bytes] of CASES) {
    test(what, async ({ page }) => {
      await page.keyboard.type('mine');
      await page.evaluate(() => { window.wendra.doc.dirty = false; window.wendra.updateTitle(); });
      await openFile(page, 'hostile.docx', bytes());
      const box = page.locator('.dlg');
      await expect(box).toContainText(`Could not open \u201chostile.docx\u201d.\n\n${NOT_VALID}`);
      await box.getByRole('button', { name: 'OK' }).click();
      expect(await page.evaluate(() => window.wendra.ed.getHtml())).toBe('<p>mine</p>');
      await expect(page.locator('#doc-title')).toHaveText('Document1 - Wendra');
    });
  }
});
