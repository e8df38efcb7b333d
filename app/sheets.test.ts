import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import '../ui/style.css';
import { defaultPageSetup, type PageSetup } from '../model/page';
import { layOutSheets } from './sheets';

// A small page keeps the fixtures short: 400 × 300 px, 40 px margins, so 220 px of text height.
const SMALL: PageSetup = { ...defaultPageSetup(), size: 'Custom', width: 400, height: 300, mt: 40, mr: 40, mb: 40, ml: 40 };

let area: HTMLElement;
beforeEach(() => {
  area = document.createElement('div');
  area.id = 'print-area';
  document.body.append(area);
});
afterEach(() => area.remove());

function sheets(html: string, page: Partial<PageSetup> = {}) {
  area.innerHTML = html;
  const count = layOutSheets(area, { ...SMALL, ...page });
  const all = [...area.querySelectorAll<HTMLElement>('.sheet')];
  expect(all.length).toBe(count);
  return all.map((sheet) => ({
    sheet,
    body: sheet.querySelector('.sheet-body') as HTMLElement,
    text: (sheet.querySelector('.sheet-body') as HTMLElement).textContent ?? '',
    hf: [...sheet.querySelectorAll('.sheet-hf')].map((el) => el.textContent),
  }));
}

const words = (n: number, from = 0) => Array.from({ length: n }, (_, i) => `w${from + i}`).join(' ');

describe('layOutSheets', () => {
  it('starts a sheet at every page break, with the page rule of the paper and its margins', () => {
    const out = sheets('<p>one</p><hr class="pb"><p>two</p><hr class="pb"><p>three</p>');
    expect(out.map((s) => s.text)).toEqual(['one', 'two', 'three']);
    expect(out[0].sheet.style.width).toBe('400px');
    expect(out[0].body.style.cssText).toContain('left: 40px; top: 40px; width: 320px; height: 220px');
  });

  it('cuts a paragraph taller than a page between lines: every word once, in order, none past a sheet', () => {
    const text = words(600);
    const out = sheets(`<p>${text}</p>`);
    expect(out.length).toBeGreaterThan(3);
    expect(out.map((s) => s.text).join('').replace(/\s+/g, ' ').trim()).toBe(text);
    area.style.display = 'block';
    for (const { body } of out) expect(body.scrollHeight).toBeLessThanOrEqual(body.clientHeight + 1);
    area.style.display = '';
  });

  it('moves a paragraph that does not fit to the next sheet whole, without its top margin', () => {
    const out = sheets(`<p>${words(80)}</p><p style="margin-top: 30px">${words(60, 80)}</p>`);
    expect(out.map((s) => s.body.children.length)).toEqual([1, 1]);
    expect(out[1].text).toBe(words(60, 80));
    expect((out[1].body.firstElementChild as HTMLElement).style.marginTop).toBe('0px');
  });

  it('numbers a list cut across sheets on from where it stopped', () => {
    const items = Array.from({ length: 30 }, (_, i) => `<li>item ${i + 1}</li>`).join('');
    const out = sheets(`<ol>${items}</ol>`);
    expect(out.length).toBeGreaterThan(1);
    const lists = out.map((s) => s.body.querySelector('ol') as HTMLOListElement);
    let next = 1;
    for (const list of lists) {
      expect(list.start).toBe(next);
      expect(list.children[0].textContent).toBe(`item ${next}`);
      next += list.children.length;
    }
    expect(next).toBe(31);
  });

  it('breaks a table taller than a page between rows, each row whole on one sheet', () => {
    const rows = Array.from({ length: 25 }, (_, i) => `<tr><td>row ${i + 1}</td><td>cell</td></tr>`).join('');
    const out = sheets(`<table><tbody>${rows}</tbody></table>`);
    expect(out.length).toBeGreaterThan(1);
    const seen = out.flatMap((s) => [...s.body.querySelectorAll('tr')].map((tr) => tr.cells[0].textContent));
    expect(seen).toEqual(Array.from({ length: 25 }, (_, i) => `row ${i + 1}`));
  });

  it.each<[string, Partial<PageSetup>, string[][]]>([
    ['a header and a footer with the page and the count', { header: 'Report', footer: 'Page {page} of {pages}', pageNumbers: 'none' },
      [['Report', 'Page 1 of 2'], ['Report', 'Page 2 of 2']]],
    ['page numbers alone at the bottom right', { header: '', footer: '', pageNumbers: 'bottom-right' }, [['1'], ['2']]],
    ['neither', { header: '', footer: '', pageNumbers: 'none' }, [[], []]],
  ])('prints %s on every sheet', (_, page, hf) => {
    expect(sheets('<p>a</p><hr class="pb"><p>b</p>', page).map((s) => s.hf)).toEqual(hf);
  });

  it('turns the paper for landscape and leaves an empty document one sheet', () => {
    const out = sheets('', { landscape: true });
    expect(out).toHaveLength(1);
    expect(out[0].sheet.style.width).toBe('300px');
  });
});
