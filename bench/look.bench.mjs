// Switching the look with the 300-page bench document open, in both engines: applying
// the look and recalculating the style, and the switch until its frame is produced,
// next to the engine's floor in the mode switched to: a frame that repaints the window
// after one background change.
import { ENGINES, withEngine } from './engines.mjs';
import { current } from './builds.mjs';
import { generateDocument, median, report } from './harness.mjs';
import { installProbe, loadDocument, lookTimes } from './page-probe.mjs';

const RUNS = 9;

for (const name of ENGINES) {
  await withEngine(name, current, async (engine) => {
    await engine.evaluate(installProbe);
    await engine.evaluate(loadDocument, generateDocument(42, 6000));
    const { style, frame, floor } = await engine.evaluate(lookTimes, RUNS);
    report(`look.${name}.300p.apply-and-style.median`, median(style), 'ms');
    for (const mode of ['light', 'dark']) {
      report(`look.${name}.300p.to-frame.to-${mode}.median`, median(frame[mode]), 'ms');
      report(`look.${name}.300p.repaint-floor.${mode}.median`, median(floor[mode]), 'ms');
    }
  });
}
