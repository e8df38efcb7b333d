// Cold start next to the engine's floor: the desktop program and a bare GTK 4 +
// WebKitGTK window loading a one-line page, started in alternating runs on the same
// X server. For each: the time from process start to the window being mapped, to the
// first frame whose top-left 600 x 200 px hold more than 8 colours, and the resident
// memory of its process tree after start; for the program, also the time to its
// ribbon's controls (its first frame is the window's skeleton in the stored look) and
// the memory with the 300-page bench document open.
import { spawn } from 'node:child_process';
import { existsSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { generateDocument, median, report } from './harness.mjs';
import { descendants, treeRssMb } from './processes.mjs';
import { XScreen } from './x-screen.mjs';
import { Desktop, program, waitFor } from '../tests/host/harness.mjs';

// Each program's first frame falls into clusters about 100 ms apart from run to run,
// so a median of few runs jumps between them.
const RUNS = 15;
const SETTLE_MS = 1500;
// How often the window and its first frame are looked for. The two programs differ
// by about 100 ms, so a coarser poll would round each time to its own step. The
// window is looked for with a new xdotool process each time, the frame over the X
// connection already open, which costs less.
const MAP_POLL_MS = 20;
const PAINT_POLL_MS = 10;
// A frame with more colours than this in the window's top-left corner has content.
const PAINTED_COLOURS = 8;
// The ribbon band of the program's window.
const RIBBON_TOP = 62;
const RIBBON_HEIGHT = 108;
const bare = resolve('build/host/wendra_bare_bench');

if (!existsSync(program) || !existsSync(bare)) {
  console.log('coldstart bench: build/wendra or the bare program is missing; skipped');
  process.exit(0);
}

const desktop = await Desktop.start({ windowManager: false });
const screen = await XScreen.connect(desktop.display);

/**
 * Starts a program; resolves once its window has painted content, with the times and
 * the process. With `controls`, also waits for the ribbon band, flat in the first
 * frame, to show its controls.
 */
async function start(binary, args = [], controls = false) {
  rmSync(join(desktop.home, 'data'), { recursive: true, force: true });
  const t0 = performance.now();
  const child = spawn(binary, args, { env: desktop.env, stdio: 'ignore' });
  const id = await waitFor(async () => (await desktop.x('xdotool', 'search', '--onlyvisible', '--pid', String(child.pid)).catch(() => '')).trim().split('\n')[0],
    'the window', 60000, MAP_POLL_MS);
  const map = performance.now() - t0;
  const info = await desktop.x('xwininfo', '-id', id);
  const at = (name) => Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(info)[1]);
  const region = { x: Math.max(0, at('Absolute upper-left X')), y: Math.max(0, at('Absolute upper-left Y')), width: 600, height: 200 };
  const painted = (rect) => async () => (await screen.colours(rect, PAINTED_COLOURS + 1)) > PAINTED_COLOURS;
  await waitFor(painted(region), 'the first painted frame', 60000, PAINT_POLL_MS);
  const paint = performance.now() - t0;
  if (controls) await waitFor(painted({ ...region, y: region.y + RIBBON_TOP, height: RIBBON_HEIGHT }), 'the ribbon\'s controls', 60000, PAINT_POLL_MS);
  return { child, map, paint, controls: performance.now() - t0 };
}

/** Ends a program and waits for every process it started: they write its storage as they go. */
async function stop(child) {
  const tree = descendants(child.pid).map((c) => c.pid);
  child.kill('SIGTERM');
  await new Promise((r) => child.on('exit', r));
  await waitFor(async () => tree.every((pid) => !existsSync(`/proc/${pid}`)), 'the program\'s processes to end', 30000);
}

try {
  const figures = { wendra: { map: [], paint: [], controls: [], rss: 0 }, bare: { map: [], paint: [], rss: 0 } };
  for (let i = 0; i < RUNS; i++) {
    for (const [name, binary] of [['wendra', program], ['bare', bare]]) {
      const run = await start(binary, [], name === 'wendra');
      figures[name].map.push(run.map);
      figures[name].paint.push(run.paint);
      figures[name].controls?.push(run.controls);
      if (i === 0) {
        await sleep(SETTLE_MS);
        figures[name].rss = treeRssMb(run.child.pid);
      }
      await stop(run.child);
    }
  }
  for (const [name, f] of Object.entries(figures)) {
    report(`coldstart.${name}.map.median`, median(f.map), 'ms');
    report(`coldstart.${name}.first-paint.median`, median(f.paint), 'ms');
    if (f.controls) report(`coldstart.${name}.ribbon-controls.median`, median(f.controls), 'ms');
    report(`coldstart.${name}.rss.start`, f.rss, 'MB');
  }
  report('coldstart.first-paint.ratio', median(figures.wendra.paint) / median(figures.bare.paint), 'x (target under 1.2)');
  report('coldstart.rss.ratio', figures.wendra.rss / figures.bare.rss, 'x (target under 1.2)');

  const doc = join(desktop.home, 'bench-300p.wendra');
  writeFileSync(doc, JSON.stringify({ app: 'wendra', version: 1, page: {}, html: generateDocument(42, 6000) }));
  const run = await start(program, [doc]);
  await waitFor(async () => (await desktop.x('xdotool', 'search', '--name', 'bench-300p').catch(() => '')).trim(), 'the document open', 60000);
  await sleep(SETTLE_MS * 2);
  report('coldstart.wendra.rss.300p', treeRssMb(run.child.pid), 'MB');
  await stop(run.child);
} finally {
  screen.close();
  await desktop.stop();
}
