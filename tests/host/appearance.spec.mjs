// The appearance panel and the animated wallpaper in the desktop program, used with
// real clicks and keys. A driven program keeps its page's storage only for its session,
// so the restart is checked on the program run as a user runs it: a theme saved in the
// panel is in the program's storage and in force, animated, at the next start. Picking,
// Undo and Reset; the animation stopping when another program takes the focus or the
// window is minimized, and going on when the window comes back.
import { test, expect } from '@playwright/test';
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { XScreen } from '../../bench/x-screen.mjs';
import { program, reports, shareDesktop, waitFor } from './harness.mjs';

let desktop;
let session;
shareDesktop((d) => { desktop = d; });
test.afterEach(async () => {
  await session?.end();
  session = undefined;
});

const here = dirname(fileURLToPath(import.meta.url));
const dir = join(reports, 'appearance');
const THEMES_BUTTON = '#ribbon [title="Themes, colors and animated backgrounds"]';
const CLASSIC_BAR = [0x2b, 0x5f, 0xb4];
const look = () => session.execute('const l = window.wendra.looks.look; return { id: l.id, name: l.name, anim: l.anim.id, accent: l.c.accent }');
const wallpaper = () => session.execute('const w = window.wendra.wallpaper; return { running: w.running, t: w.t, shown: !w.root.hidden }');
const card = (name) => `#studio .theme-card[title="${name}"]`;
/** A selector for the first element of `selector` whose text starts with `text`, once there is one. */
const withText = async (selector, text) => {
  await waitFor(() => session.execute(`const e = [...document.querySelectorAll(arguments[0])].find((x) => x.textContent.startsWith(arguments[1]));
    e?.setAttribute('data-probe', arguments[1]); return !!e`, selector, text), `${selector} ${text}`);
  return `[data-probe="${text}"]`;
};
const footButton = (label) => withText('#studio .st-foot button', label);
const panelShown = () => session.execute('return !!document.querySelector("#studio:not([hidden])")');

async function start() {
  session = await desktop.launch();
  await desktop.x('xdotool', 'windowactivate', '--sync', await session.window());
  await session.execute('window.wendra.ed.focus(); return true');
}

async function openPanel() {
  await session.click('#tab-view');
  await session.click(THEMES_BUTTON);
  await expect.poll(panelShown).toBe(true);
}

/** Where an element's centre is in the window, once it is there. */
const centre = (selector) => waitFor(() => session.execute(`const e = document.querySelector(arguments[0]);
  if (!e) return null;
  const r = e.getBoundingClientRect();
  return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) }`, selector), selector);

/** Everything in the web view's local storage files (its write-ahead log too), read as the UTF-16 their values are kept in, at either byte alignment. */
function storedText() {
  const folder = join(desktop.env.XDG_DATA_HOME, 'org.wendra.Wendra');
  const files = readdirSync(folder, { recursive: true }).filter((f) => String(f).includes('localstorage.sqlite3'));
  return files.map((f) => {
    let bytes;
    try {
      bytes = readFileSync(join(folder, String(f)));
    } catch {
      // The web view's storage process, ending after the program, took its log away meanwhile.
      return '';
    }
    return bytes.toString('utf16le') + bytes.subarray(1).toString('utf16le');
  }).join('');
}

/** The program as a user starts it, without a driver: its window, once it has painted. */
async function runPlain() {
  const screen = await XScreen.connect(desktop.display);
  // A program that a previous test ended may still be closing its window.
  const earlier = new Set(await desktop.windows());
  const child = spawn(program, [], { env: desktop.env, stdio: 'ignore' });
  const exited = new Promise((done) => child.on('exit', (code) => done(code)));
  // The window of its size: a tooltip is a small window of the same class.
  const { id, origin } = await waitFor(async () => {
    for (const id of (await desktop.windows()).filter((w) => !earlier.has(w))) {
      const info = await desktop.x('xwininfo', '-id', id);
      const field = (name) => Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(info)?.[1]);
      if (field('Width') === 1280 && field('Height') === 820) return { id, origin: { x: field('Absolute upper-left X'), y: field('Absolute upper-left Y') } };
    }
    return null;
  }, 'the window', 30000);
  await desktop.x('xdotool', 'windowactivate', '--sync', id);
  await waitFor(async () => (await screen.colours({ ...origin, width: 1280, height: 32 })) > 4, 'the first paint', 30000);
  await sleep(1500);
  return {
    origin,
    async click({ x, y }) {
      await desktop.x('xdotool', 'mousemove', '--sync', String(origin.x + x), String(origin.y + y));
      await desktop.x('xdotool', 'click', '1');
      await sleep(600);
    },
    /** The colour of one pixel of the window, as [r, g, b]. */
    async pixel(x, y) {
      const p = await screen.pixels({ x: origin.x + x, y: origin.y + y, width: 1, height: 1 });
      return [p[2], p[1], p[0]];
    },
    region: (rect) => screen.pixels({ ...rect, x: origin.x + rect.x, y: origin.y + rect.y }),
    async close() {
      screen.close();
      // The window manager sometimes misses the first Alt+F4 after a start (a second
      // one closes at once): the keys are pressed again, a few times at most.
      for (let attempt = 0; attempt < 3; attempt++) {
        await desktop.x('xdotool', 'key', 'alt+F4');
        if (await Promise.race([exited.then(() => true), sleep(5000).then(() => false)])) break;
      }
      return exited;
    },
  };
}

test('a theme saved in the panel is in the program\'s storage and in force, animated, after a restart', async () => {
  // Where the controls are, read from a driven run: the window and its layout are the same.
  await start();
  const tabView = await centre('#tab-view');
  await session.click('#tab-view');
  const themes = await centre(THEMES_BUTTON);
  await session.click(THEMES_BUTTON);
  await expect.poll(panelShown).toBe(true);
  const warp = await centre(card('Warp Drive'));
  const save = await centre(await footButton('Save as theme'));
  await session.end();
  session = undefined;

  const first = await runPlain();
  for (const at of [tabView, themes, warp, save]) await first.click(at);
  await desktop.x('xdotool', 'key', 'ctrl+a');
  await desktop.x('xdotool', 'type', '--delay', '40', 'Night garden');
  await desktop.x('xdotool', 'key', 'Return');
  // The look is stored a moment after the last change.
  await sleep(1500);
  expect(await first.close()).toBe(0);

  const second = await runPlain();
  const bar = await second.pixel(1000, 16);
  expect(bar).not.toEqual(CLASSIC_BAR);
  // Warp Drive's title bar is a deep blue.
  expect(Math.max(...bar)).toBeLessThan(90);
  const area = { x: 10, y: 200, width: 200, height: 400 };
  const before = await second.region(area);
  await sleep(500);
  expect((await second.region(area)).equals(before)).toBe(false);
  expect(await second.close()).toBe(0);
  // The saved theme is in the program's storage under its name.
  expect(storedText().includes('Night garden')).toBe(true);
});

test('a picked theme previews at once, Undo takes it back, Reset brings back the default look, Escape closes; the File view\'s Appearance card opens it', async () => {
  await start();
  await openPanel();
  const classic = await look();
  await session.click(card('Warp Drive'));
  await expect.poll(look).toMatchObject({ name: 'Warp Drive', anim: 'warp' });
  await expect.poll(async () => (await wallpaper()).t).toBeGreaterThan(0.3);
  await session.screenshot(join(dir, 'studio-warp-webkitgtk.png'));
  await session.click(await footButton('Undo'));
  await expect.poll(look).toEqual(classic);
  await expect.poll(wallpaper).toMatchObject({ running: false, shown: false });
  await session.click(card('Warp Drive'));
  await expect.poll(look).toMatchObject({ anim: 'warp' });
  // The default look of the same darkness as the dark Warp Drive.
  await session.click(await footButton('Reset'));
  await expect.poll(look).toMatchObject({ id: 'dark', anim: 'none' });
  await session.keys('Escape');
  await expect.poll(panelShown).toBe(false);
  expect(await session.execute('return document.activeElement === window.wendra.ed.root')).toBe(true);

  // The File view's Appearance card leads to the same panel.
  await session.click('#tabs .tab.file');
  await session.click(await withText('#backstage .bs-nav button', 'Options'));
  await session.click(await withText('#backstage .bs-card', 'Appearance'));
  await expect.poll(panelShown).toBe(true);
  expect(await session.execute('return window.wendra.backstageOpen()')).toBe(false);
});

test('the animation stops while another program has the focus or the window is minimized', async () => {
  await start();
  await session.execute(`const l = JSON.parse(JSON.stringify(window.wendra.looks.look));
    Object.assign(l.wall, { mode: 'gradient' }); Object.assign(l.anim, { id: 'rain', pauseUnfocused: true });
    window.wendra.setLook(l); return true`);
  await expect.poll(wallpaper).toMatchObject({ running: true });
  const other = spawn('/usr/bin/python3', [join(here, 'other-window.py')], { env: desktop.env, stdio: ['ignore', 'pipe', 'ignore'] });
  try {
    await new Promise((done) => other.stdout.once('data', done));
    const otherId = await waitFor(async () => (await desktop.x('xdotool', 'search', '--onlyvisible', '--name', '^Another program$')).trim().split('\n')[0], 'the other window');
    await desktop.x('xdotool', 'windowactivate', '--sync', otherId);
    await expect.poll(wallpaper).toMatchObject({ running: false });
    const t = (await wallpaper()).t;
    await sleep(300);
    expect((await wallpaper()).t).toBe(t);
  } finally {
    other.kill();
  }
  await desktop.x('xdotool', 'windowactivate', '--sync', await session.window());
  await expect.poll(wallpaper).toMatchObject({ running: true });

  await desktop.x('xdotool', 'windowminimize', '--sync', await session.window());
  await expect.poll(() => session.execute('return [document.visibilityState, window.wendra.wallpaper.running]')).toEqual(['hidden', false]);
  await desktop.x('xdotool', 'windowactivate', '--sync', await session.window());
  await expect.poll(wallpaper).toMatchObject({ running: true });
});
