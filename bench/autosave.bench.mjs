// Autosave of the 300-page bench document in both engines: how long one autosave
// after an edit holds the page's thread, which typing must never feel on the
// three-second tick; and the first one after loading, which writes everything anew.
import { ENGINES, withEngine } from './engines.mjs';
import { current } from './builds.mjs';
import { generateDocument, median, report } from './harness.mjs';
import { autosaves, installProbe, loadDocument } from './page-probe.mjs';

const RUNS = 8;

for (const name of ENGINES) {
  await withEngine(name, current, async (engine) => {
    await engine.evaluate(installProbe);
    await engine.evaluate(loadDocument, generateDocument(42, 6000));
    const times = await engine.evaluate(autosaves, RUNS);
    report(`autosave.${name}.300p.first.longest_task`, times.busy[0], 'ms');
    times.call.shift();
    times.busy.shift();
    times.idle.shift();
    report(`autosave.${name}.300p.after_edit.call.median`, median(times.call), 'ms');
    report(`autosave.${name}.300p.after_edit.longest_task.median`, median(times.busy), 'ms');
    report(`autosave.${name}.300p.after_edit.longest_task.max`, Math.max(...times.busy), 'ms');
    report(`autosave.${name}.300p.no_autosave.longest_task.median`, median(times.idle), 'ms');
  });
}
