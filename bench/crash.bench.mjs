// Saves and autosaves that a crash interrupts, in the desktop program: each run
// starts the program, has the page save a document of over 50 MB and write a
// recovery record of the same size through the host, and kills the program with
// SIGKILL at a random moment while they are on their way. After each kill the
// document must be the whole old or the whole new version (by checksum), the record
// absent or whole and readable, and a file that holds its new version must have left
// no temporary file beside it. A last run lets both writes finish: no temporary file
// may be left anywhere.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { report } from './harness.mjs';
import { Desktop, program, waitFor } from '../tests/host/harness.mjs';

const RUNS = Number(process.env.WENDRA_CRASH_RUNS) || 100;
const MB = 1024 * 1024;
const SIZE = 50 * MB;
const TEMP = '.wendra-tmp';

if (!existsSync(program)) {
  console.log('crash bench: build/wendra is missing; skipped');
  process.exit(0);
}

// Run n's document: SIZE + n bytes of the value n; its record: a native document of
// as many characters, which the next start offers back (and so leaves in place).
const documentBytes = (n) => Buffer.alloc(SIZE + n, n % 256);
const recordText = (n) => JSON.stringify({
  doc: { name: `Run ${n}`, path: null, format: 'wendra', dirty: true },
  file: JSON.stringify({ app: 'wendra', version: 1, html: 'R'.repeat(SIZE + n) }),
  time: n,
});
const sha = (data) => createHash('sha256').update(data).digest('hex');

/** Starts the writes of run n in the page, without waiting for them; with `wait`, waits and answers how long each took. */
function startWrites(n, size, path, wait) {
  const host = window.wendraHost;
  const bytes = new Uint8Array(size + n).fill(n % 256);
  const record = JSON.stringify({
    doc: { name: `Run ${n}`, path: null, format: 'wendra', dirty: true },
    file: JSON.stringify({ app: 'wendra', version: 1, html: 'R'.repeat(size + n) }),
    time: n,
  });
  const t0 = performance.now();
  const took = (write) => write.then(() => performance.now() - t0);
  const both = Promise.all([took(host.writeFile(path, bytes)), took(host.dataWrite('recovery.json', record))]);
  return wait ? both : true;
}

const desktop = await Desktop.start();
const folder = join(desktop.home, 'docs');
mkdirSync(folder, { recursive: true });
const target = join(folder, 'large.wendra');
const store = join(desktop.env.XDG_DATA_HOME, 'org.wendra.Wendra');
const recordPath = join(store, 'recovery.json');

async function kill(session) {
  execFileSync('pkill', ['-KILL', '-f', `^${program} --automation`]);
  await waitFor(async () => existsSync(session.statusFile), 'the program to end');
  await session.end();
}

const temps = () => [folder, store].flatMap((dir) => (existsSync(dir) ? readdirSync(dir).filter((f) => f.endsWith(TEMP)).map((f) => join(dir, f)) : []));

try {
  // Run 0 writes the first versions whole and times the writes, to pick kill moments.
  let session = await desktop.launch();
  // Timed from here, as the kills are: the host answers the automation only between
  // its own steps, so a kill timed from the page's answer would always come late.
  const calibrated = performance.now();
  const [docTook, bothTook] = await session.evaluate(`return (${startWrites})(0, ${SIZE}, args[0], true);`, target);
  const whole = performance.now() - calibrated;
  const documentDone = whole - (bothTook - docTook);
  await kill(session);
  const docs = new Map([[sha(documentBytes(0)), 0]]);
  let lastDoc = 0;
  let lastRecord = 0;
  const outcome = { doc_old: 0, doc_new: 0, record_old: 0, record_new: 0, record_absent: 0 };
  const faults = [];
  for (let n = 1; n <= RUNS; n++) {
    docs.set(sha(documentBytes(n)), n);
    session = await desktop.launch();
    // Every other kill falls before the document is written whole, the rest at any time.
    const delay = Math.random() * (n % 2 ? documentDone : whole * 1.2);
    const started = session.execute(`return (${startWrites})(${n}, ${SIZE}, arguments[0], false);`, target).catch(() => {});
    await sleep(delay);
    await kill(session);
    await started;

    const version = docs.get(sha(readFileSync(target)));
    if (version === n) outcome.doc_new++;
    else if (version === lastDoc) outcome.doc_old++;
    else faults.push(`run ${n}: the document is neither version ${lastDoc} nor ${n}`);
    if (version === n && existsSync(target + TEMP)) faults.push(`run ${n}: the new document left its temporary file`);
    if (version !== undefined) lastDoc = version;

    if (!existsSync(recordPath)) {
      outcome.record_absent++;
    } else {
      const text = readFileSync(recordPath, 'utf8');
      let time = -1;
      try {
        time = JSON.parse(text).time;
      } catch {
        faults.push(`run ${n}: the record is not readable`);
      }
      if (time === n && text === recordText(n)) outcome.record_new++;
      else if (time === lastRecord && text === recordText(lastRecord)) outcome.record_old++;
      else if (time !== -1) faults.push(`run ${n}: the record is neither version ${lastRecord} nor ${n}`);
      if (time === n && existsSync(recordPath + TEMP)) faults.push(`run ${n}: the new record left its temporary file`);
      if (time >= 0) lastRecord = time;
    }
  }
  // Writes that finish leave no temporary file, whatever the kills before left.
  session = await desktop.launch();
  await session.evaluate(`return (${startWrites})(${RUNS + 1}, ${SIZE}, args[0], true);`, target);
  await session.end();
  await sleep(500);
  for (const left of temps()) faults.push(`a temporary file is left after writes that finished: ${left}`);

  report('crash.webkitgtk.50mb.runs', RUNS, 'runs');
  report('crash.webkitgtk.50mb.document_written', Math.round(documentDone), 'ms');
  report('crash.webkitgtk.50mb.both_written', Math.round(whole), 'ms');
  for (const [name, count] of Object.entries(outcome)) report(`crash.webkitgtk.50mb.${name}`, count, 'runs');
  report('crash.webkitgtk.50mb.faults', faults.length, 'faults');
  for (const f of faults) console.log(`crash bench: ${f}`);
  if (faults.length) process.exitCode = 1;
} finally {
  await desktop.stop();
}
