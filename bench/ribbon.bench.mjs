// The ribbon and tables in both engines: one refresh of every control with the caret
// at the end of the 300-page document (it runs after every change and caret move, so
// it must stay far under a frame); a real click on Bold to the change notification;
// Tab through every cell of a 2,000-cell table, and a row inserted in it.
import { ENGINES, withEngine } from './engines.mjs';
import { current } from './builds.mjs';
import { generateDocument, median, quantile, report } from './harness.mjs';
import {
  armClick, clickDone, insertRows, installProbe, loadDocument, loadTable, ribbonRefreshes, startTabs, tabsDone,
} from './page-probe.mjs';

const REFRESHES = 50;
const CLICKS = 6;
const TABLE = { rows: 200, cols: 10 };
const TAB_GAP_MS = 25;
const ROWS_INSERTED = 5;

for (const name of ENGINES) {
  await withEngine(name, current, async (engine) => {
    const at = (figure) => `ribbon.${engine.name}.${figure}`;
    await engine.evaluate(installProbe);
    await engine.evaluate(loadDocument, generateDocument(42, 6000));
    const refresh = await engine.evaluate(ribbonRefreshes, REFRESHES);
    report(at('300p.refresh.median'), median(refresh), 'ms');
    report(at('300p.refresh.p90'), quantile(refresh, 0.9), 'ms');

    const clicks = [];
    for (let i = 0; i < CLICKS; i++) {
      const { x, y } = await engine.evaluate(armClick, 'Bold (Ctrl+B)');
      await engine.click(x, y);
      clicks.push(await engine.evaluate(clickDone));
    }
    report(at('300p.click_bold_to_change.median'), median(clicks), 'ms');

    const cells = TABLE.rows * TABLE.cols;
    await engine.evaluate(loadTable, TABLE.rows, TABLE.cols);
    await engine.evaluate(startTabs);
    await engine.repeatKey('Tab', cells - 1, TAB_GAP_MS);
    const { tabs, row } = await engine.evaluate(tabsDone, cells - 1);
    if (row !== TABLE.rows - 1) throw new Error(`${engine.name}: after ${cells - 1} Tabs the caret is in row ${row + 1}, not the last`);
    for (const field of ['handled', 'frame']) {
      const times = tabs.map((k) => k[field]).filter((t) => t !== null);
      for (const q of [50, 90, 99]) report(at(`table_${cells}_cells.tab_to_${field}.p${q}`), quantile(times, q / 100), 'ms');
    }
    const rows = await engine.evaluate(insertRows, ROWS_INSERTED);
    report(at(`table_${cells}_cells.insert_row_to_change.median`), median(rows.change), 'ms');
    report(at(`table_${cells}_cells.insert_row_to_frame.median`), median(rows.frame), 'ms');
  });
}
