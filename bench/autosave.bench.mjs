// Autosave of the 300-page bench document in both engines: how long one autosave
// holds the page's thread, which typing must never feel on the three-second tick.
import { ENGINES, withEngine } from './engines.mjs';
import { current } from './builds.mjs';
import { generateDocument, median, report } from './harness.mjs';
import { autosaves, installProbe, loadDocument } from './page-probe.mjs';

const RUNS = 7;

for (const name of ENGINES) {
  await withEngine(name, current, async (engine) => {
    await engine.evaluate(installProbe);
    await engine.evaluate(loadDocument, generateDocument(42, 6000));
    const times = await engine.evaluate(autosaves, RUNS);
    report(`autosave.${name}.300p.call.median`, median(times.call), 'ms');
    report(`autosave.${name}.300p.longest_stall.median`, median(times.stall), 'ms');
    report(`autosave.${name}.300p.longest_stall.max`, Math.max(...times.stall), 'ms');
  });
}
