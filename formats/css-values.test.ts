import { describe, expect, it } from 'vitest';
import { cssColorToHex, cssFontSizeToPt, cssLengthToPx } from './css-values';
import { escapeXml, escapeXmlText } from './xml';

describe('cssLengthToPx', () => {
  it.each<[string, number | undefined, number | null]>([
    ['12px', undefined, 12],
    [' 12 ', undefined, 12],
    ['-24px', undefined, -24],
    ['18pt', undefined, 24],
    ['2.54cm', undefined, 96],
    ['25.4mm', undefined, 96],
    ['1in', undefined, 96],
    ['2em', undefined, 32],
    ['2rem', 10, 20],
    ['50%', 200, 100],
    ['1.5PX', undefined, null],
    ['.5em', undefined, null],
    ['12 px', undefined, null],
    ['calc(1px)', undefined, null],
    ['', undefined, null],
    ['9'.repeat(400), undefined, null],
  ])('%s against %s', (value, base, px) => {
    const got = cssLengthToPx(value, base);
    if (px === null) expect(got).toBeNull();
    else expect(got).toBeCloseTo(px, 9);
  });
});

describe('cssFontSizeToPt', () => {
  it.each<[string, number | undefined, number | null]>([
    ['xx-small', undefined, 7],
    ['x-small', undefined, 7.5],
    ['small', undefined, 10],
    ['medium', undefined, 12],
    ['large', undefined, 13.5],
    ['x-large', undefined, 18],
    ['xx-large', undefined, 24],
    ['xxx-large', undefined, 36],
    ['150%', 20, 30],
    ['2em', 11, 22],
    ['1.5rem', 10, 15],
    ['16px', undefined, 12],
    ['14pt', undefined, 14],
    ['big', undefined, null],
    ['x%', undefined, null],
  ])('%s within %s pt', (value, parent, pt) => {
    const got = cssFontSizeToPt(value, parent);
    if (pt === null) expect(got).toBeNull();
    else expect(got).toBeCloseTo(pt, 9);
  });
});

describe('cssColorToHex', () => {
  it.each<[string, string | null]>([
    ['#1f3d7a', '1F3D7A'],
    [' #ABCDEF ', 'ABCDEF'],
    ['#0af', '00AAFF'],
    ['rgb(255, 0, 128)', 'FF0080'],
    ['rgb(300,12,1)', 'FF0C01'],
    ['RGBA(1, 2, 3, 0.5)', '010203'],
    ['rgba(1, 2, 3, 0)', null],
    ['rgba(1, 2, 3, 0.0)', null],
    ['rgb( 1, 2, 3)', null],
    ['red', 'FF0000'],
    ['Grey', '808080'],
    ['purple', '800080'],
    ['navy', null],
    ['constructor', null],
    ['#12345', null],
    ['hsl(0, 100%, 50%)', null],
  ])('%s', (value, hex) => {
    expect(cssColorToHex(value)).toBe(hex);
  });
});

describe('escaping', () => {
  it('escapeXml replaces the four markup characters and nothing else', () => {
    expect(escapeXml(`a&b<c>d"e'f\u0001`)).toBe(`a&amp;b&lt;c&gt;d&quot;e'f\u0001`);
  });

  it.each<[string, string, string]>([
    ['control characters', 'a\u0000b\u0008c\u000bd\u000ce\u001ff', 'abcdef'],
    ['tab, line feed and carriage return stay', 'a\tb\nc\rd', 'a\tb\nc\rd'],
    ['markup closers', ']]></w:t><x a="1">', ']]&gt;&lt;/w:t&gt;&lt;x a=&quot;1&quot;&gt;'],
    ['a lone high surrogate', 'a\ud800b', 'ab'],
    ['a lone low surrogate', 'a\udc00b', 'ab'],
    ['a high surrogate at the end', 'ab\ud83d', 'ab'],
    ['a pair stays', 'a\ud83d\ude00b', 'a\ud83d\ude00b'],
    ['the two non-characters', 'a\ufffeb\uffff', 'ab'],
  ])('escapeXmlText removes %s', (_name, text, escaped) => {
    expect(escapeXmlText(text)).toBe(escaped);
  });
});
