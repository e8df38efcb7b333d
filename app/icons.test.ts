import { afterEach, describe, expect, it } from 'vitest';
import '../ui/icons.css';
import { ICON_KEYS, appMarkSvg, iconSvg } from './icons';

const KEYS = [
  'save', 'undo', 'redo', 'cut', 'copy', 'paste', 'pasteText', 'painter', 'bold', 'italic', 'underline', 'strike',
  'sub', 'sup', 'fontcolor', 'highlight', 'clearfmt', 'grow', 'shrink', 'caseChange', 'bullets', 'numbering',
  'checklist', 'outdent', 'indent', 'alignLeft', 'alignCenter', 'alignRight', 'alignJustify', 'lineSpacing',
  'shading', 'find', 'replace', 'select', 'table', 'image', 'link', 'pageBreak', 'hline', 'symbol', 'date', 'code',
  'margins', 'orientation', 'pageSize', 'header', 'footer', 'pageNum', 'zoomIn', 'zoom100', 'pageWidth', 'outline',
  'dark', 'focus', 'wordCount', 'print', 'pdf', 'newDoc', 'open', 'saveAs', 'exportDoc', 'info', 'close',
  'minimize', 'maximize', 'restore', 'check', 'right', 'left', 'down', 'up', 'rowAbove', 'rowBelow', 'colLeft',
  'colRight', 'delRow', 'delCol', 'delTable', 'trash', 'moon', 'sun', 'window', 'palette', 'keyboard', 'styles',
];

const svgOf = (markup: string): SVGSVGElement => {
  const holder = document.createElement('div');
  holder.innerHTML = markup;
  return holder.firstElementChild as SVGSVGElement;
};

afterEach(() => {
  document.body.replaceChildren();
});

describe('iconSvg', () => {
  it('has a drawing for exactly the keys of the icon set', () => {
    expect([...ICON_KEYS].sort()).toEqual([...KEYS].sort());
  });

  it('draws every key differently', () => {
    const bodies = new Map<string, string>();
    for (const key of KEYS) {
      const body = svgOf(iconSvg(key)).innerHTML;
      expect(bodies.get(body), `${key} draws the same as ${bodies.get(body)}`).toBeUndefined();
      bodies.set(body, key);
    }
  });

  it.each(KEYS)('%s is a line drawing on the 24-unit grid built from the four primitives', (key) => {
    const svg = svgOf(iconSvg(key));
    expect(svg.tagName).toBe('svg');
    expect(svg.getAttribute('class')).toBe('ic');
    expect(svg.getAttribute('viewBox')).toBe('0 0 24 24');
    expect(svg.getAttribute('fill')).toBe('none');
    expect(svg.getAttribute('stroke')).toBe('currentColor');
    expect(svg.getAttribute('stroke-width')).toBe('1.6');
    expect(svg.getAttribute('stroke-linecap')).toBe('round');
    expect(svg.getAttribute('stroke-linejoin')).toBe('round');
    const parts = [...svg.children];
    expect(parts.length).toBeGreaterThan(0);
    for (const part of parts) {
      expect(['path', 'rect', 'text']).toContain(part.tagName);
      expect(['a', 'r', 'f', 'fl', 'dim', null]).toContain(part.getAttribute('class'));
    }
  });

  it.each(['', 'nope', 'constructor', '__proto__', 'toString', 'Save'])('draws the info icon for the unknown key %j', (key) => {
    expect(iconSvg(key, 20)).toBe(iconSvg('info', 20));
  });

  it('is 16 px unless told otherwise', () => {
    const svg = svgOf(iconSvg('bold'));
    expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['16', '16']);
  });

  it('keeps its drawing and stroke proportions at 30 px', () => {
    const small = svgOf(iconSvg('table', 16));
    const big = svgOf(iconSvg('table', 30));
    expect([big.getAttribute('width'), big.getAttribute('height')]).toEqual(['30', '30']);
    expect(big.innerHTML).toBe(small.innerHTML);
    document.body.append(small, big);
    const stroke = (svg: SVGSVGElement): number =>
      parseFloat(getComputedStyle(svg.querySelector('path')!).strokeWidth) * svg.getBoundingClientRect().width / 24;
    expect(stroke(small) / 16).toBeCloseTo(stroke(big) / 30, 6);
  });

  // key, the classes its drawing shows
  it.each<[string, string[]]>([
    ['fontcolor', ['a']], ['highlight', ['a']], ['shading', ['a']], ['painter', ['a']], ['sub', ['a']], ['sup', ['a']],
    ['checklist', ['a']], ['outdent', ['a']], ['indent', ['a']], ['lineSpacing', ['a']], ['image', ['a']], ['link', ['a']],
    ['pageBreak', ['a']], ['hline', ['a', 'dim']], ['date', ['a']], ['code', ['a']], ['margins', ['a']], ['header', ['a']],
    ['footer', ['a']], ['pageNum', ['a']], ['pageWidth', ['a']], ['wordCount', ['a']], ['pdf', ['a']], ['saveAs', ['a']],
    ['exportDoc', ['a']], ['replace', ['a']], ['rowAbove', ['a', 'dim']], ['rowBelow', ['a', 'dim']], ['colLeft', ['a', 'dim']],
    ['colRight', ['a', 'dim']], ['palette', ['a']], ['styles', ['a']], ['clearfmt', ['r']], ['delRow', ['r']], ['delCol', ['r']],
    ['delTable', ['dim', 'r']], ['paste', ['f']], ['pasteText', ['f']], ['bullets', ['fl']], ['orientation', ['dim']],
    ['pageSize', ['dim']], ['save', []], ['bold', []], ['close', []],
  ])('%s has the parts %j', (key, classes) => {
    const found = new Set([...svgOf(iconSvg(key)).children].map((c) => c.getAttribute('class')).filter(Boolean));
    expect([...found].sort()).toEqual([...classes].sort());
  });

  it('draws accent parts in the accent colour of the look, also in a dark look', () => {
    const light = document.createElement('div');
    light.style.setProperty('--accent', '#2b5fb4');
    const dark = document.createElement('div');
    dark.style.setProperty('--accent', '#4a7fd4');
    light.innerHTML = iconSvg('fontcolor') + iconSvg('wordCount');
    dark.innerHTML = iconSvg('fontcolor') + iconSvg('wordCount');
    document.body.append(light, dark);
    const colours = (el: HTMLElement): string[] => {
      const bar = getComputedStyle(el.querySelector('rect.a')!);
      const digits = getComputedStyle(el.querySelector('text.a')!);
      return [bar.stroke, bar.fill, bar.fillOpacity, digits.fill, digits.stroke];
    };
    expect(colours(light)).toEqual(['rgb(43, 95, 180)', 'rgb(43, 95, 180)', '0.8', 'rgb(43, 95, 180)', 'none']);
    expect(colours(dark)).toEqual(['rgb(74, 127, 212)', 'rgb(74, 127, 212)', '0.8', 'rgb(74, 127, 212)', 'none']);
  });

  it('draws red parts red and takes the text colour elsewhere', () => {
    const holder = document.createElement('div');
    holder.style.color = 'rgb(10, 20, 30)';
    holder.innerHTML = iconSvg('delRow') + iconSvg('paste') + iconSvg('bullets') + iconSvg('orientation');
    document.body.append(holder);
    const style = (sel: string): CSSStyleDeclaration => getComputedStyle(holder.querySelector(sel)!);
    expect(style('.r').stroke).toBe('rgb(196, 43, 28)');
    expect(style('rect:not([class])').stroke).toBe('rgb(10, 20, 30)');
    expect([style('.f').fill, style('.f').fillOpacity]).toEqual(['rgb(10, 20, 30)', '0.18']);
    expect(style('.fl').fill).toBe('rgb(10, 20, 30)');
    expect(style('.dim').opacity).toBe('0.45');
  });

  it('ignores the pointer', () => {
    const holder = document.createElement('button');
    holder.innerHTML = iconSvg('save', 30);
    document.body.append(holder);
    const svg = holder.querySelector('svg')!;
    const box = svg.getBoundingClientRect();
    expect(getComputedStyle(svg).pointerEvents).toBe('none');
    expect(document.elementFromPoint(box.left + 15, box.top + 15)).toBe(holder);
  });
});

describe('appMarkSvg', () => {
  it.each<[number | undefined, string]>([[undefined, '18'], [40, '40']])('is drawn at %s px', (size, px) => {
    const svg = svgOf(size === undefined ? appMarkSvg() : appMarkSvg(size));
    expect([svg.getAttribute('width'), svg.getAttribute('height'), svg.getAttribute('viewBox')]).toEqual([px, px, '0 0 24 24']);
  });

  it('is a light tile with a white letter, two short strokes and an underline', () => {
    const svg = svgOf(appMarkSvg());
    const tile = svg.querySelector('rect')!;
    expect([tile.getAttribute('x'), tile.getAttribute('y'), tile.getAttribute('width'), tile.getAttribute('height'), tile.getAttribute('rx')])
      .toEqual(['1', '1', '22', '22', '4']);
    expect([tile.getAttribute('fill'), tile.getAttribute('fill-opacity')]).toEqual(['#fff', '0.18']);
    const [letter, marks] = [...svg.querySelectorAll('path')];
    expect(letter.getAttribute('stroke-width')).toBe('2.4');
    expect([marks.getAttribute('stroke-width'), marks.getAttribute('stroke-opacity')]).toEqual(['1.6', '0.6']);
    expect(marks.getAttribute('d')!.match(/M/g)).toHaveLength(3);
    expect(svg.getAttribute('stroke')).toBe('#fff');
  });
});
