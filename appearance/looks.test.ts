import { describe, expect, it } from 'vitest';
import {
  CLASSIC_COLORS, cloneLook, DARK_COLORS, deriveColors, ensureSeeThrough, hasBackground, isDarkLook, makeBaseLook, makePreset,
  normalizeLook, presetLook, PRESETS, UI_FONTS, type Look,
} from './looks';

/** A look from a preset with some fields replaced. */
const lookWith = (over: Partial<Look>, id = 'classic'): Look => ({ ...presetLook(id), ...over });

describe('deriveColors', () => {
  it('makes the light set of #217346 at strength 0.08', () => {
    expect(deriveColors('#217346', false, 0.08)).toEqual({
      accent: '#217346', bar: '#217346', barText: '#ffffff', ribbon: '#e7edea', chrome: '#e2e9e5', status: '#e2e9e5',
      panel: '#f8fbf9', text: '#242424', muted: '#666666', border: '#bbc5bf', hover: '#cdd7d2', sheet: '#fbfcfb', sel: '#217346',
    });
  });

  it('makes a dark set of untinted greys at strength 0, with a darkened bar', () => {
    expect(deriveColors('#4c8df6', true, 0)).toEqual({
      accent: '#4c8df6', bar: '#3b6ec0', barText: '#ffffff', ribbon: '#2d2d2d', chrome: '#292929', status: '#292929',
      panel: '#2b2b2b', text: '#ececec', muted: '#a4a4a4', border: '#4a4a4a', hover: '#3d3d3d', sheet: '#1e1e1e', sel: '#4c8df6',
    });
  });

  it.each([
    ['a light set', false, '#ffff00', '#808000'],
    ['a dark set', true, '#000080', '#8080c0'],
  ])('gives %s an accent ink legible on its workspace', (_name, dark, accent, sel) => {
    expect(deriveColors(accent, dark).sel).toBe(sel);
  });

  it.each([
    ['light ribbon', false, 'ribbon', '#eaedf3'],
    ['dark ribbon', true, 'ribbon', '#2d3136'],
  ] as const)('tints the %s by 0.07 when no strength is given', (_name, dark, slot, expected) => {
    expect(deriveColors('#2b5fb4', dark)[slot]).toBe(expected);
  });
});

describe('makeBaseLook', () => {
  it('derives the gradient ends and wallpaper from the colours and sets every other field to its base value', () => {
    expect(makeBaseLook('x', 'X', CLASSIC_COLORS)).toEqual({
      id: 'x', name: 'X', c: CLASSIC_COLORS,
      barGrad: { on: false, to: '#204787', angle: 90 },
      ribbonGrad: { on: false, to: '#e1e7f2', angle: 180 },
      wall: { mode: 'none', a: '#b0c1dd', b: '#e9ebee', angle: 135, radial: false },
      texture: { id: 'none', strength: 40, scale: 100 },
      anim: { id: 'none', speed: 100, amount: 100, quality: 'balanced', pauseUnfocused: true },
      sheetAlpha: 100, uiAlpha: 100, font: 'segoe', fontSize: 12, radius: 0, motion: true,
    });
  });

  it('keeps its own copy of the colours', () => {
    const colors = { ...CLASSIC_COLORS };
    const look = makeBaseLook('x', 'X', colors);
    colors.accent = '#000000';
    expect(look.c.accent).toBe('#2b5fb4');
  });
});

describe('makePreset', () => {
  it.each<[string, Parameters<typeof makePreset>[4], Partial<Look>]>([
    ['a plain preset is opaque and slightly rounded', {}, { sheetAlpha: 100, uiAlpha: 100, radius: 2 }],
    ['a wallpaper makes it see-through and rounder', { wall: ['#111111', '#222222'] }, {
      wall: { mode: 'gradient', a: '#111111', b: '#222222', angle: 135, radial: false }, sheetAlpha: 76, uiAlpha: 84, radius: 4,
    }],
    ['a radial wallpaper at an angle', { wall: ['#111111', '#222222', 200, true] }, {
      wall: { mode: 'gradient', a: '#111111', b: '#222222', angle: 200, radial: true },
    }],
    ['a texture alone decorates, at strength 40 by default', { tex: ['grain'] }, {
      texture: { id: 'grain', strength: 40, scale: 100 }, sheetAlpha: 76, uiAlpha: 84, radius: 4,
    }],
    ['an animation alone decorates', { anim: 'snow' }, { sheetAlpha: 76, uiAlpha: 84, radius: 4 }],
    ['given see-through and radius win', { anim: 'snow', sheet: 60, ui: 70, radius: 0 }, { sheetAlpha: 60, uiAlpha: 70, radius: 0 }],
    ['a font', { font: 'georgia' }, { font: 'georgia' }],
  ])('%s', (_name, options, expected) => {
    expect(makePreset('p', 'P', '#2b5fb4', false, options)).toMatchObject(expected);
  });

  it('starts the bar at the gradient start with text readable on its middle', () => {
    const look = makePreset('p', 'P', '#0a84c6', false, { bar: ['#0a84c6', '#16b3a8'] });
    expect(look.c.bar).toBe('#0a84c6');
    expect(look.c.barText).toBe('#1a1a1a');
    expect(look.barGrad).toEqual({ on: true, to: '#16b3a8', angle: 90 });
  });

  it('derives the base gradient ends from the overridden colours', () => {
    const look = makePreset('p', 'P', '#2b5fb4', false, { over: CLASSIC_COLORS });
    expect(look.c).toEqual(CLASSIC_COLORS);
    expect(look.ribbonGrad.to).toBe('#e1e7f2');
  });
});

describe('presets', () => {
  it('lists the groups in order, each once, with unique ids', () => {
    const groups = PRESETS.map((p) => p.group).filter((g, i, all) => g !== all[i - 1]);
    expect(groups).toEqual(['Animated', 'Gradient', 'Dark', 'Light']);
    expect(new Set(PRESETS.map((p) => p.look.id)).size).toBe(28);
    expect(PRESETS).toHaveLength(28);
  });

  it.each<[string, Partial<Look>]>([
    ['classic', { name: 'Wendra Classic', c: CLASSIC_COLORS, radius: 0, sheetAlpha: 100 }],
    ['dark', { name: 'Wendra Dark', c: DARK_COLORS, radius: 0 }],
    ['forest', { name: 'Forest', c: deriveColors('#217346', false, 0.08), radius: 2, barGrad: { on: false, to: '#195635', angle: 90 } }],
    ['blackhole', { name: 'Black Hole', anim: { id: 'blackhole', speed: 100, amount: 100, quality: 'balanced', pauseUnfocused: true } }],
    ['deepsea', { wall: { mode: 'gradient', a: '#04253a', b: '#020d1c', angle: 180, radial: false }, sheetAlpha: 70, uiAlpha: 80, radius: 4 }],
    ['ocean', { name: 'Ocean', sheetAlpha: 80, uiAlpha: 88, barGrad: { on: true, to: '#16b3a8', angle: 90 } }],
    ['neon', { font: 'consolas', radius: 2, barGrad: { on: true, to: '#7b2ff7', angle: 90 } }],
    ['sepia', { name: 'Paper', font: 'georgia', texture: { id: 'paper', strength: 45, scale: 100 }, sheetAlpha: 92, uiAlpha: 94, radius: 4 }],
  ])('%s', (id, expected) => {
    expect(presetLook(id)).toMatchObject({ id, ...expected });
  });

  it('overrides the colours of True Black', () => {
    expect(presetLook('oled').c).toMatchObject({
      sheet: '#000000', ribbon: '#0a0a0a', chrome: '#0a0a0a', status: '#0a0a0a', panel: '#111111',
      border: '#2c2c2c', hover: '#1f1f1f', bar: '#000000', barText: '#ffffff', accent: '#34d399', text: '#ececec',
    });
  });

  it.each([
    ['blackhole', true], ['snowday', false], ['grape', true], ['sunset', false],
    ['dark', true], ['oled', true], ['neon', true], ['classic', false], ['sepia', false], ['mono', false],
  ])('%s is dark: %s', (id, dark) => {
    expect(isDarkLook(presetLook(id))).toBe(dark);
  });

  it('gives the classic look for an unknown id', () => {
    expect(presetLook('nope')).toEqual(presetLook('classic'));
  });

  it('gives a copy that can be changed without touching the preset', () => {
    const look = presetLook('ocean');
    look.c.accent = '#000000';
    look.wall.angle = 1;
    expect(presetLook('ocean')).toMatchObject({ c: { accent: '#0a84c6' }, wall: { angle: 135 } });
  });

  it('keeps the built-in looks frozen', () => {
    const ocean = PRESETS.find((p) => p.look.id === 'ocean')!.look;
    expect(() => { ocean.c.accent = '#000000'; }).toThrow(TypeError);
    expect(() => { (UI_FONTS[0] as { id: string }).id = 'x'; }).toThrow(TypeError);
  });
});

describe('cloneLook', () => {
  it('copies deeply', () => {
    const look = presetLook('sunset');
    const copy = cloneLook(look);
    copy.barGrad.to = '#000000';
    copy.anim.speed = 50;
    expect(copy).not.toEqual(look);
    expect(cloneLook(look)).toEqual(look);
  });
});

describe('normalizeLook', () => {
  it.each<[string, unknown]>([
    ['undefined', undefined],
    ['null', null],
    ['a number', 7],
    ['a text', 'ocean'],
    ['an array', [{ id: 'ocean' }]],
  ])('gives the classic look for %s', (_name, value) => {
    expect(normalizeLook(value)).toEqual(presetLook('classic'));
  });

  it('reads back every preset unchanged', () => {
    for (const { look } of PRESETS) expect(normalizeLook(cloneLook(look))).toEqual(look);
  });

  it('gives a look with id "ocean" and no colours or wallpaper the preset\'s, but fixed defaults elsewhere', () => {
    const ocean = presetLook('ocean');
    expect(normalizeLook({ id: 'ocean', name: 'Mine' })).toEqual({
      ...ocean,
      name: 'Mine',
      texture: { id: 'none', strength: 40, scale: 100 },
      anim: { id: 'none', speed: 100, amount: 100, quality: 'balanced', pauseUnfocused: true },
      sheetAlpha: 100, uiAlpha: 100, font: 'segoe', fontSize: 12, radius: 0,
    });
  });

  it('names a look without id or name "custom" with the classic colours', () => {
    expect(normalizeLook({})).toMatchObject({ id: 'custom', name: 'Custom', c: CLASSIC_COLORS, barGrad: presetLook('classic').barGrad });
  });

  it('cuts the id and name to 40 characters', () => {
    const got = normalizeLook({ id: 'i'.repeat(50), name: 'n'.repeat(41) });
    expect([got.id.length, got.name.length]).toEqual([40, 40]);
  });

  it.each<[string, unknown, string]>([
    ['five digits', '#12345', '#0a84c6'],
    ['a colour name', 'red', '#0a84c6'],
    ['a number', 0x123456, '#0a84c6'],
    ['upper case', '#ABCDEF', '#ABCDEF'],
  ])('takes a stored accent of %s as %s', (_name, accent, expected) => {
    expect(normalizeLook({ id: 'ocean', c: { accent } }).c.accent).toBe(expected);
  });

  it('reads only the colour slots and takes the others from the preset', () => {
    const got = normalizeLook({ id: 'ocean', c: { panel: '#123456', extra: '#000000' } });
    expect(got.c).toEqual({ ...presetLook('ocean').c, panel: '#123456' });
  });

  it.each<[string, unknown, Partial<Look>]>([
    ['fontSize 20', { fontSize: 20 }, { fontSize: 14 }],
    ['fontSize 11.5 stays unrounded', { fontSize: 11.5 }, { fontSize: 11.5 }],
    ['radius -3', { radius: -3 }, { radius: 0 }],
    ['radius NaN', { radius: NaN }, { radius: 0 }],
    ['sheetAlpha 5', { sheetAlpha: 5 }, { sheetAlpha: 15 }],
    ['uiAlpha 10', { uiAlpha: 10 }, { uiAlpha: 30 }],
    ['uiAlpha Infinity', { uiAlpha: Infinity }, { uiAlpha: 100 }],
    ['an unknown font', { font: 'comic' }, { font: 'segoe' }],
    ['a known font', { font: 'cascadia' }, { font: 'cascadia' }],
    ['motion false', { motion: false }, { motion: false }],
    ['motion 0', { motion: 0 }, { motion: true }],
  ])('repairs %s', (_name, value, expected) => {
    expect(normalizeLook(value)).toMatchObject(expected);
  });

  it.each<[string, unknown, Look['anim']]>([
    ['a slow speed is raised', { speed: 10 }, { id: 'none', speed: 25, amount: 100, quality: 'balanced', pauseUnfocused: true }],
    ['everything out of range', { id: 'rain', speed: 300, amount: 1, quality: 'ultra', pauseUnfocused: 0 },
      { id: 'rain', speed: 250, amount: 25, quality: 'balanced', pauseUnfocused: true }],
    ['an unlisted id is kept', { id: 'mystery', quality: 'eco', pauseUnfocused: false },
      { id: 'mystery', speed: 100, amount: 100, quality: 'eco', pauseUnfocused: false }],
    ['not a record', 'rain', { id: 'none', speed: 100, amount: 100, quality: 'balanced', pauseUnfocused: true }],
  ])('repairs an animation where %s', (_name, anim, expected) => {
    expect(normalizeLook({ id: 'northern', anim }).anim).toEqual(expected);
  });

  it.each<[string, unknown, Look['texture']]>([
    ['a text scale falls back', { id: 'paper', scale: '150' }, { id: 'paper', strength: 40, scale: 100 }],
    ['numbers are clamped', { id: 7, strength: 120, scale: 20 }, { id: 'none', strength: 100, scale: 50 }],
  ])('repairs a texture where %s', (_name, texture, expected) => {
    expect(normalizeLook({ id: 'sepia', texture }).texture).toEqual(expected);
  });

  it.each<[string, unknown, Look['wall']]>([
    ['a foreign mode, bad colours and angle fall back to the preset', { mode: 'video', a: 'blue', b: 5, angle: '90', radial: 1 },
      { mode: 'gradient', a: '#c3e8f7', b: '#c9f2e8', angle: 135, radial: true }],
    ['valid fields are kept and the angle clamped', { mode: 'image', a: '#010101', b: '#020202', angle: 400 },
      { mode: 'image', a: '#010101', b: '#020202', angle: 360, radial: false }],
  ])('repairs a wallpaper where %s', (_name, wall, expected) => {
    expect(normalizeLook({ id: 'ocean', wall }).wall).toEqual(expected);
  });

  it.each<[string, unknown, Look['barGrad']]>([
    ['wrong types fall back to the preset', { on: 'yes', to: '#fff', angle: null }, { on: true, to: '#16b3a8', angle: 90 }],
    ['valid fields are kept and the angle clamped', { on: false, to: '#00FF00', angle: -10 }, { on: false, to: '#00FF00', angle: 0 }],
  ])('repairs a bar gradient where %s', (_name, barGrad, expected) => {
    expect(normalizeLook({ id: 'ocean', barGrad }).barGrad).toEqual(expected);
  });
});

describe('ensureSeeThrough', () => {
  it.each([
    [100, 100, 78, 86],
    [120, 100, 78, 86],
    [60, 100, 60, 86],
    [100, 50, 78, 50],
    [90, 95, 90, 95],
  ])('turns sheet %s and ui %s into %s and %s', (sheetAlpha, uiAlpha, sheet, ui) => {
    const look = lookWith({ sheetAlpha, uiAlpha });
    ensureSeeThrough(look);
    expect([look.sheetAlpha, look.uiAlpha]).toEqual([sheet, ui]);
  });
});

describe('isDarkLook', () => {
  it.each([
    ['#959595', false],
    ['#949494', true],
    ['#ffffff', false],
    ['#2b2b2b', true],
  ])('a look with panel %s is dark: %s', (panel, dark) => {
    expect(isDarkLook(lookWith({ c: { ...CLASSIC_COLORS, panel } }))).toBe(dark);
  });
});

describe('hasBackground', () => {
  const base = presetLook('classic');
  it.each<[string, boolean, Partial<Look>]>([
    ['nothing', false, {}],
    ['a gradient wallpaper', true, { wall: { ...base.wall, mode: 'gradient' } }],
    ['a picture', true, { wall: { ...base.wall, mode: 'image' } }],
    ['a texture', true, { texture: { ...base.texture, id: 'paper' } }],
    ['an animation', true, { anim: { ...base.anim, id: 'rain' } }],
  ])('with %s: %s', (_name, expected, over) => {
    expect(hasBackground(lookWith(over))).toBe(expected);
  });
});
