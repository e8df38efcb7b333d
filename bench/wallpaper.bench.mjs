// The animated wallpaper in both engines at the desktop window's size. For each scene
// at each quality: the frames drawn per second, the main-thread time of a frame, the
// share of one core the page spends drawing, and the processor share of the whole
// program (web processes included), next to the engine's floor for any animation at
// that rate. Then typing at the end of the 300-page bench document with the scene that
// costs most per frame at the default quality, next to the same look without
// animation, in alternating runs.
import { setTimeout as sleep } from 'node:timers/promises';
import { ENGINES, withEngine } from './engines.mjs';
import { current } from './builds.mjs';
import { generateDocument, median, quantile, report } from './harness.mjs';
import { installProbe, loadDocument, runFloor, runScene, sceneFrames, startTyping, stopTyping } from './page-probe.mjs';

const SCENES = ['blackhole', 'warp', 'aurora', 'retro', 'waves', 'fireflies', 'rain', 'snow', 'lava', 'constellation'];
const QUALITIES = [['eco', 20], ['balanced', 30], ['smooth', 60]];
const SETTLE_MS = 3000;
const MEASURE_MS = 3000;
const KEY_GAP_MS = 100;
const TYPED = 'the quick brown fox jumps over the lazy dog '.slice(0, 40);
const TYPING_ROUNDS = 3;

/** Frames and the processor share while `start` keeps something running for MEASURE_MS. */
async function measure(engine, start) {
  await start();
  await sleep(500);
  await engine.evaluate(sceneFrames);
  const cpu0 = await engine.cpuSeconds();
  const t0 = performance.now();
  await sleep(MEASURE_MS);
  const frames = await engine.evaluate(sceneFrames);
  const cpu1 = await engine.cpuSeconds();
  const seconds = (performance.now() - t0) / 1000;
  const busy = frames.reduce((sum, ms) => sum + ms, 0) / 1000;
  return { fps: frames.length / seconds, frameMs: median(frames), pageShare: (busy / seconds) * 100, share: ((cpu1 - cpu0) / seconds) * 100 };
}

/** Key times over alternating runs of typing with and without the scene. */
async function typing(engine, scene) {
  const times = { still: { change: [], frame: [] }, moving: { change: [], frame: [] } };
  for (let round = 0; round < TYPING_ROUNDS; round++) {
    for (const run of ['still', 'moving']) {
      await engine.evaluate(runScene, run === 'still' ? 'none' : scene, 'balanced', true);
      await engine.evaluate(startTyping);
      await engine.type(TYPED, KEY_GAP_MS);
      const { keys, text } = await engine.evaluate(stopTyping, TYPED.length);
      if (text !== TYPED) throw new Error(`${engine.name}: typed "${TYPED}", the document ends "${text}"`);
      for (const field of ['change', 'frame']) times[run][field].push(...keys.map((k) => k[field]).filter((t) => t !== null));
    }
  }
  return times;
}

for (const name of ENGINES) {
  await withEngine(name, current, async (engine) => {
    await engine.evaluate(installProbe);
    await sleep(SETTLE_MS);
    const idle = await measure(engine, () => engine.evaluate(runScene, 'none', 'eco'));
    report(`wallpaper.${name}.idle.cpu_share`, idle.share, '%');
    for (const [quality, fps] of QUALITIES) {
      const floor = await measure(engine, () => engine.evaluate(runFloor, fps));
      report(`wallpaper.${name}.floor_${fps}fps.cpu_share`, floor.share, '%');
    }
    await engine.evaluate(runFloor, 0);
    let busiest = { scene: SCENES[0], frameMs: -1 };
    for (const scene of SCENES) {
      for (const [quality] of QUALITIES) {
        const r = await measure(engine, () => engine.evaluate(runScene, scene, quality));
        const at = `wallpaper.${name}.${scene}.${quality}`;
        report(`${at}.fps`, r.fps, 'fps');
        report(`${at}.frame_main_thread.median`, r.frameMs, 'ms');
        report(`${at}.page_share`, r.pageShare, '%');
        report(`${at}.cpu_share`, r.share, '%');
        if (quality === 'balanced' && r.frameMs > busiest.frameMs) busiest = { scene, frameMs: r.frameMs };
      }
    }
    await engine.evaluate(runScene, 'none', 'eco');
    await engine.evaluate(loadDocument, generateDocument(42, 6000));
    const times = await typing(engine, busiest.scene);
    const at = `wallpaper.${name}.300p.typing`;
    for (const field of ['change', 'frame']) {
      const still = quantile(times.still[field], 0.5);
      const moving = quantile(times.moving[field], 0.5);
      report(`${at}.still_wallpaper.key_to_${field}.p50`, still, 'ms');
      report(`${at}.${busiest.scene}_balanced.key_to_${field}.p50`, moving, 'ms');
      report(`${at}.added_by_animation.key_to_${field}.p50`, moving - still, 'ms');
    }
  });
}
