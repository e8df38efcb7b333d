// Opening a .wendra file of about 300 and 1,000 pages, written by the page's own
// serializer. The desktop program, started with the file named on its command
// line: from the start to the first moment its window shows the document's text,
// seen on the screen so that it holds for any build, and the marks the page sets on
// the way ("wendra.open.*", from navigation start) when it sets them. Browser mode
// has no command line: there, the time of openBytes to the next frame and until
// the pages are laid out.
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { Desktop } from '../tests/host/harness.mjs';
import { current } from './builds.mjs';
import { PageStuck, STEP_LIMIT_MS, within, withEngine } from './engines.mjs';
import { generateDocument, measureBuilds, median, repeat } from './harness.mjs';
import { holdFile, installProbe, openHeldFile, openMarks, wendraFile } from './page-probe.mjs';
import { XScreen } from './x-screen.mjs';

const SIZES = [['300p', 6000], ['1000p', 20000]];
// Each open is made this many times within the budget.
const RUNS = 3;
const RUN_BUDGET_MS = 30000;
// The marks are only read while the page answers soon after the text shows.
const MARKS_LIMIT_MS = 20000;
// A band across the middle of the screen, where the program's window shows the
// first page below its first lines: an empty page there is one colour, lines of
// text bring the shades of their smoothed edges.
const BAND = { width: 640, height: 160 };
const TEXT_COLOURS = 8;

const folder = mkdtempSync(join(tmpdir(), 'wendra-open-'));
const files = new Map();
await withEngine('chromium', current, async (engine) => {
  for (const [size, blocks] of SIZES) {
    const file = join(folder, `${size}.wendra`);
    writeFileSync(file, await engine.evaluate(wendraFile, generateDocument(42, blocks)));
    files.set(size, file);
  }
});

try {
  await measureBuilds((build, record) => withEngine('chromium', build, async (engine) => {
    await engine.evaluate(installProbe);
    for (const [size] of SIZES) {
      await engine.evaluate(holdFile, readFileSync(files.get(size), 'utf8'));
      const runs = await repeat(RUNS, RUN_BUDGET_MS, () => engine.evaluate(openHeldFile, `${size}.wendra`));
      record(`open.chromium.${size}.pages`, runs[0].pages, 'pages');
      record(`open.chromium.${size}.in_page_to_frame.median`, median(runs.map((r) => r.frame)), 'ms');
      record(`open.chromium.${size}.in_page_to_laid_out.median`, median(runs.map((r) => r.laidOut)), 'ms');
    }
  }));

  await measureBuilds(async (build, record) => {
    if (!existsSync(build.program)) {
      console.log(`${build.program} is missing; its webkitgtk figures are skipped`);
      return;
    }
    for (const [size] of SIZES) {
      const runs = (await repeat(RUNS, RUN_BUDGET_MS, async () => {
        try {
          return await startWithFile(build.program, files.get(size));
        } catch (e) {
          if (!(e instanceof PageStuck)) throw e;
          console.log(`webkitgtk${build.suffix} ${size}: ${e.message}`);
          return null;
        }
      })).filter((r) => r);
      if (!runs.length) continue;
      record(`open.webkitgtk.${size}.runs`, runs.length, 'runs');
      record(`open.webkitgtk.${size}.start_to_shown.median`, median(runs.map((r) => r.shown)), 'ms');
      const answered = runs.filter((r) => r.marks);
      if (!answered.length) continue;
      record(`open.webkitgtk.${size}.navigation_start.median`, median(answered.map((r) => r.navigationStart)), 'ms');
      for (const name of Object.keys(answered[0].marks)) {
        const times = answered.map((r) => r.marks[name]).filter((t) => t !== undefined);
        record(`open.webkitgtk.${size}.mark.${name}.median`, median(times), 'ms');
      }
    }
  });
} finally {
  rmSync(folder, { recursive: true, force: true });
}

/**
 * Starts the program on a display of its own with the file on its command line
 * and watches the screen until the document's text shows. Then, from the page:
 * its navigation start after the program's start and its open marks, unless the
 * page is still too busy to answer.
 */
async function startWithFile(program, file) {
  const desktop = await Desktop.start({ windowManager: false });
  const screen = await XScreen.connect(desktop.display);
  try {
    const band = { ...BAND, x: (screen.width - BAND.width) >> 1, y: (screen.height - BAND.height) >> 1 };
    const started = Date.now();
    const t0 = performance.now();
    // Through WebDriver, so that the page can be asked afterwards; the program is
    // started at once on this request.
    const launching = desktop.launch([file], program);
    // A program that fails to start ends the watch at once with its error.
    const failed = launching.then(() => new Promise(() => {}));
    let watching = true;
    try {
      const watch = async () => {
        while (watching && (await screen.colours(band)) <= TEXT_COLOURS) await sleep(20);
      };
      await within(Promise.race([watch(), failed]), STEP_LIMIT_MS, `the document's text to show`);
    } finally {
      watching = false;
    }
    const shown = performance.now() - t0;
    try {
      const session = await within(launching, MARKS_LIMIT_MS, 'WebDriver');
      const { origin, marks } = await within(
        session.evaluate(`return { origin: performance.timeOrigin, marks: (${openMarks})() };`),
        MARKS_LIMIT_MS,
        'the open marks',
      );
      return { shown, navigationStart: origin - started, marks };
    } catch (e) {
      if (!(e instanceof PageStuck)) throw e;
      return { shown };
    }
  } finally {
    screen.close();
    await desktop.stop();
  }
}
