import { describe, expect, it } from 'vitest';
import { NATIVE_ERROR, parseNative, serializeNative } from './native';
import { defaultPageSetup, normalizePageSetup, type PageSetup } from './page';

const MINIMAL = '{"app":"wendra","version":1,"page":{"size":"A4","width":793.7,"height":1122.5,"landscape":false,"mt":96,"mr":96,"mb":96,"ml":96,"header":"","footer":"","pageNumbers":"none"},"html":"<p><br></p>"}';

describe('serializeNative', () => {
  it('writes the minimal file exactly', () => {
    expect(serializeNative('<p><br></p>', defaultPageSetup())).toBe(MINIMAL);
  });

  it('writes numbers in shortest form and non-ASCII text as itself', () => {
    const page = { ...defaultPageSetup(), ml: 348.85, mr: 348.85, header: 'Bericht – “Ü” 文 😀' };
    const text = serializeNative('<p>a "quote" \\ and\ttab\u0001</p>', page);
    expect(text).toContain('"ml":348.85');
    expect(text).toContain('"header":"Bericht – “Ü” 文 😀"');
    expect(text).toContain('"html":"<p>a \\"quote\\" \\\\ and\\ttab\\u0001</p>"');
  });
});

describe('parseNative', () => {
  it.each([
    ['not JSON', '{"app":"wendra",'],
    ['an empty text', ''],
    ['JSON that is not an object', '[1,2]'],
    ['null', 'null'],
    ['a wrong app tag', '{"app":"other","html":""}'],
    ['a missing app tag', '{"html":""}'],
    ['a numeric html', '{"app":"wendra","html":5}'],
    ['a missing html', '{"app":"wendra"}'],
  ])('rejects %s', (_name, text) => {
    expect(parseNative(text)).toEqual({ ok: false, error: NATIVE_ERROR });
  });

  it('opens a file without page as the default page, ignoring version and extra keys', () => {
    expect(parseNative('{"app":"wendra","version":7,"html":"<p>x</p>","extra":true}'))
      .toEqual({ ok: true, html: '<p>x</p>', page: defaultPageSetup() });
  });

  it('normalises a malformed page', () => {
    const r = parseNative('{"app":"wendra","page":{"width":50,"mt":-4,"landscape":"yes"},"html":""}');
    expect(r.ok && r.page).toMatchObject({ width: 192, mt: 0, landscape: false });
  });

  it('reads back what it wrote for varied documents', () => {
    let seed = 7;
    const rnd = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 2 ** 32);
    const chars = 'aZ09 "\\\n\t<>&é文😀\u2028';
    for (let i = 0; i < 200; i++) {
      const html = Array.from({ length: Math.floor(rnd() * 40) }, () => chars[Math.floor(rnd() * chars.length)]).join('');
      const page: PageSetup = normalizePageSetup({
        size: ['A4', 'Letter', 'Legal', 'A5', 'Custom'][i % 5],
        width: 192 + rnd() * 4000, height: 192 + rnd() * 4000, landscape: rnd() < 0.5,
        mt: rnd() * 960, mr: rnd() * 960, mb: rnd() * 960, ml: rnd() * 960,
        header: html.slice(0, 9), footer: html.slice(3), pageNumbers: ['none', 'top-right', 'bottom-center', 'bottom-right'][i % 4],
      });
      expect(parseNative(serializeNative(html, page))).toEqual({ ok: true, html, page });
    }
  });
});
