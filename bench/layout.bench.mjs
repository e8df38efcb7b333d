// Page layout at 300 and 1,000 pages: the pass after loading, the pass after a
// keystroke (at the end and in the middle, and after Enter in the middle), and the
// time from a real keystroke to the next painted frame, with keys so fast that the
// pass stays pending and with keys that land when the pending pass fires.
import { generateDocument, median, openPage, report } from './harness.mjs';

const { page, close } = await openPage(4302);
try {
  for (const [label, blocks] of [['300p', 6000], ['1000p', 20000]]) {
    const html = generateDocument(42, blocks);
    const r = await page.evaluate(async (html) => {
      const ed = window.wendra.ed;
      const T = (f) => { const t0 = performance.now(); f(); return performance.now() - t0; };
      const frame = () => new Promise((res) => requestAnimationFrame(() => setTimeout(res, 0)));
      ed.setHtml(html);
      const full = T(() => ed.layout());
      await frame();
      const out = { pages: ed.pageCount, full, end: [], mid: [], enterMid: [] };
      const kids = ed.root.children;
      for (let i = 0; i < 7; i++) {
        const last = kids[kids.length - 1];
        out.end.push(T(() => { last.append('x'); ed.layout(); ed.root.offsetHeight; }));
        await frame();
        const mid = kids[Math.floor(kids.length / 2)];
        out.mid.push(T(() => { mid.append(' some more words'); ed.layout(); ed.root.offsetHeight; }));
        await frame();
        out.enterMid.push(T(() => { mid.after(document.createElement('p')); ed.layout(); ed.root.offsetHeight; }));
        await frame();
      }
      return out;
    }, html);
    report(`layout_${label}_pages`, r.pages, 'pages');
    report(`layout_${label}_pass_after_load_ms`, r.full, 'ms');
    report(`layout_${label}_pass_after_keystroke_at_end_ms`, median(r.end), 'ms');
    report(`layout_${label}_pass_after_keystroke_in_middle_ms`, median(r.mid), 'ms');
    report(`layout_${label}_pass_after_enter_in_middle_ms`, median(r.enterMid), 'ms');

    // Real keystrokes at the end of the document (page 300 or 1,000).
    await page.evaluate(() => {
      const ed = window.wendra.ed;
      ed.focus();
      ed.caretIn(ed.root.lastElementChild, false);
      window.__lat = [];
      ed.root.addEventListener('keydown', () => {
        const t0 = performance.now();
        requestAnimationFrame(() => {
          const ch = new MessageChannel();
          ch.port1.onmessage = () => window.__lat.push(performance.now() - t0);
          ch.port2.postMessage(0);
        });
      }, true);
    });
    for (const [mode, gap] of [['pass_pending', 30], ['pass_firing', 90]]) {
      await page.evaluate(() => { window.__lat = []; });
      for (let i = 0; i < 40; i++) {
        await page.keyboard.press('a');
        await page.waitForTimeout(gap);
      }
      await page.waitForTimeout(200);
      report(`keystroke_to_paint_${label}_${mode}_median_ms`, median(await page.evaluate(() => window.__lat)), 'ms');
    }
  }
} finally {
  await close();
}
