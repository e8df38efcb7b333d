// Word documents of the 300-page bench document, in both engines, beside other
// programs in the same run. Saving: our encoder (with the write through the host in
// the desktop program) next to LibreOffice converting the file to a Word document of
// its own. Opening: our reader, and the whole open to the first page shown, next to
// python-docx parsing the file and LibreOffice converting it to text.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { current } from './builds.mjs';
import { ENGINES, withEngine } from './engines.mjs';
import { generateDocument, median, report } from './harness.mjs';
import { installProbe, loadDocument } from './page-probe.mjs';

const RUNS = 5;
// Opening and parsing, which the targets compare, vary most on a busy machine: more
// runs steady their medians. LibreOffice's conversions take seconds each.
const READ_RUNS = 9;
const OTHER_RUNS = 3;
const folder = mkdtempSync(join(tmpdir(), 'wendra-docx-bench-'));
const file = join(folder, 'bench.docx');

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

/**
 * Opens the saved file once and then `runs` times: from the host's disk in the
 * desktop program (read, convert, sanitize, load), from bytes already in the page in
 * the browser. The conversion runs until the "parsed" stage mark; the open ends at
 * the first frame. The first open, with the reader's code not yet compiled by the
 * engine, is a user's first Word document of a session; it is kept apart from the
 * others, as the other programs' first runs are.
 */
async function openDocx(runs, path, base64) {
  const app = window.wendra;
  const probe = window.benchProbe;
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const out = { convert: [], shown: [] };
  for (let i = 0; i <= runs; i++) {
    await probe.quiet();
    app.doc.dirty = false;
    const t0 = performance.now();
    if (app.host.hostPresent) await app.openPath(path, true);
    else await app.openBytes('bench.docx', null, bytes);
    const marks = performance.getEntriesByName('wendra.open.parsed');
    const read = performance.getEntriesByName('wendra.open.read');
    const from = app.host.hostPresent ? read[read.length - 1].startTime : t0;
    out.convert.push(marks[marks.length - 1].startTime - from);
    out.shown.push((await probe.afterFrame()) - t0);
  }
  return out;
}

const timed = (runs, command, args) => {
  const times = [];
  // The first start makes LibreOffice's profile and fills caches, as a user's would be.
  for (let i = -1; i < runs; i++) {
    const t0 = performance.now();
    execFileSync(command, args, { stdio: 'ignore', timeout: 600_000 });
    if (i >= 0) times.push(performance.now() - t0);
  }
  return median(times);
};

try {
  for (const name of ENGINES) {
    await withEngine(name, current, async (engine) => {
      await engine.evaluate(installProbe);
      await engine.evaluate(loadDocument, generateDocument(42, 6000));
      const saved = await engine.evaluate(saveDocx, RUNS, file);
      report(`docx.${name}.300p.encode.median`, median(saved.encode), 'ms');
      if (name === 'webkitgtk') report(`docx.${name}.300p.encode_and_write.median`, median(saved.save), 'ms');
      else writeFileSync(file, Buffer.from(saved.base64, 'base64'));
      const opened = await engine.evaluate(openDocx, READ_RUNS, file, saved.base64);
      report(`docx.${name}.300p.read_and_convert.first`, opened.convert[0], 'ms');
      report(`docx.${name}.300p.read_and_convert.median`, median(opened.convert.slice(1)), 'ms');
      report(`docx.${name}.300p.open_to_first_frame.first`, opened.shown[0], 'ms');
      report(`docx.${name}.300p.open_to_first_frame.median`, median(opened.shown.slice(1)), 'ms');
    });
  }
  const profile = `-env:UserInstallation=file://${join(folder, 'profile')}`;
  const lo = (to) => timed(OTHER_RUNS, 'soffice', [profile, '--headless', '--convert-to', to, '--outdir', join(folder, 'lo'), file]);
  report('docx.libreoffice.300p.docx_to_docx.median', lo('docx:MS Word 2007 XML'), 'ms');
  report('docx.libreoffice.300p.docx_to_txt.median', lo('txt:Text (encoded):UTF8'), 'ms');
  const parse = execFileSync('/usr/bin/python3', ['-c', `import docx, sys, time
times = []
for i in range(${READ_RUNS + 1}):
    t = time.perf_counter(); docx.Document(sys.argv[1]); times.append(time.perf_counter() - t)
print(sorted(times[1:])[len(times[1:]) // 2] * 1000)`, file], { encoding: 'utf8' });
  report('docx.python-docx.300p.parse.median', Number(parse), 'ms');
} finally {
  rmSync(folder, { recursive: true, force: true });
}
