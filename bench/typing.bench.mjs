// Typing at the end of a document of about 300 pages: the time from each real
// keystroke to the editor's change notification, and the time of making the whole
// document bold and of undoing that.
import { generateDocument, median, openPage, report } from './harness.mjs';

const KEYS = 200;
const RUNS = 3;
const html = generateDocument(42, 6000);
const { page, close } = await openPage(4302);

/** The value below which the given share of the sorted figures lie. */
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];

try {
  await page.evaluate((h) => {
    const ed = window.wendra.ed;
    ed.setHtml(h);
    ed.clearHistory();
    ed.layout();
    ed.focus();
    ed.caretIn(ed.root.lastElementChild, false);
    // Each keystroke is timed from its key-down event, as the engine stamped it, to
    // the change notification that the input raises.
    window.benchTimes = [];
    let down = 0;
    window.addEventListener('keydown', (e) => { down = e.timeStamp; }, true);
    const report = ed.onChange;
    ed.onChange = () => {
      if (down) window.benchTimes.push(performance.now() - down);
      down = 0;
      report();
    };
  }, html);
  report('typing_pages', await page.evaluate(() => window.wendra.ed.pageCount), 'pages');

  // Words and spaces as a person types them, a key at a time with a pause between.
  const text = 'the quick brown fox jumps over the lazy dog '.repeat(Math.ceil(KEYS / 44)).slice(0, KEYS);
  for (const ch of text) {
    await page.keyboard.type(ch);
    await page.waitForTimeout(30);
  }
  const times = await page.evaluate(() => window.benchTimes);
  report('typing_keystrokes', times.length, 'keys');
  report('typing_keystroke_to_change_median_ms', median(times), 'ms');
  report('typing_keystroke_to_change_p90_ms', quantile(times, 0.9), 'ms');
  report('typing_keystroke_to_change_max_ms', Math.max(...times), 'ms');

  const whole = await page.evaluate((runs) => {
    const ed = window.wendra.ed;
    const t = { bold: [], undo: [] };
    for (let i = 0; i < runs; i++) {
      const r = document.createRange();
      r.selectNodeContents(ed.root);
      document.getSelection().removeAllRanges();
      document.getSelection().addRange(r);
      let t0 = performance.now();
      ed.exec('bold');
      t.bold.push(performance.now() - t0);
      t0 = performance.now();
      ed.undo();
      t.undo.push(performance.now() - t0);
    }
    return t;
  }, RUNS);
  report('typing_bold_whole_document_ms', median(whole.bold), 'ms');
  report('typing_undo_bold_whole_document_ms', median(whole.undo), 'ms');
} finally {
  await close();
}
