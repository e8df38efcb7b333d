// Pagination inside the real program's web view (WebKitGTK): the same generated
// documents and the same check of the real rendering as in Chromium.
import { test, expect } from '@playwright/test';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { bundleForPage } from '../../tools/page-bundle.mjs';
import { Desktop, reports } from './harness.mjs';

let desktop;
let session;
test.beforeAll(async () => {
  // The checks are the TypeScript modules the Chromium tests use, bundled for the page.
  const checks = await bundleForPage(fileURLToPath(new URL('./page-checks.ts', import.meta.url)), 'wendraChecks');
  mkdirSync(reports, { recursive: true });
  desktop = await Desktop.start({ windowManager: false });
  session = await desktop.launch();
  await session.execute(`${checks}\nwindow.wendraChecks = wendraChecks;`);
});
test.afterAll(async () => {
  await session?.end();
  await desktop?.stop();
});

const load = (seed, blocks) => session.evaluate('await window.wendraChecks.loadGeneratedDocument(args[0]);', { seed, blocks });
const check = () => session.evaluate('return window.wendraChecks.checkPagination();');

test('generated documents keep every block inside its page', async () => {
  for (const seed of [1, 2, 3, 4, 5, 6, 8]) {
    await load(seed, 160);
    const report = await check();
    expect(report.problems, `seed ${seed}`).toEqual([]);
    expect(report.pushed, `seed ${seed}`).toBeGreaterThan(0);
  }
});

test('edits after the load keep every block inside its page', async () => {
  await load(2, 160);
  // Seeded edits straight on the tree, each followed by a pass that only measures
  // from the first changed block on.
  const failures = await session.evaluate(
    `const ed = window.wendra.ed;
     let a = 2;
     const r = () => (a = (Math.imul(a, 1103515245) + 12345) >>> 0) / 4294967296;
     const pick = (selector) => { const all = ed.root.querySelectorAll(selector); return all[Math.floor(r() * all.length)]; };
     const edits = [
       ['copy a block', () => pick(':scope > *').after(pick(':scope > *').cloneNode(true))],
       ['remove a block', () => pick(':scope > *').remove()],
       ['grow a paragraph', () => pick(':scope > p').append(' ' + pick(':scope > p').textContent.slice(0, 300))],
       ['shrink a paragraph', () => { const p = pick(':scope > p'); p.textContent = p.textContent.slice(0, 20) || 'x'; }],
       ['add a page break', () => pick(':scope > *').before(Object.assign(document.createElement('hr'), { className: 'pb' }))],
       ['grow a list item', () => pick('li').append(' more words in this item')],
     ];
     const out = [];
     for (let step = 0; step < 60; step++) {
       const [what, edit] = edits[Math.floor(r() * edits.length)];
       edit();
       await Promise.all(Array.from(ed.root.querySelectorAll('img'), (img) => img.decode().catch(() => undefined)));
       ed.layout();
       const report = window.wendraChecks.checkPagination();
       if (report.problems.length) out.push({ step, what, problems: report.problems });
     }
     return out;`,
  );
  expect(failures).toEqual([]);
});

test('a page setup change re-paginates at once', async () => {
  await load(9, 120);
  const changes = [
    { size: 'Letter', width: 816, height: 1056, landscape: true },
    { mt: 30, mb: 30, ml: 60, mr: 60 },
  ];
  let pages = await session.execute('return window.wendra.ed.pageCount');
  for (const change of changes) {
    // The pass runs on a zero-delay timer, so it has run before the next one fires.
    const report = await session.evaluate(
      `const ed = window.wendra.ed;
       ed.setPage({ ...ed.page, ...args[0] });
       await new Promise((r) => setTimeout(r, 0));
       return window.wendraChecks.checkPagination();`,
      change,
    );
    expect(report.problems, JSON.stringify(change)).toEqual([]);
    expect(report.pageCount, JSON.stringify(change)).not.toBe(pages);
    pages = report.pageCount;
  }
});

// The document and page setup of the Chromium screenshot, to compare the two engines.
test('pages with header, footer and numbers, for a person to look at', async () => {
  await load(3, 60);
  const texts = await session.evaluate(
    `const ed = window.wendra.ed;
     ed.setPage({ ...ed.page, header: 'Quarterly report', footer: 'Confidential', pageNumbers: 'bottom-right' });
     ed.layout();
     // The seam between the first two pages: footer and number, the gap, the next header.
     ed.scroller.scrollTop = (ed.page.height + 24) * ed.zoom - 360;
     await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 100)));
     return Array.from(document.querySelectorAll('#pages .page'), (p) => Array.from(p.querySelectorAll('.hf'), (h) => h.textContent));`,
  );
  expect(texts.length).toBeGreaterThan(2);
  expect(texts).toEqual(texts.map((_, k) => ['Quarterly report', 'Confidential', String(k + 1)]));
  expect((await check()).problems).toEqual([]);
  await session.screenshot(join(reports, 'host-pages.png'));
});
