import { describe, expect, it } from 'vitest';
import {
  cmToPx, defaultPageSetup, effectiveHeaderFooter, fitMargins, marginPresets, normalizePageSetup,
  orientedSize, pageSizes, pxToCm, type PageSetup,
} from './page';

const page = (over: Partial<PageSetup>): PageSetup => ({ ...defaultPageSetup(), ...over });

describe('normalizePageSetup', () => {
  it.each([
    ['undefined', undefined],
    ['null', null],
    ['a number', 5],
    ['a string', 'A4'],
    ['an array', [1, 2]],
  ])('gives the defaults for %s', (_name, value) => {
    expect(normalizePageSetup(value)).toEqual(defaultPageSetup());
  });

  it.each<[string, unknown, Partial<PageSetup>]>([
    ['clamps dimensions', { width: 50, height: 9000 }, { width: 192, height: 4800 }],
    ['raises a negative margin to 0', { mt: -10 }, { mt: 0 }],
    ['clamps then fits a huge top margin', { mt: 2000 }, { mt: 960 * (1026.5 / 1056), mb: 96 * (1026.5 / 1056) }],
    ['lower-case size falls back to A4, keeping numeric dimensions', { size: 'a4', width: 600, height: 900 }, { size: 'A4', width: 600, height: 900 }],
    ['Custom without dimensions takes the default size', { size: 'Custom' }, { size: 'Custom', width: 793.7, height: 1122.5 }],
    ['string landscape is portrait', { landscape: 'true' }, { landscape: false }],
    ['string width takes the fallback of its size', { size: 'Letter', width: '900' }, { size: 'Letter', width: 816, height: 1056 }],
    ['unknown page number position is none', { pageNumbers: 'top-left' }, { pageNumbers: 'none' }],
    ['non-finite margin is 96', { ml: Infinity, mr: NaN }, { ml: 96, mr: 96 }],
    ['non-string header is empty', { header: 42 }, { header: '' }],
    ['Letter with 960 px side margins shares the room', { size: 'Letter', ml: 960, mr: 960 }, { ml: 360, mr: 360 }],
  ])('%s', (_name, value, expected) => {
    const got = normalizePageSetup(value);
    for (const [k, v] of Object.entries(expected)) {
      if (typeof v === 'number') expect(got[k as keyof PageSetup]).toBeCloseTo(v, 6);
      else expect(got[k as keyof PageSetup]).toBe(v);
    }
  });

  it('cuts header and footer to 500 code units', () => {
    const got = normalizePageSetup({ header: 'x'.repeat(600), footer: 'é'.repeat(501) });
    expect(got.header).toHaveLength(500);
    expect(got.footer).toHaveLength(500);
  });

  it('fits a huge top margin on A4 portrait to about 933.18 and 93.32', () => {
    const got = normalizePageSetup({ mt: 2000 });
    expect(got.mt).toBeCloseTo(933.18, 2);
    expect(got.mb).toBeCloseTo(93.32, 2);
    expect(got.mt + got.mb).toBeCloseTo(1122.5 - 96, 9);
  });

  it('returns a new record each time', () => {
    const a = normalizePageSetup(null);
    a.mt = 1;
    expect(normalizePageSetup(null).mt).toBe(96);
  });
});

describe('fitMargins', () => {
  it('shares the room of landscape A5 between top and bottom', () => {
    const p = page({ size: 'A5', width: 559.4, height: 793.7, landscape: true, mt: 300, mb: 300 });
    fitMargins(p);
    expect(p.mt).toBeCloseTo(231.7, 9);
    expect(p.mb).toBeCloseTo(231.7, 9);
  });

  it('keeps landscape A4 side margins of 400 and scales them when turned upright', () => {
    const p = page({ landscape: true, ml: 400, mr: 400 });
    fitMargins(p);
    expect([p.ml, p.mr]).toEqual([400, 400]);
    p.landscape = false;
    fitMargins(p);
    expect(p.ml).toBeCloseTo(348.85, 9);
    expect(p.mr).toBeCloseTo(348.85, 9);
  });

  it('leaves zero margins alone', () => {
    const p = page({ ml: 0, mr: 0, mt: 0, mb: 0 });
    fitMargins(p);
    expect([p.mt, p.mr, p.mb, p.ml]).toEqual([0, 0, 0, 0]);
  });
});

describe('page tables and helpers', () => {
  it('orients the page', () => {
    expect(orientedSize(page({}))).toEqual({ w: 793.7, h: 1122.5 });
    expect(orientedSize(page({ landscape: true }))).toEqual({ w: 1122.5, h: 793.7 });
  });

  it('lists sizes and presets in menu order and cannot be changed', () => {
    expect(pageSizes.map((s) => s.name)).toEqual(['A4', 'Letter', 'Legal', 'A5']);
    expect(pageSizes[0].label).toBe('21 × 29.7 cm');
    expect(marginPresets.map((p) => p.name)).toEqual(['Normal', 'Narrow', 'Moderate', 'Wide']);
    expect(() => { (pageSizes[0] as { width: number }).width = 1; }).toThrow();
  });

  it.each([
    [96, 2.54], [37.795, 1], [0, 0], [72, 1.91], [192, 5.08],
  ])('pxToCm(%f) = %f', (px, cm) => {
    expect(pxToCm(px)).toBe(cm);
  });

  it('cmToPx is unrounded and inverts pxToCm at display precision', () => {
    expect(cmToPx(2.54)).toBe(96);
    expect(cmToPx(1)).toBeCloseTo(37.795275, 5);
    expect(pxToCm(cmToPx(3.17))).toBe(3.17);
  });
});

describe('effectiveHeaderFooter', () => {
  it.each<[string, Partial<PageSetup>, ReturnType<typeof effectiveHeaderFooter>]>([
    ['none leaves texts', { header: 'H', footer: 'F' },
      { header: 'H', headerAlign: 'center', footer: 'F', footerAlign: 'center' }],
    ['top-right appends after text, centred', { header: 'Report {pages}', pageNumbers: 'top-right' },
      { header: 'Report {pages}    {page}', headerAlign: 'center', footer: '', footerAlign: 'center' }],
    ['top-right alone goes right', { pageNumbers: 'top-right' },
      { header: '{page}', headerAlign: 'right', footer: '', footerAlign: 'center' }],
    ['bottom-center alone stays centred', { pageNumbers: 'bottom-center' },
      { header: '', headerAlign: 'center', footer: '{page}', footerAlign: 'center' }],
    ['bottom-right alone goes right', { pageNumbers: 'bottom-right' },
      { header: '', headerAlign: 'center', footer: '{page}', footerAlign: 'right' }],
    ['bottom-right after text stays centred', { footer: 'Draft', pageNumbers: 'bottom-right' },
      { header: '', headerAlign: 'center', footer: 'Draft    {page}', footerAlign: 'center' }],
    ['a footer that places the number switches the automatic one off', { footer: 'Page {page} of {pages}', pageNumbers: 'bottom-right' },
      { header: '', headerAlign: 'center', footer: 'Page {page} of {pages}', footerAlign: 'center' }],
    ['a header that places the number switches it off in the footer too', { header: '{page}', pageNumbers: 'bottom-center' },
      { header: '{page}', headerAlign: 'center', footer: '', footerAlign: 'center' }],
  ])('%s', (_name, over, expected) => {
    expect(effectiveHeaderFooter(page(over))).toEqual(expected);
  });
});
