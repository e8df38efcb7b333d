// Saving the 300-page bench document as a Word document, in both engines, next to
// LibreOffice converting the same file to a Word document of its own in the same
// run. In the desktop program the save includes writing the file through the host.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { current } from './builds.mjs';
import { ENGINES, withEngine } from './engines.mjs';
import { generateDocument, median, report } from './harness.mjs';
import { installProbe, loadDocument } from './page-probe.mjs';

const RUNS = 5;
const LIBREOFFICE_RUNS = 3;
const folder = mkdtempSync(join(tmpdir(), 'wendra-docx-bench-'));

/** Encodes the document `runs` times, writing each through the host when there is one; the times and the last file. */
async function saveDocx(runs, path) {
  const app = window.wendra;
  const out = { encode: [], save: [], base64: '' };
  let bytes = null;
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    bytes = app.encode('docx');
    const t1 = performance.now();
    if (app.host.hostPresent) await app.host.writeFile(path, bytes);
    out.encode.push(t1 - t0);
    out.save.push(performance.now() - t0);
  }
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  out.base64 = btoa(text);
  return out;
}

let sample = null;
try {
  for (const name of ENGINES) {
    await withEngine(name, current, async (engine) => {
      await engine.evaluate(installProbe);
      await engine.evaluate(loadDocument, generateDocument(42, 6000));
      const r = await engine.evaluate(saveDocx, RUNS, join(folder, `${name}.docx`));
      report(`docx.${name}.300p.encode.median`, median(r.encode), 'ms');
      if (name === 'webkitgtk') report(`docx.${name}.300p.encode_and_write.median`, median(r.save), 'ms');
      sample ??= Buffer.from(r.base64, 'base64');
    });
  }
  const input = join(folder, 'bench.docx');
  writeFileSync(input, sample);
  report('docx.300p.bytes', sample.length, 'bytes');
  const times = [];
  // The first start makes LibreOffice's profile; a user's LibreOffice has one already.
  for (let i = -1; i < LIBREOFFICE_RUNS; i++) {
    const t0 = performance.now();
    execFileSync('soffice', [`-env:UserInstallation=file://${join(folder, 'profile')}`, '--headless', '--convert-to', 'docx:MS Word 2007 XML',
      '--outdir', join(folder, 'lo'), input], { stdio: 'ignore', timeout: 600_000 });
    if (i >= 0) times.push(performance.now() - t0);
  }
  report('docx.libreoffice.300p.docx_to_docx.median', median(times), 'ms');
} finally {
  rmSync(folder, { recursive: true, force: true });
}
