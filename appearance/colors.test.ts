import { describe, expect, it } from 'vitest';
import { accentInk, contrastRatio, hslToHex, isColor, luminance, mixColor, readableOn, withAlpha } from './colors';

describe('isColor', () => {
  it.each<[unknown, boolean]>([
    ['#2b5fb4', true],
    ['#ABCDEF', true],
    ['#aBcDeF', true],
    ['#12345', false],
    ['#1234567', false],
    ['red', false],
    ['2b5fb4', false],
    ['#12345g', false],
    [' #2b5fb4', false],
    [0x2b5fb4, false],
    [null, false],
  ])('%j is a colour: %s', (value, expected) => {
    expect(isColor(value)).toBe(expected);
  });
});

describe('mixColor', () => {
  it.each([
    ['#000000', '#ffffff', 0, '#000000'],
    ['#000000', '#ffffff', 1, '#ffffff'],
    ['#000000', '#ffffff', 0.5, '#808080'],
    ['#000000', '#010203', 0.5, '#010102'],
    ['#ABCDEF', '#000000', 0, '#abcdef'],
    ['#2b5fb4', '#000000', 0.25, '#204787'],
    ['#e9ebee', '#2b5fb4', 0.3, '#b0c1dd'],
    ['#ffffff', '#000000', 0.5, '#808080'],
  ])('%s towards %s by %s is %s', (a, b, t, expected) => {
    expect(mixColor(a, b, t)).toBe(expected);
  });
});

describe('withAlpha', () => {
  it.each([
    ['#2b5fb4', 1, '#2b5fb4'],
    ['#ABCDEF', 1.2, '#ABCDEF'],
    ['#2b5fb4', 0.84, 'rgba(43,95,180,0.84)'],
    ['#2b5fb4', 0.5, 'rgba(43,95,180,0.5)'],
    ['#ffffff', 0.18, 'rgba(255,255,255,0.18)'],
    ['#000000', 0.12345, 'rgba(0,0,0,0.123)'],
    ['#000000', 0.9996, 'rgba(0,0,0,1)'],
    ['#000000', 0.1 + 0.2, 'rgba(0,0,0,0.3)'],
    ['#000000', 0, 'rgba(0,0,0,0)'],
  ])('%s at %s is %s', (color, alpha, expected) => {
    expect(withAlpha(color, alpha)).toBe(expected);
  });
});

describe('luminance and contrast', () => {
  it.each([
    ['#000000', 0],
    ['#ffffff', 1],
    ['#ff0000', 0.2126],
    ['#00ff00', 0.7152],
    ['#0000ff', 0.0722],
    ['#0a0a0a', 10 / 255 / 12.92],
  ])('%s has luminance %s', (color, expected) => {
    expect(luminance(color)).toBeCloseTo(expected, 10);
  });

  it.each([
    ['#000000', '#ffffff', 21],
    ['#ffffff', '#000000', 21],
    ['#2b5fb4', '#2b5fb4', 1],
  ])('%s against %s has contrast %s', (a, b, expected) => {
    expect(contrastRatio(a, b)).toBeCloseTo(expected, 10);
  });

  it.each([
    ['#959595', true],
    ['#949494', false],
  ])('%s is above the light threshold of 0.3: %s', (color, above) => {
    expect(luminance(color) > 0.3).toBe(above);
  });
});

describe('readableOn', () => {
  it.each([
    ['#ffff00', '#1a1a1a'],
    ['#2b5fb4', '#ffffff'],
    ['#000000', '#ffffff'],
    ['#ffffff', '#1a1a1a'],
    ['#109cb7', '#1a1a1a'],
    ['#3b6ec0', '#ffffff'],
  ])('on %s is %s', (bg, expected) => {
    expect(readableOn(bg)).toBe(expected);
  });
});

describe('accentInk', () => {
  it.each([
    ['an already legible accent stays, in lower case', '#2B5FB4', '#ffffff', '#2b5fb4'],
    ['yellow on white darkens in tenths until legible', '#ffff00', '#ffffff', '#808000'],
    ['dark blue on near-black lightens', '#000080', '#1e1e1e', '#8080c0'],
    ['a background no step can reach gives the target', '#ff0000', '#949494', '#ffffff'],
  ])('%s', (_name, color, bg, expected) => {
    expect(accentInk(color, bg)).toBe(expected);
  });
});

describe('hslToHex', () => {
  it.each([
    [0, 100, 50, '#ff0000'],
    [120, 100, 50, '#00ff00'],
    [240, 100, 50, '#0000ff'],
    [480, 100, 50, '#00ff00'],
    [-120, 100, 50, '#0000ff'],
    [210, 50, 40, '#336699'],
    [0, 0, 50, '#808080'],
    [300, 100, 100, '#ffffff'],
    [60, 100, 0, '#000000'],
  ])('hue %s, saturation %s, lightness %s is %s', (h, s, l, expected) => {
    expect(hslToHex(h, s, l)).toBe(expected);
  });
});
