// Printing in the real program: the host's print operation, told by the automation
// session to print to a PDF file (the print dialog does not draw under Xvfb), read
// back with poppler. Once from the print command, once from a real Ctrl+P.
import { test, expect } from '@playwright/test';
import { existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PRINT_CASES, PRINT_HEADER_FOOTER, printFaults, readPdf, sectionsFixture } from '../../test-support/pdf.mjs';
import { reports, shareDesktop, waitFor } from './harness.mjs';

const SECTIONS = 12;
const folder = mkdtempSync(join(tmpdir(), 'wendra-print-'));
const pdfFile = join(folder, 'print.pdf');

let desktop;
let session;
shareDesktop((d) => { desktop = d; }, { env: { WENDRA_PRINT_TO_PDF: pdfFile } });
test.beforeAll(async () => {
  session = await desktop.launch();
  await desktop.x('xdotool', 'windowactivate', '--sync', await session.window());
});
test.afterAll(async () => {
  await session?.end();
  rmSync(folder, { recursive: true, force: true });
});

/** Waits for the print to have been written and the page to have tidied up after it. */
async function printed() {
  await waitFor(async () => existsSync(pdfFile) && statSync(pdfFile).size > 0
    && (await session.execute('return document.getElementById("print-area").childNodes.length')) === 0, 'the printed PDF', 30000);
  return readPdf(pdfFile);
}

for (const [index, [name, setup, size, margin]] of PRINT_CASES.entries()) {
  const byKey = index === 1;
  test(`${name}, ${byKey ? 'Ctrl+P' : 'the print command'}: the page size, text inside the margins, a page per page break, header and footer with page numbers`, async () => {
    rmSync(pdfFile, { force: true });
    await session.execute(`const app = window.wendra;
      app.ed.setHtml(arguments[0]);
      app.ed.setPage({ ...app.ed.page, ...arguments[1] });
      return true`, sectionsFixture(SECTIONS), { ...setup, ...PRINT_HEADER_FOOTER });
    if (byKey) await desktop.x('xdotool', 'key', 'ctrl+p');
    else await session.execute('void window.wendra.print(); return true');
    const pdf = await printed();
    expect(printFaults(pdf, SECTIONS, size, margin)).toEqual([]);
    expect(await session.execute('return document.title')).toBe(await session.execute('return document.getElementById("doc-title").textContent'));
  });
}

test('a long paragraph, a long numbered list and a long table print whole, each line once, and the window is as before', async () => {
  rmSync(pdfFile, { force: true });
  const words = Array.from({ length: 1500 }, (_, i) => `word${i}`);
  const items = Array.from({ length: 80 }, (_, i) => `<li>item ${i + 1}</li>`).join('');
  const rows = Array.from({ length: 60 }, (_, i) => `<tr><td>row ${i + 1}</td><td>cell</td></tr>`).join('');
  await session.execute(`const app = window.wendra;
    app.ed.setHtml(arguments[0]);
    app.ed.setPage({ ...app.ed.page, size: 'A4', width: 793.7, height: 1122.5, landscape: false, mt: 96, mr: 96, mb: 96, ml: 96, header: '', footer: '', pageNumbers: 'bottom-right' });
    void app.print();
    return true`, `<p>${words.join(' ')}</p><ol>${items}</ol><table><tbody>${rows}</tbody></table><p>The end</p>`);
  const pdf = await printed();
  const all = pdf.text.join('\n');
  expect(all.match(/word\d+/g)).toEqual(words);
  expect(all.match(/\d+\. item \d+/g)?.map((s) => s.replace(/\s+/g, ' '))).toEqual(Array.from({ length: 80 }, (_, i) => `${i + 1}. item ${i + 1}`));
  expect(all.match(/row \d+/g)).toEqual(Array.from({ length: 60 }, (_, i) => `row ${i + 1}`));
  expect(all).toContain('The end');
  for (let page = 1; page <= pdf.pages; page++) {
    expect(pdf.words.filter((w) => w.page === page).at(-1)?.text).toBe(String(page));
  }
  await session.screenshot(join(reports, 'print', 'after-print.png'));
  expect(await session.execute('return getComputedStyle(document.getElementById("app")).display')).not.toBe('none');
});
