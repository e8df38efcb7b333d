// The table of contents of the 300-page bench document in both engines: laying the
// document out, reading each heading's page and inserting the table as one undo step.
import { ENGINES, withEngine } from './engines.mjs';
import { current } from './builds.mjs';
import { generateDocument, median, report } from './harness.mjs';
import { contentsTimes, installProbe, loadDocument } from './page-probe.mjs';

const RUNS = 5;

for (const name of ENGINES) {
  await withEngine(name, current, async (engine) => {
    await engine.evaluate(installProbe);
    await engine.evaluate(loadDocument, generateDocument(42, 6000));
    report(`contents.${name}.300p.insert.median`, median(await engine.evaluate(contentsTimes, RUNS)), 'ms');
  });
}
