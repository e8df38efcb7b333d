// The look: one plain record for the appearance of the whole window, the built-in
// looks, and the repair of looks read back from storage.

import { accentInk, isColor, luminance, mixColor, readableOn } from './colors';

export interface ColorSet {
  accent: string;
  /** Title bar, or the start of its gradient. */
  bar: string;
  barText: string;
  /** Ribbon, or the start of its gradient. */
  ribbon: string;
  /** Tab strip. */
  chrome: string;
  status: string;
  /** Menus, dialogs and side panels; also the page background behind everything. */
  panel: string;
  text: string;
  muted: string;
  border: string;
  hover: string;
  /** The workspace behind the document pages. */
  sheet: string;
  /** Base of the accent used as text on the ribbon. */
  sel: string;
}

export interface Gradient {
  on: boolean;
  to: string;
  /** Degrees. */
  angle: number;
}

export type WallMode = 'none' | 'gradient' | 'image';

export interface Wall {
  mode: WallMode;
  a: string;
  b: string;
  angle: number;
  radial: boolean;
}

export interface Texture {
  id: string;
  /** Per cent. */
  strength: number;
  /** Per cent. */
  scale: number;
}

export type AnimQuality = 'eco' | 'balanced' | 'smooth';

export interface Anim {
  id: string;
  /** Per cent. */
  speed: number;
  /** Per cent. */
  amount: number;
  quality: AnimQuality;
  pauseUnfocused: boolean;
}

/** The whole appearance; field names are those of its stored JSON. */
export interface Look {
  id: string;
  name: string;
  c: ColorSet;
  barGrad: Gradient;
  ribbonGrad: Gradient;
  wall: Wall;
  texture: Texture;
  anim: Anim;
  /** Opacity of the workspace over a background, per cent. */
  sheetAlpha: number;
  /** Opacity of the toolbars over a background, per cent. */
  uiAlpha: number;
  /** An id of `UI_FONTS`. */
  font: string;
  /** Interface text size, px. */
  fontSize: number;
  /** Corner rounding, px. */
  radius: number;
  motion: boolean;
}

export interface UiFont {
  readonly id: string;
  readonly label: string;
  readonly stack: string;
}

/** Freezes a plain record and everything in it, so that shared tables cannot be changed by a caller. */
function deepFreeze<T>(value: T): T {
  if (typeof value === 'object' && value !== null) {
    for (const inner of Object.values(value)) deepFreeze(inner);
    Object.freeze(value);
  }
  return value;
}

/** Interface fonts in the order they are offered; the first is the default. */
export const UI_FONTS: readonly UiFont[] = deepFreeze([
  { id: 'segoe', label: 'Segoe UI', stack: "'Segoe UI', system-ui, Arial, sans-serif" },
  { id: 'variable', label: 'Segoe UI Variable', stack: "'Segoe UI Variable Text', 'Segoe UI', sans-serif" },
  { id: 'calibri', label: 'Calibri', stack: "Calibri, Carlito, 'Segoe UI', sans-serif" },
  { id: 'arial', label: 'Arial', stack: 'Arial, sans-serif' },
  { id: 'verdana', label: 'Verdana', stack: 'Verdana, sans-serif' },
  { id: 'tahoma', label: 'Tahoma', stack: 'Tahoma, sans-serif' },
  { id: 'trebuchet', label: 'Trebuchet MS', stack: "'Trebuchet MS', sans-serif" },
  { id: 'georgia', label: 'Georgia', stack: 'Georgia, serif' },
  { id: 'cambria', label: 'Cambria', stack: 'Cambria, Georgia, serif' },
  { id: 'consolas', label: 'Consolas', stack: 'Consolas, monospace' },
  { id: 'cascadia', label: 'Cascadia Code', stack: "'Cascadia Code', Consolas, monospace" },
]);

export const CLASSIC_COLORS: Readonly<ColorSet> = deepFreeze({
  accent: '#2b5fb4', bar: '#2b5fb4', barText: '#ffffff', ribbon: '#fafafa', chrome: '#f3f3f3', status: '#f3f3f3', panel: '#ffffff',
  text: '#242424', muted: '#6b6b6b', border: '#d4d4d4', hover: '#e8e8e8', sheet: '#e9ebee', sel: '#2b5fb4',
});

export const DARK_COLORS: Readonly<ColorSet> = deepFreeze({
  accent: '#4a7fd4', bar: '#2c4f88', barText: '#ffffff', ribbon: '#2e2e2e', chrome: '#2a2a2a', status: '#2a2a2a', panel: '#2b2b2b',
  text: '#ececec', muted: '#a3a3a3', border: '#474747', hover: '#3b3b3b', sheet: '#1b1b1b', sel: '#6d9ee6',
});

type TintedSlot = 'ribbon' | 'chrome' | 'status' | 'panel' | 'border' | 'hover' | 'sheet';
type Shade = readonly [grey: string, times: number];

/** Each tinted slot's grey in a dark and in a light set, and how many times the strength it leans towards the accent. */
const TINTED: Readonly<Record<TintedSlot, readonly [dark: Shade, light: Shade]>> = {
  ribbon: [['#2d2d2d', 1], ['#f8f8f8', 1]],
  chrome: [['#292929', 1], ['#f3f3f3', 1]],
  status: [['#292929', 1], ['#f3f3f3', 1]],
  panel: [['#2b2b2b', 1], ['#ffffff', 0.4]],
  border: [['#4a4a4a', 1.5], ['#d0d0d0', 1.5]],
  hover: [['#3d3d3d', 2], ['#e6e6e6', 1.6]],
  sheet: [['#1e1e1e', 1], ['#ffffff', 0.25]],
};

function mapValues<K extends string, V, W>(record: Readonly<Record<K, V>>, f: (value: V, key: K) => W): Record<K, W> {
  return Object.fromEntries(Object.entries<V>(record).map(([k, v]) => [k, f(v, k as K)])) as Record<K, W>;
}

/** A colour set for a dark or light interface around the accent; strength is how far the greys lean towards it. */
export function deriveColors(accent: string, dark: boolean, strength = 0.07): ColorSet {
  const bar = dark ? mixColor(accent, '#000000', 0.22) : accent;
  return {
    accent,
    bar,
    barText: readableOn(bar),
    ...mapValues(TINTED, (shades) => {
      const [grey, times] = shades[dark ? 0 : 1];
      return mixColor(grey, accent, strength * times);
    }),
    text: dark ? '#ececec' : '#242424',
    muted: dark ? '#a4a4a4' : '#666666',
    sel: accentInk(accent, dark ? '#1e1e1e' : '#ffffff'),
  };
}

/** The look with these colours and every other field at its base value. */
export function makeBaseLook(id: string, label: string, colors: ColorSet): Look {
  const c = { ...colors };
  return {
    id,
    name: label,
    c,
    barGrad: { on: false, to: mixColor(c.bar, '#000000', 0.25), angle: 90 },
    ribbonGrad: { on: false, to: mixColor(c.ribbon, c.accent, 0.12), angle: 180 },
    wall: { mode: 'none', a: mixColor(c.sheet, c.accent, 0.3), b: c.sheet, angle: 135, radial: false },
    texture: { id: 'none', strength: 40, scale: 100 },
    anim: { id: 'none', speed: 100, amount: 100, quality: 'balanced', pauseUnfocused: true },
    sheetAlpha: 100,
    uiAlpha: 100,
    font: UI_FONTS[0].id,
    fontSize: 12,
    radius: 0,
    motion: true,
  };
}

export interface PresetOptions {
  /** Colour-derivation strength; 0.08 when absent. */
  tint?: number;
  /** Slots that replace the derived ones. */
  over?: Partial<ColorSet>;
  /** A title bar gradient; the angle is 90 when absent. */
  bar?: readonly [start: string, end: string, angle?: number];
  /** A wallpaper gradient; the angle is 135 when absent. */
  wall?: readonly [a: string, b: string, angle?: number, radial?: boolean];
  /** A texture; the strength is 40 when absent. */
  tex?: readonly [id: string, strength?: number];
  anim?: string;
  sheet?: number;
  ui?: number;
  radius?: number;
  font?: string;
}

/** A built-in look. Any background makes it see-through and rounder unless the options say otherwise. */
export function makePreset(id: string, label: string, accent: string, dark: boolean, options: PresetOptions = {}): Look {
  const { bar, wall, tex, anim } = options;
  const colors: ColorSet = { ...deriveColors(accent, dark, options.tint ?? 0.08), ...options.over };
  if (bar) {
    colors.bar = bar[0];
    colors.barText = readableOn(mixColor(bar[0], bar[1], 0.5));
  }
  const look = makeBaseLook(id, label, colors);
  if (bar) look.barGrad = { on: true, to: bar[1], angle: bar[2] ?? 90 };
  if (wall) look.wall = { mode: 'gradient', a: wall[0], b: wall[1], angle: wall[2] ?? 135, radial: wall[3] ?? false };
  if (tex) look.texture = { id: tex[0], strength: tex[1] ?? 40, scale: 100 };
  if (anim) look.anim.id = anim;
  const decorated = Boolean(wall || tex || anim);
  look.sheetAlpha = options.sheet ?? (decorated ? 76 : 100);
  look.uiAlpha = options.ui ?? (decorated ? 84 : 100);
  look.radius = options.radius ?? (decorated ? 4 : 2);
  if (options.font) look.font = options.font;
  return look;
}

export type PresetGroup = 'Animated' | 'Gradient' | 'Dark' | 'Light';

export interface Preset {
  readonly group: PresetGroup;
  /** Frozen: take a copy with `presetLook` to change it. */
  readonly look: Look;
}

const DARK = true;
const LIGHT = false;

function preset(group: PresetGroup, ...args: Parameters<typeof makePreset>): Preset {
  return deepFreeze({ group, look: makePreset(...args) });
}

/** The default look, and the one an unknown id falls back to. */
const CLASSIC = preset('Light', 'classic', 'Wendra Classic', '#2b5fb4', LIGHT, { over: CLASSIC_COLORS, radius: 0 });

/** The built-in looks, grouped in the order they are shown. */
export const PRESETS: readonly Preset[] = Object.freeze([
  preset('Animated', 'blackhole', 'Black Hole', '#ff9d3c', DARK,
    { tint: 0.05, bar: ['#2a1405', '#0b0710'], wall: ['#0a0612', '#020205'], anim: 'blackhole', sheet: 62, ui: 72 }),
  preset('Animated', 'warpdrive', 'Warp Drive', '#58a6ff', DARK,
    { bar: ['#0d2547', '#070b1a'], wall: ['#070b1a', '#02030a'], anim: 'warp', sheet: 66, ui: 76 }),
  preset('Animated', 'northern', 'Northern Lights', '#3ddc97', DARK,
    { bar: ['#0d3b3a', '#1b1642'], wall: ['#06121f', '#0b0824'], anim: 'aurora', sheet: 66, ui: 76 }),
  preset('Animated', 'retrowave', 'Retro Wave', '#ff4fa3', DARK,
    { bar: ['#5b1a8c', '#c42a7b'], wall: ['#14052b', '#3a0a4f'], anim: 'retro', sheet: 68, ui: 78 }),
  preset('Animated', 'deepsea', 'Deep Sea', '#23c4d8', DARK,
    { bar: ['#074a63', '#0a2342'], wall: ['#04253a', '#020d1c', 180], anim: 'waves', sheet: 70, ui: 80 }),
  preset('Animated', 'fireflies', 'Firefly Forest', '#c6e04a', DARK,
    { bar: ['#1f3a1a', '#10241c'], wall: ['#10241c', '#050d0b', 180], anim: 'fireflies', sheet: 68, ui: 78 }),
  preset('Animated', 'rainy', 'Rainy Night', '#7f9cf5', DARK,
    { bar: ['#262f4f', '#141827'], wall: ['#1a2036', '#090b14', 180], anim: 'rain', sheet: 70, ui: 80 }),
  preset('Animated', 'snowday', 'Snow Day', '#4a90d9', LIGHT,
    { bar: ['#4a90d9', '#7fb6ea'], wall: ['#b9d6ef', '#eaf3fb', 180], anim: 'snow', sheet: 74, ui: 82 }),
  preset('Animated', 'lavalamp', 'Lava Lamp', '#ff5e3a', DARK,
    { bar: ['#7a1d12', '#3b0f2c'], wall: ['#25060f', '#0d0309', 180], anim: 'lava', sheet: 68, ui: 78 }),
  preset('Animated', 'network', 'Constellation', '#a78bfa', DARK,
    { bar: ['#33246b', '#141033'], wall: ['#17123a', '#07061a'], anim: 'constellation', sheet: 70, ui: 80 }),
  preset('Gradient', 'sunset', 'Sunset', '#f2643d', LIGHT, { bar: ['#f2643d', '#d8347f'], wall: ['#ffd8b8', '#f7c1d9'], sheet: 80, ui: 88 }),
  preset('Gradient', 'ocean', 'Ocean', '#0a84c6', LIGHT, { bar: ['#0a84c6', '#16b3a8'], wall: ['#c3e8f7', '#c9f2e8'], sheet: 80, ui: 88 }),
  preset('Gradient', 'grape', 'Grape Soda', '#8b4fe0', DARK, { bar: ['#8b4fe0', '#d1408f'], wall: ['#2a1650', '#3f1238'], sheet: 72, ui: 82 }),
  preset('Gradient', 'peach', 'Peach', '#ef7f6a', LIGHT, { bar: ['#f6a07a', '#ef6f8c'], wall: ['#ffe6d6', '#ffd9e2'], sheet: 82, ui: 90 }),
  preset('Gradient', 'mint', 'Fresh Mint', '#14a98a', LIGHT, { bar: ['#14a98a', '#5ac85a'], wall: ['#d3f6ea', '#e9f8cf'], sheet: 82, ui: 90 }),
  preset('Gradient', 'ember', 'Ember', '#ff7a2f', DARK, { bar: ['#b5300f', '#ef8a1e'], wall: ['#3a1208', '#160807'], sheet: 74, ui: 84 }),
  preset('Dark', 'dark', 'Wendra Dark', '#4a7fd4', DARK, { over: DARK_COLORS, radius: 0 }),
  preset('Dark', 'midnight', 'Midnight', '#4c8df6', DARK, { tint: 0.12 }),
  preset('Dark', 'graphite', 'Graphite', '#8a94a6', DARK, { tint: 0.05 }),
  preset('Dark', 'oled', 'True Black', '#34d399', DARK, {
    tint: 0,
    over: {
      sheet: '#000000', ribbon: '#0a0a0a', chrome: '#0a0a0a', status: '#0a0a0a', panel: '#111111',
      border: '#2c2c2c', hover: '#1f1f1f', bar: '#000000', barText: '#ffffff',
    },
  }),
  preset('Dark', 'plum', 'Plum', '#c678dd', DARK, { tint: 0.13 }),
  preset('Dark', 'neon', 'Neon', '#00e5c7', DARK, { tint: 0.06, bar: ['#00a896', '#7b2ff7'], font: 'consolas' }),
  CLASSIC,
  preset('Light', 'forest', 'Forest', '#217346', LIGHT),
  preset('Light', 'rose', 'Rose', '#d6336c', LIGHT),
  preset('Light', 'violet', 'Violet', '#7048e8', LIGHT),
  preset('Light', 'sepia', 'Paper', '#9a6b3f', LIGHT, {
    tint: 0.1,
    over: { sheet: '#fbf5e9', ribbon: '#f3ead8', chrome: '#efe5d1', status: '#efe5d1', panel: '#fbf5e9' },
    tex: ['paper', 45],
    sheet: 92,
    ui: 94,
    font: 'georgia',
  }),
  preset('Light', 'mono', 'Monochrome', '#404040', LIGHT, { tint: 0 }),
]);

/** A deep copy: looks are plain values, copied whole whenever they are kept or derived from. */
export function cloneLook(look: Look): Look {
  return JSON.parse(JSON.stringify(look)) as Look;
}

/** A copy of the built-in look with this id, or of the default look when there is none. */
export function presetLook(id: string): Look {
  return cloneLook((PRESETS.find((p) => p.look.id === id) ?? CLASSIC).look);
}

/** Base values of the fields a stored look repairs to fixed defaults rather than to its preset's values. */
const FIXED = makeBaseLook('custom', 'Custom', CLASSIC_COLORS);
const TEXT_MAX = 40;
const WALL_MODES: readonly WallMode[] = ['none', 'gradient', 'image'];
const QUALITIES: readonly AnimQuality[] = ['eco', 'balanced', 'smooth'];
const FONT_IDS: readonly string[] = UI_FONTS.map((f) => f.id);

type Fields = Record<string, unknown>;

const isFields = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value);
const fieldsOf = (value: unknown): Fields => (isFields(value) ? value : {});
const textOr = (value: unknown, fallback: string) => (typeof value === 'string' ? value : fallback);
const colorOr = (value: unknown, fallback: string) => (isColor(value) ? value : fallback);
const oneOf = <T extends string>(value: unknown, allowed: readonly T[], fallback: T): T =>
  (allowed as readonly unknown[]).includes(value) ? value as T : fallback;

/** A finite number clamped to lo..hi (not rounded); anything else gives the fallback. */
function numberIn(value: unknown, lo: number, hi: number, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? Math.min(hi, Math.max(lo, value)) : fallback;
}

function normalizeGradient(value: unknown, base: Gradient): Gradient {
  const g = fieldsOf(value);
  return {
    on: typeof g.on === 'boolean' ? g.on : base.on,
    to: colorOr(g.to, base.to),
    angle: numberIn(g.angle, 0, 360, base.angle),
  };
}

/**
 * A valid look from any stored value; never fails. Colours and gradients fall back to the
 * preset the stored id names, so a damaged preset look keeps its character; the other fields
 * fall back to fixed defaults.
 */
export function normalizeLook(value: unknown): Look {
  if (!isFields(value)) return presetLook(CLASSIC.look.id);
  const base = presetLook(textOr(value.id, CLASSIC.look.id));
  const c = fieldsOf(value.c);
  const wall = fieldsOf(value.wall);
  const texture = fieldsOf(value.texture);
  const anim = fieldsOf(value.anim);
  return {
    id: textOr(value.id, FIXED.id).slice(0, TEXT_MAX),
    name: textOr(value.name, FIXED.name).slice(0, TEXT_MAX),
    c: mapValues(base.c, (fallback, slot) => colorOr(c[slot], fallback)),
    barGrad: normalizeGradient(value.barGrad, base.barGrad),
    ribbonGrad: normalizeGradient(value.ribbonGrad, base.ribbonGrad),
    wall: {
      mode: oneOf(wall.mode, WALL_MODES, base.wall.mode),
      a: colorOr(wall.a, base.wall.a),
      b: colorOr(wall.b, base.wall.b),
      angle: numberIn(wall.angle, 0, 360, base.wall.angle),
      radial: Boolean(wall.radial),
    },
    texture: {
      id: textOr(texture.id, FIXED.texture.id),
      strength: numberIn(texture.strength, 0, 100, FIXED.texture.strength),
      scale: numberIn(texture.scale, 50, 250, FIXED.texture.scale),
    },
    anim: {
      id: textOr(anim.id, FIXED.anim.id),
      speed: numberIn(anim.speed, 25, 250, FIXED.anim.speed),
      amount: numberIn(anim.amount, 25, 150, FIXED.anim.amount),
      quality: oneOf(anim.quality, QUALITIES, FIXED.anim.quality),
      pauseUnfocused: anim.pauseUnfocused !== false,
    },
    sheetAlpha: numberIn(value.sheetAlpha, 15, 100, FIXED.sheetAlpha),
    uiAlpha: numberIn(value.uiAlpha, 30, 100, FIXED.uiAlpha),
    font: oneOf(value.font, FONT_IDS, FIXED.font),
    fontSize: numberIn(value.fontSize, 11, 14, FIXED.fontSize),
    radius: numberIn(value.radius, 0, 12, FIXED.radius),
    motion: value.motion !== false,
  };
}

/** Makes a look see-through where it is still opaque, so that a background just switched on shows. Changes it in place. */
export function ensureSeeThrough(look: Look): void {
  if (look.sheetAlpha >= 100) look.sheetAlpha = 78;
  if (look.uiAlpha >= 100) look.uiAlpha = 86;
}

export function isDarkLook(look: Look): boolean {
  return luminance(look.c.panel) < 0.3;
}

/** How strongly colours built around an accent tint their greys with it. */
const ACCENT_TINT = 0.09;

/** Gives a look the colour set built around `accent` for a light or dark interface, the ribbon gradient following. */
export function recolor(look: Look, accent: string, dark: boolean): void {
  look.c = deriveColors(accent, dark, ACCENT_TINT);
  look.ribbonGrad.to = mixColor(look.c.ribbon, accent, 0.12);
}

/** The end of a bar gradient that darkens the bar colour. */
export function barGradientEnd(look: Look): string {
  return mixColor(look.c.bar, '#000000', 0.25);
}

/** Whether anything is drawn behind the interface: a wallpaper, a texture or an animation. */
export function hasBackground(look: Look): boolean {
  return look.wall.mode !== 'none' || look.texture.id !== 'none' || look.anim.id !== 'none';
}
