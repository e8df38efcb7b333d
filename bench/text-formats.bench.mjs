// Plain text, Markdown and web page exports and imports of the 300-page bench
// document, in both engines: each export is the file's bytes from the document, each
// import the file's bytes to the converted HTML (the "parsed" stage) and to the
// first frame with the document shown.
import { current } from './builds.mjs';
import { ENGINES, withEngine } from './engines.mjs';
import { generateDocument, median, report } from './harness.mjs';
import { installProbe, loadDocument } from './page-probe.mjs';

const RUNS = 5;
const FORMATS = ['txt', 'md', 'html'];

/** Exports the loaded document in a format `runs` times, then opens the file as often. */
async function roundTrip(format, runs) {
  const app = window.wendra;
  const probe = window.benchProbe;
  const out = { exported: [], converted: [], shown: [] };
  let bytes = null;
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    bytes = app.encode(format);
    out.exported.push(performance.now() - t0);
  }
  for (let i = 0; i < runs; i++) {
    await probe.quiet();
    app.doc.dirty = false;
    const t0 = performance.now();
    await app.openBytes(`bench.${format}`, null, bytes);
    const parsed = performance.getEntriesByName('wendra.open.parsed');
    out.converted.push(parsed[parsed.length - 1].startTime - t0);
    out.shown.push((await probe.afterFrame()) - t0);
  }
  return out;
}

const html = generateDocument(42, 6000);
for (const name of ENGINES) {
  await withEngine(name, current, async (engine) => {
    await engine.evaluate(installProbe);
    for (const format of FORMATS) {
      await engine.evaluate(loadDocument, html);
      const r = await engine.evaluate(roundTrip, format, RUNS);
      report(`text_formats.${name}.300p.${format}.export.median`, median(r.exported), 'ms');
      report(`text_formats.${name}.300p.${format}.import_convert.median`, median(r.converted), 'ms');
      report(`text_formats.${name}.300p.${format}.import_to_first_frame.median`, median(r.shown), 'ms');
    }
  });
}
