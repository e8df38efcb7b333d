// The two engines that Wendra runs on, behind the same few calls, so that each
// figure is written once: Debian's Chromium in browser mode, and the desktop
// program (GTK and WebKitGTK) in a private X server. Keys are real key events:
// Chromium's input pipeline, and the X server's through xdotool for the program.
import { existsSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { Desktop } from '../tests/host/harness.mjs';
import { openPage } from './harness.mjs';
import { treeCpuSeconds } from './processes.mjs';

export const ENGINES = ['chromium', 'webkitgtk'];

// Playwright's key names where xdotool's keysyms differ.
const KEYSYMS = { Enter: 'Return', Backspace: 'BackSpace' };
// Long enough for a paste that takes tens of seconds, short enough that a build
// whose page takes minutes to lay out a long document does not hold up the rest.
export const STEP_LIMIT_MS = 60_000;

async function openChromium(build) {
  const { page, browser, close } = await openPage(build.dist);
  return {
    name: 'chromium',
    // Every process of the browser: the page's renderer, the compositor's and the browser's own.
    async cpuSeconds() {
      const cdp = await browser.newBrowserCDPSession();
      const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
      await cdp.detach();
      return processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
    },
    // As an expression rather than a function, so that arguments of several
    // megabytes go in one piece and the function stays a plain page function.
    evaluate: (fn, ...args) => page.evaluate(`(${fn})(...${JSON.stringify(args)})`),
    press: (key) => page.keyboard.press(key),
    click: (x, y) => page.mouse.click(x, y),
    async repeatKey(key, count, gapMs) {
      const pressed = [];
      for (let i = 0; i < count; i++) {
        pressed.push(page.keyboard.press(key));
        await sleep(gapMs);
      }
      await Promise.all(pressed);
    },
    // At a steady pace whether or not the page keeps up, as a person types and as
    // xdotool does: keys the page is too busy for wait in its input queue.
    async type(text, gapMs) {
      const pressed = [];
      for (const ch of text) {
        pressed.push(page.keyboard.press(ch));
        await sleep(gapMs);
      }
      await Promise.all(pressed);
    },
    close,
    kill: close,
  };
}

async function openWebKitGtk(build) {
  const desktop = await Desktop.start();
  try {
    const session = await desktop.launch([], build.program);
    // WebDriver's own limit on a script, longer than ours, so that a slow step ends as PageStuck.
    await session.wd('POST', `/session/${session.id}/timeouts`, { script: STEP_LIMIT_MS * 2 });
    await desktop.x('xdotool', 'windowactivate', '--sync', await session.window());
    return {
      name: 'webkitgtk',
      // The program and its web processes, all started by the WebDriver.
      cpuSeconds: async () => treeCpuSeconds(desktop.driver.pid),
      evaluate: (fn, ...args) => session.evaluate(`return (${fn})(...args);`, ...args),
      press: (key) => desktop.x('xdotool', 'key', KEYSYMS[key] ?? key),
      repeatKey: (key, count, gapMs) => desktop.x('xdotool', 'key', '--repeat', String(count), '--delay', String(gapMs), KEYSYMS[key] ?? key),
      // The web view fills the undecorated window: page coordinates are the window's.
      async click(x, y) {
        const origin = await session.geometry();
        await desktop.x('xdotool', 'mousemove', '--sync', String(Math.round(origin.x + x)), String(Math.round(origin.y + y)));
        await desktop.x('xdotool', 'click', '1');
      },
      type: (text, gapMs) => desktop.x('xdotool', 'type', '--delay', String(gapMs), '--', text),
      async close() {
        await session.end();
        await desktop.stop();
      },
      // A busy page would keep the program from closing; it ends with its X server.
      kill: () => desktop.stop(),
    };
  } catch (e) {
    await desktop.stop();
    throw e;
  }
}

/** The page took too long over one call. */
export class PageStuck extends Error {}

/** `work`, or PageStuck once it has taken `ms`; what `work` does after that is ignored. */
export async function within(work, ms, what) {
  let timer;
  const late = new Promise((_, failed) => {
    timer = setTimeout(() => failed(new PageStuck(`${what} took over ${ms / 1000} s`)), ms);
  });
  work.catch(() => {});
  try {
    return await Promise.race([work, late]);
  } finally {
    clearTimeout(timer);
  }
}

/**
 * Opens the build in the named engine with the page loaded, runs `use(engine)` and
 * closes it again. A build without the desktop program is skipped there. A page
 * that takes over STEP_LIMIT_MS over one call ends the run for that build: the
 * figures measured so far stand, the rest are left out.
 */
export async function withEngine(name, build, use) {
  if (name === 'webkitgtk' && !existsSync(build.program)) {
    console.log(`${build.program} is missing; its webkitgtk figures are skipped`);
    return;
  }
  const engine = await (name === 'chromium' ? openChromium : openWebKitGtk)(build);
  const limited = (work, what, ms = STEP_LIMIT_MS) => within(work, ms, `${name}${build.suffix}: ${what}`);
  let stuck = false;
  try {
    await use({
      name,
      evaluate: (fn, ...args) => limited(engine.evaluate(fn, ...args), fn.name),
      press: (key) => limited(engine.press(key), `the key ${key}`),
      cpuSeconds: () => engine.cpuSeconds(),
      click: (x, y) => limited(engine.click(x, y), 'a click'),
      repeatKey: (key, count, gapMs) => limited(engine.repeatKey(key, count, gapMs), `the key ${key}`, STEP_LIMIT_MS + 2 * count * gapMs),
      // Typing takes its own time at its pace, and a page that falls behind as long again.
      type: (text, gapMs) => limited(engine.type(text, gapMs), 'typing', STEP_LIMIT_MS + 2 * text.length * gapMs),
    });
  } catch (e) {
    if (!(e instanceof PageStuck)) throw e;
    stuck = true;
    console.log(`${e.message}; the figures of this build not printed below were left out`);
  } finally {
    await (stuck ? engine.kill() : engine.close());
  }
}
