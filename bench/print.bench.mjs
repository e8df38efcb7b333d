// Preparing a print of the 300-page bench document in both engines: the clean copy laid
// out at the text's width and cut into sheets, as the desktop program prints it.
import { ENGINES, withEngine } from './engines.mjs';
import { current } from './builds.mjs';
import { generateDocument, median, report } from './harness.mjs';
import { installProbe, loadDocument, printTimes } from './page-probe.mjs';

const RUNS = 5;

for (const name of ENGINES) {
  await withEngine(name, current, async (engine) => {
    await engine.evaluate(installProbe);
    await engine.evaluate(loadDocument, generateDocument(42, 6000));
    const { times, sheets } = await engine.evaluate(printTimes, RUNS);
    report(`print.${name}.300p.sheets.median`, median(times), 'ms');
    report(`print.${name}.300p.sheets.count`, sheets, '');
  });
}
