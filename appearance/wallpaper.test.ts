import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cloneLook, presetLook, type Look } from './looks';
import { animationBackdrop } from './scenes';
import { textureImage } from './textures';
import { canvasSize, TYPING_HOLD_MS, WallpaperEngine } from './wallpaper';

/** The classic look with some of its parts changed. */
function lookWith(change: (look: Look) => void): Look {
  const look = cloneLook(presetLook('classic'));
  change(look);
  return look;
}
const animatedLook = (id = 'rain') => lookWith((l) => { l.anim.id = id; });

let covered = false;
let engine: WallpaperEngine;

beforeEach(() => {
  document.body.insertAdjacentHTML('afterbegin',
    '<div id="wallpaper" hidden><div id="wp-base"></div><div id="wp-tex"></div><canvas id="wp-anim" hidden></canvas></div>');
  covered = false;
  engine = new WallpaperEngine(() => covered);
});

afterEach(() => {
  engine.apply(presetLook('classic'), null);
  document.getElementById('wallpaper')?.remove();
});

/** The colour of the base layer as the browser computes it. */
function baseColor(): string {
  return getComputedStyle(engine.base).backgroundColor;
}
function cssColor(hex: string): string {
  const probe = document.createElement('i');
  probe.style.color = hex;
  document.body.append(probe);
  const value = getComputedStyle(probe).color;
  probe.remove();
  return value;
}

describe('the layers', () => {
  it('hides the whole wallpaper for a look with no background, and shows it for one with any', () => {
    engine.apply(presetLook('classic'), null);
    expect(engine.root.hidden).toBe(true);
    for (const change of [(l: Look) => { l.wall.mode = 'gradient'; }, (l: Look) => { l.texture.id = 'dots'; }, (l: Look) => { l.anim.id = 'snow'; }]) {
      engine.apply(lookWith(change), null);
      expect(engine.root.hidden).toBe(false);
    }
  });

  it.each<[string, Look, () => string]>([
    ['the workspace colour', lookWith((l) => { l.wall.mode = 'image'; }), () => cssColor(presetLook('classic').c.sheet)],
    ['the animation backdrop', lookWith((l) => { l.wall.mode = 'image'; l.anim.id = 'aurora'; }), () => cssColor(animationBackdrop(animatedLook('aurora')))],
  ])('shows %s for a picture wallpaper with no picture stored', (_, look, expected) => {
    engine.apply(look, null);
    expect(baseColor()).toBe(expected());
    expect(getComputedStyle(engine.base).backgroundImage).toBe('none');
  });

  it('draws gradients as the look asks', () => {
    engine.apply(lookWith((l) => Object.assign(l.wall, { mode: 'gradient', a: '#ff0000', b: '#0000ff', angle: 45, radial: false })), null);
    expect(getComputedStyle(engine.base).backgroundImage).toBe('linear-gradient(45deg, rgb(255, 0, 0), rgb(0, 0, 255))');
    engine.apply(lookWith((l) => Object.assign(l.wall, { mode: 'gradient', a: '#ff0000', b: '#0000ff', radial: true })), null);
    expect(getComputedStyle(engine.base).backgroundImage).toBe('radial-gradient(circle at 50% 40%, rgb(255, 0, 0), rgb(0, 0, 255))');
  });

  it('shows a stored picture once it decodes, and falls back quietly on one that does not', async () => {
    const good = (() => {
      const c = document.createElement('canvas');
      c.width = 4;
      c.height = 3;
      return c.toDataURL('image/png');
    })();
    const pictured = lookWith((l) => { l.wall.mode = 'image'; });
    engine.apply(pictured, 'data:image/png;base64,bm90IGEgcGljdHVyZQ==');
    await new Promise((r) => setTimeout(r, 50));
    expect(getComputedStyle(engine.base).backgroundImage).toBe('none');
    expect(baseColor()).toBe(cssColor(pictured.c.sheet));
    engine.apply(pictured, good);
    await expect.poll(() => getComputedStyle(engine.base).backgroundImage).toContain('data:image/png');
    expect(getComputedStyle(engine.base).backgroundSize).toBe('cover');
  });

  it('decodes a picture that fails only once, however often the look changes', async () => {
    const decode = vi.spyOn(HTMLImageElement.prototype, 'decode');
    try {
      const pictured = lookWith((l) => { l.wall.mode = 'image'; });
      for (const alpha of [70, 60, 50]) engine.apply({ ...pictured, sheetAlpha: alpha }, 'data:image/png;base64,bm90IGEgcGljdHVyZQ==');
      await new Promise((r) => setTimeout(r, 50));
      engine.apply(pictured, 'data:image/png;base64,bm90IGEgcGljdHVyZQ==');
      expect(decode).toHaveBeenCalledTimes(1);
    } finally {
      decode.mockRestore();
    }
  });

  it('keeps a picture from ending the style value it is written into', async () => {
    engine.apply(lookWith((l) => { l.wall.mode = 'image'; }), 'data:image/svg+xml,<svg xmlns="http://www.w3.org/2000/svg"/>"), url(x');
    await new Promise((r) => setTimeout(r, 50));
    expect(getComputedStyle(engine.base).backgroundImage).not.toContain('url("x")');
  });

  it.each([
    [100, 12],
    [250, 30],
  ])('lays Carbon at strength 40 and size %i%% in %i px tiles at opacity 0.22', (scale, side) => {
    engine.apply(lookWith((l) => { l.texture = { id: 'carbon', strength: 40, scale }; }), null);
    const style = getComputedStyle(engine.tex);
    expect(style.backgroundSize).toBe(`${side}px ${side}px`);
    expect(Number(style.opacity)).toBeCloseTo(0.22, 5);
    expect(style.backgroundImage).toContain('data:image/png');
  });

  it('lays no texture for "none" or an unknown id', () => {
    for (const id of ['none', 'velvet']) {
      engine.apply(lookWith((l) => { l.texture.id = id; l.wall.mode = 'gradient'; }), null);
      expect(getComputedStyle(engine.tex).backgroundImage).toBe('none');
    }
  });
});

describe('texture tiles', () => {
  async function pixels(url: string): Promise<Uint8ClampedArray> {
    const img = new Image();
    img.src = url;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d') as CanvasRenderingContext2D;
    ctx.drawImage(img, 0, 0);
    return ctx.getImageData(0, 0, c.width, c.height).data;
  }

  it.each(['paper', 'linen', 'hex', 'carbon'])('draws %s alike for light and dark looks but for the ink', async (id) => {
    const [light, dark] = await Promise.all([pixels(textureImage(id, false) as string), pixels(textureImage(id, true) as string)]);
    expect(light.length).toBe(dark.length);
    let inked = 0;
    // Edges drawn with partial cover may round one step apart between the two inks.
    for (let i = 0; i < light.length; i += 4) {
      expect(Math.abs(dark[i + 3] - light[i + 3])).toBeLessThanOrEqual(1);
      if (light[i + 3] < 8) continue;
      inked++;
      expect([light[i], light[i + 1], light[i + 2]]).toEqual([0, 0, 0]);
      expect(Math.min(dark[i], dark[i + 1], dark[i + 2])).toBeGreaterThanOrEqual(250);
    }
    expect(inked).toBeGreaterThan(0);
  });

  it('answers the same tile from its cache and none for an unknown id', () => {
    expect(textureImage('grain', true)).toBe(textureImage('grain', true));
    expect(textureImage('none', false)).toBeNull();
    expect(textureImage('velvet', false)).toBeNull();
  });
});

describe('the canvas size', () => {
  it.each<[string, number, number, number, { width: number; height: number }]>([
    ['is capped at 1600 drawing pixels wide', 3200, 1800, 1, { width: 1600, height: 900 }],
    ['never goes below 160 by 100', 200, 150, 0.5, { width: 160, height: 100 }],
    ['follows the scale of the quality', 1280, 820, 0.67, { width: 858, height: 549 }],
  ])('%s', (_, w, h, scale, size) => {
    expect(canvasSize(w, h, scale)).toEqual(size);
  });
});

describe('the scene', () => {
  it.each<[string, (l: Look) => void, boolean]>([
    ['the speed', (l) => { l.anim.speed = 200; }, false],
    ['the pause rule', (l) => { l.anim.pauseUnfocused = false; }, false],
    ['the texture', (l) => { l.texture.id = 'dots'; }, false],
    ['the see-through', (l) => { l.uiAlpha = 50; }, false],
    ['the amount', (l) => { l.anim.amount = 50; }, true],
    ['the quality', (l) => { l.anim.quality = 'smooth'; }, true],
    ['the accent', (l) => { l.c.accent = '#123456'; }, true],
    ['the bar colour', (l) => { l.c.bar = '#654321'; }, true],
    ['a wallpaper colour', (l) => { l.wall.b = '#abcdef'; }, true],
    ['the wallpaper mode', (l) => { l.wall.mode = 'gradient'; }, true],
  ])('changing %s restarts it: %s', (_, change, restarts) => {
    const look = animatedLook();
    engine.apply(look, null);
    const draw = engine.draw;
    expect(draw).not.toBeNull();
    const changed = cloneLook(look);
    change(changed);
    engine.apply(changed, null);
    expect(engine.draw === draw).toBe(!restarts);
  });

  it('stops for "none" and for an animation it does not know', () => {
    for (const id of ['none', 'tornado']) {
      engine.apply(animatedLook(), null);
      engine.apply(animatedLook(id), null);
      expect(engine.draw).toBeNull();
      expect(engine.cv.hidden).toBe(true);
      expect(engine.running).toBe(false);
    }
  });

  it('draws a first frame at once and sizes the canvas to the window', () => {
    engine.apply(lookWith((l) => { l.anim.id = 'warp'; l.anim.quality = 'eco'; }), null);
    expect(engine.cv.hidden).toBe(false);
    expect({ width: engine.cv.width, height: engine.cv.height }).toEqual(canvasSize(innerWidth, innerHeight, 0.5));
    expect(engine.t).toBeGreaterThan(0);
  });
});

describe('the frame loop', () => {
  /** Runs the loop's callback by hand from a known last frame. */
  function tickAfter(ms: number): number {
    const before = engine.t;
    engine.last = 1000;
    engine.tick(1000 + ms);
    return engine.t - before;
  }

  it('runs while the page shows an animation and stops without one', () => {
    engine.apply(lookWith((l) => { l.anim.id = 'snow'; l.anim.pauseUnfocused = false; }), null);
    expect(engine.running).toBe(true);
    engine.apply(presetLook('classic'), null);
    expect(engine.running).toBe(false);
  });

  it.each<[string, number, number]>([
    ['skips a frame that comes too early for the quality', 25, 0],
    ['draws one within the tolerance', 31.4, 0.0314],
    ['caps a long stall at a tenth of a second', 2000, 0.1],
  ])('%s', (_, ms, step) => {
    engine.apply(lookWith((l) => { l.anim.id = 'snow'; l.anim.quality = 'balanced'; l.anim.pauseUnfocused = false; }), null);
    expect(tickAfter(ms)).toBeCloseTo(step, 6);
  });

  it('scales the step by the speed', () => {
    engine.apply(lookWith((l) => { l.anim.id = 'snow'; l.anim.speed = 250; l.anim.pauseUnfocused = false; }), null);
    expect(tickAfter(40)).toBeCloseTo(0.1, 6);
  });

  it('holds time still while the File view covers the window, and goes on from there after', () => {
    engine.apply(lookWith((l) => { l.anim.id = 'snow'; l.anim.pauseUnfocused = false; }), null);
    covered = true;
    expect(tickAfter(50)).toBe(0);
    expect(engine.running).toBe(true);
    covered = false;
    expect(tickAfter(50)).toBeCloseTo(0.05, 6);
  });

  it('pauses on leaving the window when asked to, and keeps running when not', () => {
    const paused = lookWith((l) => { l.anim.id = 'snow'; });
    engine.apply(paused, null);
    window.dispatchEvent(new Event('focus'));
    expect(engine.running).toBe(true);
    window.dispatchEvent(new Event('blur'));
    expect(engine.running).toBe(false);
    const scene = engine.draw;
    engine.apply(lookWith((l) => { l.anim.id = 'snow'; l.anim.pauseUnfocused = false; }), null);
    expect(engine.draw).toBe(scene);
    expect(engine.running).toBe(true);
    window.dispatchEvent(new Event('focus'));
  });

  it('holds the same scene still while keys come in, and lets it go on a moment after the last', async () => {
    engine.apply(lookWith((l) => { l.anim.id = 'snow'; l.anim.pauseUnfocused = false; }), null);
    const scene = engine.draw;
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a' }));
    expect(engine.running).toBe(false);
    await new Promise((r) => setTimeout(r, TYPING_HOLD_MS / 2));
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'b' }));
    await new Promise((r) => setTimeout(r, TYPING_HOLD_MS / 2 + 50));
    expect(engine.running).toBe(false);
    await expect.poll(() => engine.running).toBe(true);
    expect(engine.draw).toBe(scene);
  });

  it('stops while the page is hidden and starts again when it shows', () => {
    engine.apply(lookWith((l) => { l.anim.id = 'snow'; l.anim.pauseUnfocused = false; }), null);
    try {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
      expect(engine.running).toBe(false);
    } finally {
      delete (document as { visibilityState?: unknown }).visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
    expect(engine.running).toBe(true);
  });
});
