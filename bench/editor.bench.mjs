// Editor spine on a generated document of about 300 pages: loading, one edit frame,
// undo and redo, and the heap held by a full undo history.
import { generateDocument, heapMB, median, openPage, rendererRssMB, report } from './harness.mjs';

const RUNS = 7;
const html = generateDocument(42, 6000);
const { page, cdp, browser, close } = await openPage();
try {
  report('editor_doc_chars', html.length, 'chars');
  const times = await page.evaluate(({ html, runs }) => {
    const ed = window.wendra.ed;
    const t = { setHtml: [], edit: [], undo: [], redo: [], layout: [] };
    for (let i = 0; i < runs; i++) {
      let t0 = performance.now();
      ed.setHtml(html);
      t.setHtml.push(performance.now() - t0);
      ed.clearHistory();
      ed.caretIn(ed.root.lastElementChild, false);
      t0 = performance.now();
      ed.layout();
      t.layout.push(performance.now() - t0);
      t0 = performance.now();
      ed.edit(() => { ed.root.lastElementChild.append(` edit ${i}`); });
      t.edit.push(performance.now() - t0);
      t0 = performance.now();
      ed.undo();
      t.undo.push(performance.now() - t0);
      t0 = performance.now();
      ed.redo();
      t.redo.push(performance.now() - t0);
    }
    return { ...t, pages: ed.pageCount };
  }, { html, runs: RUNS });
  report('editor_pages', times.pages, 'pages');
  for (const k of ['setHtml', 'layout', 'edit', 'undo', 'redo']) report(`editor_${k}_ms`, median(times[k]), 'ms');

  // Snapshots are strings made by the engine outside the JS heap, so the renderer's
  // resident memory shows what the history really holds.
  const before = await heapMB(cdp);
  const rssBefore = await rendererRssMB(browser);
  await page.evaluate(() => {
    const ed = window.wendra.ed;
    ed.clearHistory();
    for (let i = 0; i < 300; i++) ed.edit(() => { ed.root.lastElementChild.append(` ${i}`); });
  });
  const after = await heapMB(cdp);
  report('editor_js_heap_before_history_mb', before, 'MB');
  report('editor_js_heap_300_undo_steps_mb', after, 'MB');
  report('editor_renderer_rss_before_history_mb', rssBefore, 'MB');
  report('editor_renderer_rss_300_undo_steps_mb', await rendererRssMB(browser), 'MB');
} finally {
  await close();
}
