import { describe, expect, it } from 'vitest';
import type { AnimationPalette } from './canvas';
import { mixColor } from './colors';
import { presetLook, PRESETS, type Look } from './looks';
import {
  ANIMATIONS, animationBackdrop, animationFactory, animationPalette, drawAnimationPreview, moveDrifter, moveFirefly, SCENE_COUNTS,
  type Drifter, type Firefly,
} from './scenes';

const W = 320;
const H = 180;
const STEP = 1 / 30;
const EMBER: AnimationPalette = { a: '#ff9d3c', b: '#2a1405', dark: true };
const IDS = ANIMATIONS.map((a) => a.id);

function newContext(w = W, h = H): CanvasRenderingContext2D {
  const canvas = document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  const ctx = canvas.getContext('2d', { willReadFrequently: true });
  if (!ctx) throw new Error('no 2D context');
  return ctx;
}

function sceneFactory(id: string) {
  const factory = animationFactory(id);
  if (!factory) throw new Error(`no scene ${id}`);
  return factory;
}

const pixelsOf = (ctx: CanvasRenderingContext2D) => ctx.getImageData(0, 0, ctx.canvas.width, ctx.canvas.height).data;

/** The RGBA values of the pixels that pass the test. */
function pixelsWhere(data: Uint8ClampedArray, test: (r: number, g: number, b: number, a: number) => boolean): number[][] {
  const found: number[][] = [];
  for (let i = 0; i < data.length; i += 4) {
    if (test(data[i], data[i + 1], data[i + 2], data[i + 3])) found.push([data[i], data[i + 1], data[i + 2], data[i + 3]]);
  }
  return found;
}

function channelsOf(color: string): number[] {
  const n = parseInt(color.slice(1), 16);
  return [n >> 16, (n >> 8) & 255, n & 255];
}

/** A look without a wallpaper whose accent and title bar are both `color`. */
function lookIn(color: string): Look {
  const look = presetLook('dark');
  look.c.accent = color;
  look.c.bar = color;
  return look;
}

function previewOf(id: string, look: Look): CanvasRenderingContext2D {
  const ctx = newContext(160, 90);
  drawAnimationPreview(ctx.canvas, id, look);
  return ctx;
}

describe('the scene list', () => {
  it('offers the ten scenes in panel order', () => {
    expect(ANIMATIONS.map((a) => [a.id, a.label])).toEqual([
      ['blackhole', 'Black Hole'], ['warp', 'Warp Speed'], ['aurora', 'Aurora'], ['retro', 'Retro Sun'], ['waves', 'Waves'],
      ['fireflies', 'Fireflies'], ['rain', 'Rain'], ['snow', 'Snowfall'], ['lava', 'Lava Lamp'], ['constellation', 'Constellation'],
    ]);
  });

  it.each([
    ['a listed id', 'rain', ANIMATIONS[6].factory],
    ['"none"', 'none', null],
    ['an id in another letter case', 'Rain', null],
  ])('answers the factory for %s', (_name, id, factory) => {
    expect(animationFactory(id)).toBe(factory);
  });
});

describe('animationPalette and animationBackdrop', () => {
  it.each([
    ['a dark look with a wallpaper gradient, mixing its start with the bar', 'blackhole', { a: '#ff9d3c', b: '#1a0d0c', dark: true }],
    ['a light look with a wallpaper gradient', 'snowday', { a: '#4a90d9', b: '#82b3e4', dark: false }],
    ['a look without a wallpaper, taking the bar as it is', 'classic', { a: '#2b5fb4', b: '#2b5fb4', dark: false }],
  ])('takes the palette of %s', (_name, id, palette) => {
    expect(animationPalette(presetLook(id))).toEqual(palette);
  });

  it('darkens the accent for the backdrop', () => {
    expect(animationBackdrop(presetLook('classic'))).toBe('#101931');
  });
});

describe('the scenes', () => {
  it.each(IDS)('%s draws a moving picture and hands the context back in its normal state', (id) => {
    const ctx = newContext();
    const frame = sceneFactory(id)(W, H, EMBER, 1);
    const play = (from: number, count: number) => {
      for (let i = 0; i < count; i++) frame(ctx, from + i * STEP, STEP);
      return pixelsOf(ctx);
    };
    const first = play(1, 2);
    const later = play(1 + 2 * STEP, 10);
    expect(pixelsWhere(first, (_r, _g, _b, a) => a > 0).length).toBeGreaterThan(100);
    let changed = 0;
    for (let i = 0; i < first.length; i += 4) if (first[i] !== later[i] || first[i + 3] !== later[i + 3]) changed++;
    expect(changed).toBeGreaterThan(20);
    expect(ctx.globalCompositeOperation).toBe('source-over');
    expect(ctx.globalAlpha).toBe(1);
    expect(ctx.getTransform().isIdentity).toBe(true);
  });

  /** Draws one frame over an opaque magenta canvas, as if over the last frame, and answers the pixels. */
  function overOldFrame(id: string): Uint8ClampedArray {
    const ctx = newContext();
    ctx.fillStyle = '#ff00ff';
    ctx.fillRect(0, 0, W, H);
    sceneFactory(id)(W, H, EMBER, 0.25)(ctx, 1, STEP);
    const data = pixelsOf(ctx);
    expect(pixelsWhere(data, (r, g, b, a) => r === 255 && g === 0 && b === 255 && a === 255)).toEqual([]);
    return data;
  }
  const transparentIn = (data: Uint8ClampedArray) => pixelsWhere(data, (_r, _g, _b, a) => a < 255).length;
  const OWN_BACKGROUND = ['blackhole', 'warp', 'aurora', 'retro'];

  it.each(OWN_BACKGROUND)('%s covers the last frame with its own background', (id) => {
    expect(transparentIn(overOldFrame(id))).toBe(0);
  });

  it.each(IDS.filter((id) => !OWN_BACKGROUND.includes(id)))('%s clears the last frame so that the wallpaper shows', (id) => {
    expect(transparentIn(overOldFrame(id))).toBeGreaterThan(0);
  });

  it.each([
    ['black hole sparks', 'blackhole', 0.25, 18],
    ['raindrops', 'rain', 0.25, 55],
    ['lava blobs', 'lava', 0.25, 4],
    ['warp stars', 'warp', 1.5, 345],
    ['constellation points', 'constellation', 1.5, 96],
  ] as const)('holds the number of %s for the amount', (_name, id, k, count) => {
    expect(SCENE_COUNTS[id](k)).toBe(count);
  });

  it.each([['light', false], ['dark', true]])('lets white snow fall on a %s look', (_name, dark) => {
    const ctx = newContext();
    const frame = sceneFactory('snow')(W, H, { a: '#ff0000', b: '#0000ff', dark }, 1);
    frame(ctx, 1, STEP);
    const flakes = pixelsWhere(pixelsOf(ctx), (_r, _g, _b, a) => a >= 64);
    expect(flakes.length).toBeGreaterThan(0);
    expect(flakes.filter(([r, g, b]) => Math.min(r, g, b) < 245)).toEqual([]);
  });

  it.each([
    ['dark', '#02101f', true],
    ['light', '#ffffff', false],
  ])('mixes the waves of a %s look towards %s', (_name, depth, dark) => {
    const ctx = newContext();
    sceneFactory('waves')(W, H, { a: '#ff0000', b: '#0000ff', dark }, 1)(ctx, 1, STEP);
    // Near the bottom all five layers overlap, each at opacity 0.3 over the last.
    let alpha = 0;
    let premultiplied = [0, 0, 0];
    for (let r = 0; r < 5; r++) {
      const layer = channelsOf(mixColor('#ff0000', depth, 0.15 + 0.13 * r));
      premultiplied = premultiplied.map((v, i) => layer[i] * 0.3 + v * 0.7);
      alpha = 0.3 + alpha * 0.7;
    }
    const [r, g, b, a] = ctx.getImageData(W / 2, H - 2, 1, 1).data;
    const expected = [...premultiplied.map((v) => v / alpha), alpha * 255];
    [r, g, b, a].forEach((v, i) => expect(Math.abs(v - expected[i])).toBeLessThanOrEqual(4));
  });
});

describe('moveFirefly', () => {
  const fly = (x: number, y: number, heading: number): Firefly => ({ x, y, heading, speed: 20, phase: 0, size: 1 });

  it.each([
    ['the right edge comes in at the left', fly(W - 1, 90, 0), 1, 90],
    ['the left edge comes in at the right', fly(1, 90, Math.PI), W - 1, 90],
    ['the bottom edge comes in at the top', fly(100, H - 1, Math.PI / 2), 100, 1],
    ['the top edge comes in at the bottom', fly(100, 1, -Math.PI / 2), 100, H - 1],
    ['inside the canvas moves on', fly(100, 90, 0), 102, 90],
  ])('leaving %s', (_name, f, x, y) => {
    // At t = 0 and phase 0 the heading does not turn, so a step of 0.1 s moves it by 2.
    moveFirefly(f, 0, 0.1, W, H);
    expect(f.x).toBeCloseTo(x, 6);
    expect(f.y).toBeCloseTo(y, 6);
  });
});

describe('moveDrifter', () => {
  it.each([
    ['the right edge', { x: W - 0.5, y: 90, vx: 9, vy: 3 }, { vx: -9, vy: 3 }],
    ['the left edge', { x: 0.5, y: 90, vx: -9, vy: 3 }, { vx: 9, vy: 3 }],
    ['the bottom edge', { x: 100, y: H - 0.5, vx: 3, vy: 9 }, { vx: 3, vy: -9 }],
    ['the top edge', { x: 100, y: 0.5, vx: 3, vy: -9 }, { vx: 3, vy: 9 }],
  ])('turns a point leaving by %s back in', (_name, start: Drifter, velocity) => {
    const p = { ...start };
    moveDrifter(p, 0.1, W, H);
    expect({ vx: p.vx, vy: p.vy }).toEqual(velocity);
    moveDrifter(p, 0.1, W, H);
    expect(p.x >= 0 && p.x <= W && p.y >= 0 && p.y <= H).toBe(true);
  });

  it('keeps the velocity of a point inside the canvas', () => {
    const p = { x: 100, y: 90, vx: 9, vy: -3 };
    moveDrifter(p, 0.1, W, H);
    expect([p.x, p.y, p.vx, p.vy].map((v) => Math.round(v * 1000) / 1000)).toEqual([100.9, 89.7, 9, -3]);
  });
});

describe('drawAnimationPreview', () => {
  const animated = PRESETS.filter((p) => p.look.anim.id !== 'none').map((p) => [p.look.anim.id, p.look] as const);

  it.each(animated)('draws %s as a complete picture over its look\'s wallpaper', (id, look) => {
    const data = pixelsOf(previewOf(id, look));
    expect(pixelsWhere(data, (_r, _g, _b, a) => a < 255)).toEqual([]);
    const [fr, fg, fb] = channelsOf(mixColor(look.wall.a, look.wall.b, 0.5));
    expect(pixelsWhere(data, (r, g, b) => r !== fr || g !== fg || b !== fb).length).toBeGreaterThan(0);
  });

  it.each(IDS)('colours %s after the look', (id) => {
    const mean = (color: string) => {
      const data = pixelsOf(previewOf(id, lookIn(color)));
      const sums = [0, 0];
      for (let i = 0; i < data.length; i += 4) {
        sums[0] += data[i];
        sums[1] += data[i + 1];
      }
      return sums;
    };
    const [redR, redG] = mean('#ff0000');
    const [greenR, greenG] = mean('#00ff00');
    expect(redR).toBeGreaterThan(greenR);
    expect(greenG).toBeGreaterThan(redG);
  });

  it('leaves the canvas alone for an id without a scene', () => {
    const data = pixelsOf(previewOf('none', presetLook('blackhole')));
    expect(pixelsWhere(data, (_r, _g, _b, a) => a > 0)).toEqual([]);
  });
});
