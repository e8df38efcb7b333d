// Opening and saving a .wendra document of about 300 pages: the page's own work in
// Chromium, and the whole command through the bridge in the desktop program.
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { generateDocument, median, openPage, report } from './harness.mjs';
import { Desktop, program, waitFor } from '../tests/host/harness.mjs';

const RUNS = 5;
const html = generateDocument(42, 6000);
const page = { size: 'A4', width: 793.7, height: 1122.5, landscape: false, mt: 96, mr: 96, mb: 96, ml: 96, header: '', footer: '', pageNumbers: 'none' };
const text = JSON.stringify({ app: 'wendra', version: 1, page, html });
report('files_wendra_bytes', Buffer.byteLength(text), 'bytes');

// In the page: decode, sanitize, load and lay out; then encode for saving.
const browser = await openPage();
try {
  const r = await browser.page.evaluate(async ({ text, runs }) => {
    const app = window.wendra;
    const bytes = new TextEncoder().encode(text);
    const frame = () => new Promise((res) => requestAnimationFrame(() => setTimeout(res, 0)));
    const open = [];
    const encode = [];
    for (let i = 0; i < runs; i++) {
      const t0 = performance.now();
      await app.openBytes('big.wendra', null, bytes);
      // A long document goes in a part at a time; the open ends with the last part.
      while (app.ed.loading) await new Promise((done) => setTimeout(done, 0));
      app.ed.layout();
      open.push(performance.now() - t0);
      await frame();
      const t1 = performance.now();
      app.encode('wendra');
      encode.push(performance.now() - t1);
    }
    return { open, encode, pages: app.ed.pageCount };
  }, { text, runs: RUNS });
  report('files_pages', r.pages, 'pages');
  report('files_open_in_page_ms', median(r.open), 'ms');
  report('files_encode_wendra_ms', median(r.encode), 'ms');
} finally {
  await browser.close();
}

// In the desktop program: read through the bridge, open, lay out; save through the bridge.
if (!existsSync(program)) {
  console.log('files bench: build/wendra is missing; the desktop figures are skipped');
} else {
  const desktop = await Desktop.start({ windowManager: false });
  try {
    const session = await desktop.launch();
    const path = join(desktop.home, 'big.wendra');
    writeFileSync(path, text);
    await waitFor(() => session.execute('return !!window.wendra'), 'the page');
    // One command per script: a 300-page load takes longer than a script may run.
    const open = [];
    const save = [];
    for (let i = 0; i < RUNS; i++) {
      open.push(await session.evaluate(`const t0 = performance.now();
        await window.wendra.openPath(args[0], true);
        window.wendra.ed.layout();
        return performance.now() - t0;`, path));
      save.push(await session.evaluate(`window.wendra.markDirty();
        const t0 = performance.now();
        await window.wendra.save();
        return performance.now() - t0;`));
    }
    const r = { open, save };
    report('files_host_open_ms', median(r.open), 'ms');
    report('files_host_save_ms', median(r.save), 'ms');
    await session.end();
  } finally {
    await desktop.stop();
  }
}
