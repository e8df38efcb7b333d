// Runs the real desktop program for end-to-end tests: a private X server
// (Xvfb) with a window manager (openbox, which maximize and minimize need), the
// WebKit WebDriver that starts the program with --automation, and X11 tools
// (xdotool, xwininfo, xprop) for real input and what the window system sees.
import { test } from '@playwright/test';
import { spawn, execFile } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync, readFileSync, existsSync, chmodSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import ts from 'typescript';
import { XScreen } from '../../bench/x-screen.mjs';

const run = promisify(execFile);
const root = fileURLToPath(new URL('../..', import.meta.url));
export const program = resolve(root, process.env.WENDRA_PROGRAM || 'build/wendra');
export const reports = join(root, 'build', 'reports');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function freePort() {
  return new Promise((done, failed) => {
    const server = createServer();
    server.on('error', failed);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

export async function waitFor(check, what, timeout = 15000, intervalMs = 100) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(intervalMs);
  }
}

function stopChild(child) {
  if (child && child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
}

/**
 * One desktop for all the tests of a file, stopped after them; `use` hears of it
 * once it runs.
 */
export function shareDesktop(use, options) {
  let desktop;
  test.beforeAll(async () => {
    desktop = await Desktop.start(options);
    use(desktop);
  });
  test.afterAll(async () => {
    await desktop?.stop();
  });
}

// The page tests' marking helpers ("[" anchor, "]" focus, "|" caret), as a script.
const marks = ts.transpileModule(readFileSync(join(root, 'test-support', 'marks.ts'), 'utf8'), {
  compilerOptions: { target: ts.ScriptTarget.ES2022, module: ts.ModuleKind.ESNext },
}).outputText.replace(/^export /gm, '');

/**
 * One desktop with the program running and its window active, for all the tests of
 * a file; the page has window.marks for documents written with the selection marked.
 * `use(desktop, session)` hears of them once they run.
 */
export function shareMarkedProgram(use) {
  let desktop;
  let session;
  test.beforeAll(async () => {
    desktop = await Desktop.start();
    session = await desktop.launch();
    await session.execute(`${marks}; window.marks = { load: loadMarked, read: readMarked };`);
    await desktop.x('xdotool', 'windowactivate', '--sync', await session.window());
    use(desktop, session);
  });
  test.afterAll(async () => {
    await session?.end();
    await desktop?.stop();
  });
}

// One X display with a window manager and a WebDriver, shared by a test file.
export class Desktop {
  static async start({ windowManager = true, env = {} } = {}) {
    const d = new Desktop();
    d.home = mkdtempSync(join(tmpdir(), 'wendra-e2e-'));
    d.xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    const number = await new Promise((done, failed) => {
      let text = '';
      d.xvfb.stdio[3].on('data', (chunk) => {
        text += chunk;
        if (text.includes('\n')) done(text.trim());
      });
      d.xvfb.on('exit', () => failed(new Error('Xvfb did not start')));
    });
    d.display = `:${number}`;
    d.env = {
      ...process.env,
      DISPLAY: d.display,
      HOME: d.home,
      XDG_DATA_HOME: join(d.home, 'data'),
      XDG_CONFIG_HOME: join(d.home, 'config'),
      XDG_CACHE_HOME: join(d.home, 'cache'),
      GSETTINGS_BACKEND: 'memory',
      NO_AT_BRIDGE: '1',
      MESA_SHADER_CACHE_DISABLE: 'true',
      ...env,
    };
    delete d.env.WAYLAND_DISPLAY;
    if (windowManager) {
      // A window manager that dies while starting (on a busy machine) gets two more tries.
      let tries = 3;
      const startWm = () => {
        tries -= 1;
        d.wm = spawn('openbox', [], { env: d.env, stdio: 'ignore' });
        d.wm.on('exit', () => {
          if (!d.stopping && tries > 0) startWm();
        });
      };
      startWm();
      await waitFor(async () => (await d.x('xprop', '-root', '_NET_SUPPORTING_WM_CHECK')).includes('window id'), 'openbox', 60000);
    }
    d.port = await freePort();
    d.driver = spawn('WebKitWebDriver', [`--port=${d.port}`], { env: d.env, stdio: 'ignore' });
    await waitFor(async () => {
      try {
        return (await fetch(`http://127.0.0.1:${d.port}/status`)).ok;
      } catch {
        return false;
      }
    }, 'WebKitWebDriver');
    return d;
  }

  /** The visible top-level windows of the program's class, of every program running. */
  async windows() {
    return (await this.x('xdotool', 'search', '--onlyvisible', '--class', 'org.wendra.Wendra')).trim().split('\n').filter(Boolean);
  }

  async x(tool, ...args) {
    try {
      return (await run(tool, args, { env: this.env })).stdout;
    } catch (e) {
      return e.stdout || '';
    }
  }

  async stop() {
    this.stopping = true;
    stopChild(this.driver);
    stopChild(this.wm);
    stopChild(this.xvfb);
    await sleep(200);
    try {
      rmSync(this.home, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
    } catch {
      // A web process that outlived its program may still be writing there;
      // a leftover temporary folder harms nothing.
    }
  }

  // Starts the program under WebDriver. The program runs through a wrapper
  // that records its exit status.
  async launch(args = [], binary = program) {
    const dir = mkdtempSync(join(this.home, 'run-'));
    const status = join(dir, 'status');
    const wrapper = join(dir, 'wendra');
    writeFileSync(wrapper, `#!/bin/sh\n"${binary}" "$@"\necho $? > "${status}"\n`);
    chmodSync(wrapper, 0o755);
    // A program that a previous session ended may still be closing its window.
    const earlier = new Set(await this.windows());
    const session = await Session.create(this, wrapper, ['--automation', ...args]);
    session.statusFile = status;
    session.earlierWindows = earlier;
    // The page loads, draws its first frame, and only then builds the App.
    await waitFor(() => session.execute('return window.wendra !== undefined'), 'the App');
    return session;
  }
}

export class Session {
  static async create(desktop, binary, args) {
    const s = new Session();
    s.desktop = desktop;
    s.base = `http://127.0.0.1:${desktop.port}`;
    const answer = await s.wd('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
    });
    s.id = answer.sessionId;
    return s;
  }

  async wd(method, path, body) {
    const response = await fetch(this.base + path, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  }

  execute(script, ...args) {
    return this.wd('POST', `/session/${this.id}/execute/sync`, { script, args });
  }

  // Runs an async function body; its return value is the result.
  async evaluate(body, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
        .then((value) => done({ value }), (error) => done({ error: String(error) }));`;
    const result = await this.wd('POST', `/session/${this.id}/execute/async`, { script, args });
    if ('error' in result) throw new Error(result.error);
    return result.value;
  }

  // An IPC command through the injected bridge: { value } or { error }.
  async invoke(command, args) {
    return this.evaluate(
      `try { return { value: await window.__WENDRA_IPC__.invoke(args[0], args[1]) }; }
       catch (e) { return { error: e }; }`,
      command,
      args ?? {},
    );
  }

  title() {
    return this.wd('GET', `/session/${this.id}/title`);
  }

  /** The window as the X server shows it, as a PNG file. */
  async screenshot(file) {
    mkdirSync(dirname(file), { recursive: true });
    const screen = await XScreen.connect(this.desktop.display);
    try {
      writeFileSync(file, await screen.png(await this.geometry()));
    } finally {
      screen.close();
    }
  }

  // The program's top-level X window, once mapped: the largest of its class, since a
  // tooltip of a control under the pointer is a small window of the same class; not
  // one that was there before the session began.
  async window() {
    this.windowId ??= await waitFor(async () => {
      const ids = await this.ownWindows();
      let best = '';
      let bestArea = 0;
      for (const id of ids) {
        const info = await this.desktop.x('xwininfo', '-id', id);
        const size = (name) => Number(new RegExp(`${name}:\\s+(\\d+)`).exec(info)?.[1] ?? 0);
        const area = size('Width') * size('Height');
        if (area > bestArea) [best, bestArea] = [id, area];
      }
      return best;
    }, 'the window');
    return this.windowId;
  }

  /** The visible windows of the program's class that were not there before this session began. */
  async ownWindows() {
    return (await this.desktop.windows()).filter((id) => !this.earlierWindows.has(id));
  }

  async geometry() {
    const info = await this.desktop.x('xwininfo', '-id', await this.window());
    const field = (name) => Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(info)[1]);
    return { x: field('Absolute upper-left X'), y: field('Absolute upper-left Y'), width: field('Width'), height: field('Height') };
  }

  /** The document with its selection marked ("[" anchor, "]" focus, "|" caret); needs shareMarkedProgram's helpers. */
  readMarked() {
    return this.execute('return window.marks.read(window.wendra.ed)');
  }

  /** Loads a document written with its selection marked, as a freshly opened one: no history behind it. */
  loadMarked(html) {
    return this.execute('window.marks.load(window.wendra.ed, arguments[0]); window.wendra.ed.clearHistory(); return true', html);
  }

  /** Presses keys one after another with the X server's keyboard (xdotool names). */
  async keys(...names) {
    for (const k of names) await this.desktop.x('xdotool', 'key', '--delay', '80', k);
  }

  type(text) {
    return this.desktop.x('xdotool', 'type', '--delay', '60', text);
  }

  /**
   * Clicks the centre of the first shown element matching a selector, with the X
   * server's mouse, once it is there (the last click's effect may still be on its way).
   */
  async click(selector, button = 1) {
    const box = await waitFor(() => this.execute(`const e = document.querySelector(arguments[0]);
      if (!e || !e.getClientRects().length) return null;
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 }`, selector), selector);
    const origin = await this.geometry();
    await this.desktop.x('xdotool', 'mousemove', '--sync', String(Math.round(origin.x + box.x)), String(Math.round(origin.y + box.y)));
    await this.desktop.x('xdotool', 'click', String(button));
  }

  async exitStatus(timeout = 15000) {
    const text = await waitFor(() => existsSync(this.statusFile) && readFileSync(this.statusFile, 'utf8').trim(), 'the program to exit', timeout);
    return Number(text);
  }

  async end() {
    try {
      await this.wd('DELETE', `/session/${this.id}`);
    } catch {
      // The program may have ended already.
    }
  }
}
