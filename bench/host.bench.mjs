// The desktop program: time from process start to the first paint of its
// window, resident memory after start, and 100 MB through IPC and the host
// bridge next to a bare fetch from the page's own scheme and `cp`.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { median, report } from './harness.mjs';
import { Desktop, program, waitFor } from '../tests/host/harness.mjs';
import { descendants, rssKb } from './processes.mjs';
import { XScreen } from './x-screen.mjs';

const STARTS = 5;
const MB = 1024 * 1024;
const SIZE = 100 * MB;

if (!existsSync(program)) {
  console.log('host bench: build/wendra is missing; skipped');
  process.exit(0);
}

// Painted once the title bar's text has been drawn: its strip has more than a
// few colours.
async function painted(screen) {
  return (await screen.colours({ x: 320, y: 130, width: 1280, height: 32 })) > 4;
}

const desktop = await Desktop.start({ windowManager: false });
const screen = await XScreen.connect(desktop.display);
try {
  const times = [];
  for (let i = 0; i < STARTS; i++) {
    rmSync(join(desktop.home, 'data'), { recursive: true, force: true });
    const start = performance.now();
    const child = spawn(program, [], { env: desktop.env, stdio: 'ignore' });
    await waitFor(() => painted(screen), 'the first paint', 60000);
    times.push(performance.now() - start);
    if (i === 0) {
      await sleep(1000);
      report('host.rss.host', rssKb(child.pid) / 1024, 'MB');
      const web = { WebKitWebProces: 'web', WebKitNetworkPr: 'network' };
      for (const c of descendants(child.pid)) {
        if (web[c.name]) report(`host.rss.${web[c.name]}`, rssKb(c.pid) / 1024, 'MB');
      }
    }
    child.kill('SIGTERM');
    await new Promise((r) => child.on('exit', r));
  }
  report('host.startup.first-paint.median', median(times), 'ms');

  const session = await desktop.launch([], resolve('build/host/wendra_ipc_bench'));
  const file = join(desktop.home, 'bench-100mb.bin');
  const figures = await session.evaluate(
    `const [file, size] = args;
     const ipc = window.__WENDRA_IPC__;
     const host = window.wendraHost;
     const bytes = new Uint8Array(size);
     for (let i = 0; i < size; i += 65536) crypto.getRandomValues(bytes.subarray(i, i + 65536));
     const time = async (run) => { const t = performance.now(); await run(); return performance.now() - t; };
     const out = {};
     out.fetch = await time(async () => { const b = await (await fetch('/bench.bin')).arrayBuffer(); if (b.byteLength !== size) throw 'short'; });
     out.ipcUpload = await time(() => ipc.invoke('write_file', bytes, { headers: { path: encodeURIComponent(file) } }));
     out.ipcDownload = await time(async () => { const b = await ipc.invoke('read_file', { path: file }); if (b.byteLength !== size) throw 'short'; });
     out.bridgeWrite = await time(() => host.writeFile(file, bytes));
     out.bridgeRead = await time(async () => { const b = await host.readFile(file); if (b.length !== size) throw 'short'; });
     return out;`,
    file,
    SIZE,
  );
  await session.end();
  const rate = (ms) => SIZE / MB / (ms / 1000);
  report('host.fetch.own-scheme.100MB', rate(figures.fetch), 'MB/s');
  report('host.ipc.upload.100MB', rate(figures.ipcUpload), 'MB/s');
  report('host.ipc.download.100MB', rate(figures.ipcDownload), 'MB/s');
  report('host.bridge.writeFile.100MB', figures.bridgeWrite, 'ms');
  report('host.bridge.readFile.100MB', figures.bridgeRead, 'ms');
  const copy = join(desktop.home, 'bench-copy.bin');
  const t = performance.now();
  execFileSync('cp', [file, copy]);
  report('host.cp.100MB', performance.now() - t, 'ms');
} finally {
  screen.close();
  await desktop.stop();
}
