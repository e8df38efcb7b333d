import { afterEach, describe, expect, it } from 'vitest';
import contentCss from '../ui/content.css?raw';
import { numberingXml } from './docx-parts';
import { bodyOf, parseBody, parseXml, W } from './docx.testkit';

/** One level of a definition, as the numbering part spells it. */
const lvl = (L: number, start: number, fmt: string, text: string) => `<w:lvl w:ilvl="${L}"><w:start w:val="${start}"/>`
  + `<w:numFmt w:val="${fmt}"/><w:lvlText w:val="${text}"/><w:lvlJc w:val="left"/><w:pPr><w:ind w:left="${720 * (L + 1)}" w:hanging="360"/></w:pPr>`
  + `${fmt === 'bullet' ? '<w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial"/></w:rPr>' : ''}</w:lvl>`;

const DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>';

/** What each item of a document is written with: its numbering id and level, and that level's definition. */
function written(html: string): { text: string; num: number; level: number; fmt: string; marker: string; start: number }[] {
  const { xml, state } = bodyOf(html);
  const numbering = parseXml(numberingXml(state));
  const get = (el: Element | undefined, tag: string) => el?.getElementsByTagNameNS(W, tag)[0]?.getAttributeNS(W, 'val') ?? '';
  return [...parseBody(xml).getElementsByTagNameNS(W, 'p')].map((p) => {
    const num = Number(get(p, 'numId'));
    const level = Number(get(p, 'ilvl'));
    const instance = [...numbering.getElementsByTagNameNS(W, 'num')].find((n) => n.getAttributeNS(W, 'numId') === String(num));
    const abstract = [...numbering.getElementsByTagNameNS(W, 'abstractNum')]
      .find((a) => a.getAttributeNS(W, 'abstractNumId') === get(instance, 'abstractNumId'));
    const def = [...(abstract?.getElementsByTagNameNS(W, 'lvl') ?? [])].find((l) => l.getAttributeNS(W, 'ilvl') === String(level));
    return {
      text: p.textContent ?? '', num, level, fmt: get(def, 'numFmt'), marker: get(def, 'lvlText'), start: Number(get(def, 'start')),
    };
  });
}

describe('numbering definitions', () => {
  it('gives a document without lists an empty numbering part', () => {
    expect(numberingXml(bodyOf('<p>x</p>').state)).toBe(`${DECLARATION}<w:numbering xmlns:w="${W}"></w:numbering>`);
  });

  it('writes a numbered and a bulleted list as their definitions, then their instances', () => {
    const { state } = bodyOf('<ol start="4"><li>a</li></ol><ul><li>b</li></ul>');
    const levels = (at: (L: number) => string) => Array.from({ length: 9 }, (_, L) => at(L)).join('');
    const formats = ['decimal', 'lowerLetter', 'lowerRoman'];
    const bullets = ['\u2022', '\u25e6', '\u25aa'];
    expect(numberingXml(state)).toBe(`${DECLARATION}<w:numbering xmlns:w="${W}">`
      + '<w:abstractNum w:abstractNumId="1"><w:multiLevelType w:val="hybridMultilevel"/>'
      + levels((L) => lvl(L, L === 0 ? 4 : 1, formats[L % 3], `%${L + 1}.`)) + '</w:abstractNum>'
      + '<w:abstractNum w:abstractNumId="2"><w:multiLevelType w:val="hybridMultilevel"/>'
      + levels((L) => lvl(L, 1, 'bullet', bullets[L % 3])) + '</w:abstractNum>'
      + '<w:num w:numId="1"><w:abstractNumId w:val="1"/></w:num><w:num w:numId="2"><w:abstractNumId w:val="2"/></w:num>'
      + '</w:numbering>');
  });

  it.each<[string, string, string]>([
    ['decimal', 'decimal', '%1.'],
    ['lower-alpha', 'lowerLetter', '%1.'],
    ['lower-latin', 'lowerLetter', '%1.'],
    ['upper-alpha', 'upperLetter', '%1.'],
    ['upper-latin', 'upperLetter', '%1.'],
    ['lower-roman', 'lowerRoman', '%1.'],
    ['upper-roman', 'upperRoman', '%1.'],
    ['disc', 'bullet', '\u2022'],
    ['circle', 'bullet', '\u25e6'],
    ['square', 'bullet', '\u25aa'],
  ])('writes a list styled %s with the format %s', (type, fmt, text) => {
    for (const tag of ['ol', 'ul']) {
      const xml = numberingXml(bodyOf(`<${tag} style="list-style-type: ${type}"><li>a</li></${tag}>`).state);
      expect(xml).toContain(`<w:abstractNum w:abstractNumId="1"><w:multiLevelType w:val="hybridMultilevel"/>${lvl(0, 1, fmt, text)}`);
    }
  });
});

describe('lists', () => {
  it.each<[string, string, [string, number, number, string, string, number][]]>([
    ['a bulleted list in a numbered one shares the bullet definition at level 1',
      '<ol><li>a<ul><li>b</li></ul></li></ol>',
      [['a', 1, 0, 'decimal', '%1.', 1], ['b', 2, 1, 'bullet', '\u25e6', 1]]],
    ['a numbered list in a bulleted one is numbered 1, 2, 3',
      '<ul><li>a<ol><li>b</li><li>c</li></ol></li><li>d</li></ul>',
      [['a', 1, 0, 'bullet', '\u2022', 1], ['b', 2, 1, 'decimal', '%2.', 1], ['c', 2, 1, 'decimal', '%2.', 1], ['d', 1, 0, 'bullet', '\u2022', 1]]],
    ['a numbered list in a bulleted list in a numbered one is lettered',
      '<ol><li>a<ul><li>b<ol><li>c</li></ol></li></ul></li></ol>',
      [['a', 1, 0, 'decimal', '%1.', 1], ['b', 2, 1, 'bullet', '\u25e6', 1], ['c', 3, 2, 'lowerLetter', '%3.', 1]]],
    ['a bulleted list in a numbered list in a bulleted one shows circles',
      '<ul><li>a<ol><li>b<ul><li>c</li><li>d</li></ul></li></ol></li></ul><ul><li>e<ul><li>f<ol><li>g<ul><li>h</li></ul></li></ol></li></ul></li></ul>',
      [['a', 1, 0, 'bullet', '\u2022', 1], ['b', 2, 1, 'decimal', '%2.', 1], ['c', 3, 2, 'bullet', '\u25e6', 1], ['d', 3, 2, 'bullet', '\u25e6', 1],
        ['e', 1, 0, 'bullet', '\u2022', 1], ['f', 1, 1, 'bullet', '\u25e6', 1], ['g', 4, 2, 'decimal', '%3.', 1], ['h', 5, 3, 'bullet', '\u25aa', 1]]],
    ['explicit square bullets share one definition apart from the shared one',
      '<ul style="list-style-type: square"><li>a</li></ul><ul><li>b</li></ul><ul style="list-style-type: square"><li>c<ul><li>d</li></ul></li></ul>',
      [['a', 1, 0, 'bullet', '\u25aa', 1], ['b', 2, 0, 'bullet', '\u2022', 1], ['c', 1, 0, 'bullet', '\u25aa', 1], ['d', 2, 1, 'bullet', '\u25e6', 1]]],
    ['an explicit disc one level down',
      '<ul><li>a<ul style="list-style-type: disc"><li>b</li></ul></li></ul>',
      [['a', 1, 0, 'bullet', '\u2022', 1], ['b', 2, 1, 'bullet', '\u2022', 1]]],
    ['a nested lower-roman list starting at 3',
      '<ol><li>a<ol style="list-style-type: lower-roman" start="3"><li>b</li><li>c</li></ol></li></ol>',
      [['a', 1, 0, 'decimal', '%1.', 1], ['b', 2, 1, 'lowerRoman', '%2.', 3], ['c', 2, 1, 'lowerRoman', '%2.', 3]]],
    ['numbered lists four deep stay lower-roman',
      '<ol><li>1<ol><li>2<ol><li>3<ol><li>4</li></ol></li></ol></li></ol></li></ol>',
      [['1', 1, 0, 'decimal', '%1.', 1], ['2', 2, 1, 'lowerLetter', '%2.', 1], ['3', 3, 2, 'lowerRoman', '%3.', 1], ['4', 4, 3, 'lowerRoman', '%4.', 1]]],
    ['every numbered list restarts', '<ol><li>a</li></ol><ol><li>b</li></ol>',
      [['a', 1, 0, 'decimal', '%1.', 1], ['b', 2, 0, 'decimal', '%1.', 1]]],
    ['a bulleted list styled with numbers is numbered, a numbered one styled with bullets bulleted',
      '<ul style="list-style-type: upper-roman"><li>a</li></ul><ol style="list-style-type: circle"><li>b</li></ol>',
      [['a', 1, 0, 'upperRoman', '%1.', 1], ['b', 2, 0, 'bullet', '\u25e6', 1]]],
    ['a list standing directly in a list is one level deeper', '<ul><li>a</li><ol><li>b</li></ol></ul>',
      [['a', 1, 0, 'bullet', '\u2022', 1], ['b', 2, 1, 'decimal', '%2.', 1]]],
    ['levels stop at the ninth', `${'<ul><li>x'.repeat(10)}${'</li></ul>'.repeat(10)}`,
      Array.from({ length: 10 }, (_, d): [string, number, number, string, string, number] => {
        const level = Math.min(8, d);
        // The page shows squares from the third level on, the shared definition by level mod 3.
        const square = d >= 2;
        const shared = ['\u2022', '\u25e6', '\u25aa'][level % 3];
        return ['x', square && shared !== '\u25aa' ? 2 : 1, level, 'bullet', square ? '\u25aa' : shared, 1];
      })],
  ])('%s', (_name, html, items) => {
    expect(written(html).map((w) => [w.text, w.num, w.level, w.fmt, w.marker, w.start])).toEqual(items);
  });

  it.each<[string, string, number]>([
    ['1', '', 1],
    ['0', '0', 0],
    ['a negative start', '-5', 0],
    ['a blank start', ' ', 1],
    ['a fraction', '2.5', 1],
    ['a number too long to be one', '1'.repeat(30), 1],
  ])('starts a numbered list at %s', (_name, start, first) => {
    expect(written(`<ol start="${start}"><li>a</li></ol>`)[0].start).toBe(first);
  });
});

describe('lists as the editor shows them', () => {
  afterEach(() => {
    document.body.replaceChildren();
    document.head.querySelector('style[data-content]')?.remove();
  });

  const FORMATS: Readonly<Record<string, [string, string]>> = {
    decimal: ['decimal', ''], 'lower-alpha': ['lowerLetter', ''], 'lower-latin': ['lowerLetter', ''], 'upper-alpha': ['upperLetter', ''],
    'upper-latin': ['upperLetter', ''], 'lower-roman': ['lowerRoman', ''], 'upper-roman': ['upperRoman', ''],
    disc: ['bullet', '\u2022'], circle: ['bullet', '\u25e6'], square: ['bullet', '\u25aa'],
  };

  // Every list nested in every other up to four deep, some with a marker of their own.
  function nestings(depth: number, prefix: string): string {
    if (depth === 0) return '';
    return [['ul', ''], ['ol', ''], ['ul', 'square'], ['ol', 'upper-roman']].map(([tag, type], i) => {
      const id = `${prefix}${i}`;
      return `<${tag}${type ? ` style="list-style-type: ${type}"` : ''}><li>${id}${nestings(depth - 1, `${id}.`)}</li></${tag}>`;
    }).join('');
  }

  it('writes every list with the marker the page shows', () => {
    const html = nestings(4, 'n');
    const style = Object.assign(document.createElement('style'), { textContent: contentCss });
    style.dataset.content = '';
    document.head.append(style);
    const doc = Object.assign(document.createElement('div'), { id: 'doc', innerHTML: html });
    document.body.append(doc);
    const items = written(html);
    expect(items).toHaveLength(4 + 16 + 64 + 256);
    for (const li of doc.querySelectorAll('li')) {
      const text = li.firstChild!.textContent!;
      const got = items.find((w) => w.text === text)!;
      const [fmt, bullet] = FORMATS[getComputedStyle(li.parentElement!).listStyleType];
      expect([text, got.fmt, bullet ? got.marker : '']).toEqual([text, fmt, bullet]);
    }
  });
});
