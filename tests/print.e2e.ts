// Printing, the format painter and the table of contents. The print is made the way
// the print dialog makes it (the print style sheet and the page rule), saved as a PDF
// by the browser and read back with poppler: page size, text inside the margins, a
// page per page break, and the header and footer with page numbers.
import { expect, test, type Page } from '@playwright/test';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PRINT_CASES, PRINT_HEADER_FOOTER, printFaults, readPdf, sectionsFixture } from '../test-support/pdf.mjs';
import { loadDoc, readDoc, shareEditorPage } from './editor-page';

let page: Page;
shareEditorPage((p) => { page = p; });

const SECTIONS = 12;
const FIXTURE = sectionsFixture(SECTIONS);

/** Prints the document as the print command lays it out, to a PDF; its pages' size, text and words. */
async function printToPdf(setup: Record<string, unknown>) {
  await page.evaluate(([html, changes]) => {
    const app = window.wendra;
    app.ed.setHtml(html);
    app.ed.setPage({ ...app.ed.page, ...changes });
    window.print = () => {};
    app.print();
  }, [FIXTURE, setup] as const);
  const folder = mkdtempSync(join(tmpdir(), 'wendra-print-'));
  try {
    const file = join(folder, 'print.pdf');
    writeFileSync(file, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
    return readPdf(file);
  } finally {
    rmSync(folder, { recursive: true, force: true });
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
  }
}

test.describe('print', () => {
  for (const [name, setup, size, margin] of PRINT_CASES) {
    test(`${name}: the page size, text inside the margins, a page per page break, header and footer with page numbers`, async () => {
      const pdf = await printToPdf({ ...setup, ...PRINT_HEADER_FOOTER });
      expect(printFaults(pdf, SECTIONS, size, margin)).toEqual([]);
    });
  }

  test('nothing but the document prints, and after printing the print area is empty and the title back', async () => {
    await page.evaluate(() => {
      window.wendra.ed.setHtml('<p>only this</p>');
      window.print = () => {};
      window.wendra.print();
    });
    expect(await page.evaluate(() => document.title)).toBe(await page.evaluate(() => window.wendra.doc.name));
    await page.emulateMedia({ media: 'print' });
    expect(await page.evaluate(() => [getComputedStyle(document.getElementById('app') as HTMLElement).display,
      getComputedStyle(document.getElementById('print-area') as HTMLElement).display])).toEqual(['none', 'block']);
    await page.emulateMedia({ media: 'screen' });
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    expect(await page.evaluate(() => [document.getElementById('print-area')?.childNodes.length, document.title]))
      .toEqual([0, await page.evaluate(() => document.getElementById('doc-title')?.textContent)]);
  });
});

test.describe('format painter', () => {
  const PAINTER = '#ribbon [title="Format Painter: copy the formatting here, then select text to apply it"]';

  /** Drags the mouse across the text of the last paragraph, as a user selects it. */
  async function dragOverLast() {
    const box = await page.evaluate(() => {
      const p = window.wendra.ed.root.lastElementChild as HTMLElement;
      const r = document.createRange();
      r.selectNodeContents(p);
      const b = r.getBoundingClientRect();
      return { x0: b.left + 1, x1: b.right - 1, y: b.top + b.height / 2 };
    });
    await page.mouse.move(box.x0, box.y);
    await page.mouse.down();
    await page.mouse.move(box.x1, box.y, { steps: 5 });
    await page.mouse.up();
  }

  test('carries bold, italic, colour, font and size to the text dragged over, once', async () => {
    await loadDoc(page, '<p><span style="color: rgb(192, 0, 0); font-family: Georgia; font-size: 16pt;"><b><i>so|urce</i></b></span></p><p>target</p>');
    await page.locator(PAINTER).click();
    await expect(page.locator(PAINTER)).toHaveClass(/\bon\b/);
    await expect(page.locator('#doc')).toHaveClass(/painting/);
    await dragOverLast();
    await expect(page.locator(PAINTER)).not.toHaveClass(/\bon\b/);
    const style = await page.evaluate(() => {
      const text = window.wendra.ed.root.lastElementChild?.querySelector('*:not(:has(*))') ?? window.wendra.ed.root.lastElementChild;
      const s = getComputedStyle(text as Element);
      return [s.fontWeight, s.fontStyle, s.color, s.fontFamily, s.fontSize];
    });
    expect(style).toEqual(['700', 'italic', 'rgb(192, 0, 0)', 'Georgia', '21.3333px']);
    await expect(page.locator('#doc')).not.toHaveClass(/painting/);
  });

  test('a plain click disarms it without a change; Escape disarms it too', async () => {
    await loadDoc(page, '<p><b>so|urce</b></p><p>target</p>');
    const before = await page.evaluate(() => window.wendra.ed.getHtml());
    await page.locator(PAINTER).click();
    const r = await page.locator('#doc p').last().boundingBox();
    await page.mouse.click((r?.x ?? 0) + 5, (r?.y ?? 0) + 5);
    await expect(page.locator(PAINTER)).not.toHaveClass(/\bon\b/);
    expect(await page.evaluate(() => window.wendra.ed.getHtml())).toBe(before);
    await page.locator(PAINTER).click();
    await page.keyboard.press('Escape');
    await expect(page.locator('#doc')).not.toHaveClass(/painting/);
    await page.locator(PAINTER).click();
    await page.locator(PAINTER).click();
    await expect(page.locator('#doc')).not.toHaveClass(/painting/);
  });
});

test.describe('table of contents', () => {
  const CONTENTS = '#ribbon [title="Table of Contents: lists the headings with their page numbers"]';
  const insertContents = async () => {
    await page.locator('#tabs [role="tab"]', { hasText: 'Insert' }).click();
    await page.locator(CONTENTS).click();
  };

  test('without headings of levels 1 to 3 it says so and changes nothing', async () => {
    await loadDoc(page, '<p class="title">T</p><h4>Only a fourth level</h4><p>|</p>');
    await page.evaluate(() => document.getElementById('toast')?.classList.remove('show'));
    await insertContents();
    await expect(page.locator('#toast.show')).toHaveText('Add some headings first (Home > Styles > Heading 1, 2 or 3).');
    expect(await page.evaluate(() => window.wendra.ed.canUndo())).toBe(false);
  });

  test('lists every heading with its page after the document grew by a page, and one undo takes it away', async () => {
    await loadDoc(page, '<p>|</p><h1>One &amp; only</h1><p>x</p><h2>Two</h2><hr class="pb"><h1>Three</h1>');
    const before = await readDoc(page);
    await page.evaluate(() => window.wendra.ed.insertPageBreak());
    const grown = await page.evaluate(() => window.wendra.ed.getHtml());
    await insertContents();
    const html = await page.evaluate(() => window.wendra.ed.getHtml());
    expect(html).toContain('<h2>Contents</h2><p><b>One &amp; only</b> · 2</p><p style="margin-left: 24px">Two · 2</p><p><b>Three</b> · 3</p><p><br></p>');
    await page.evaluate(() => window.wendra.ed.undo());
    expect(await page.evaluate(() => window.wendra.ed.getHtml())).toBe(grown);
    await page.evaluate(() => window.wendra.ed.undo());
    expect(await readDoc(page)).toBe(before);
  });
});
