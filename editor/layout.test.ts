import { afterEach, describe, expect, it } from 'vitest';
import type { Editor } from './editor';
import { columnHeight, geometry } from './geometry';
import { makeEditor } from '../test-support/editor';

let ed: Editor;
afterEach(() => ed?.scroller.remove());

const frame = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));

/** n pages, one short paragraph on each. */
function pages(n: number): string {
  return Array.from({ length: n }, (_, k) => `<p>page ${k + 1}</p>`).join('<hr class="pb">');
}

/** Lays out the content now, as a load would a moment later. */
function loadNow(html: string): void {
  ed.setHtml(html);
  ed.layout();
}

describe('zoom', () => {
  it.each([
    [0.2, 0.25],
    [7, 5],
    [1.234, 1.23],
  ])('a request of %s gives %s, scales the column and reports', (asked, given) => {
    ed = makeEditor();
    let reports = 0;
    ed.onLayout = () => reports++;
    ed.setZoom(asked);
    expect(ed.zoom).toBe(given);
    expect(ed.host.style.transform).toBe(`scale(${given})`);
    expect(reports).toBe(1);
  });

  it('at zoom 2 the sizer is twice the page width and twice the column height, and the scaled column fills it', () => {
    ed = makeEditor();
    loadNow(pages(3));
    ed.setZoom(2);
    const g = geometry(ed.page);
    const column = columnHeight(ed.pageCount, g);
    const sizer = ed.sizer.getBoundingClientRect();
    const host = ed.host.getBoundingClientRect();
    expect(sizer.width).toBeCloseTo(2 * g.width, 1);
    expect(sizer.height).toBeCloseTo(2 * column, 1);
    expect(Math.abs(host.width - sizer.width)).toBeLessThan(0.5);
    expect(Math.abs(host.height - sizer.height)).toBeLessThan(0.5);
    // The root lives inside the scaled host, so its own height stays unscaled.
    expect(ed.root.style.minHeight).toBe(`${column}px`);
  });

  it.each([500, 777, 1000, 1333])('fitting the width of a %i px canvas fills it without a horizontal scroll bar', (width) => {
    ed = makeEditor();
    ed.scroller.style.width = `${width}px`;
    loadNow(pages(2));
    const exact = (ed.scroller.clientWidth - 48) / geometry(ed.page).width;
    ed.fitWidth();
    expect(ed.zoom).toBeLessThanOrEqual(exact);
    expect(ed.zoom).toBeGreaterThan(exact - 0.01);
    expect(ed.scroller.scrollWidth).toBeLessThanOrEqual(ed.scroller.clientWidth);
  });
});

describe('the caret and scrolling', () => {
  /** A collapsed range inside the first text of `el` whose line starts in [from, to) px of the column, if any. */
  function caretOnLine(el: Element, from: number, to: number): Range | null {
    const text = el.firstChild as Text;
    const hostTop = ed.host.getBoundingClientRect().top;
    for (let i = 1; i < text.length; i += 5) {
      const r = document.createRange();
      r.setStart(text, i);
      const rect = ed.caretRect(r);
      const y = rect && (rect.top - hostTop) / ed.zoom;
      if (y !== null && y >= from && y < to) return r;
    }
    return null;
  }

  const select = (r: Range | null) => {
    const sel = document.getSelection() as Selection;
    sel.removeAllRanges();
    if (r) sel.addRange(r);
  };

  it.each([1, 2])('caretPage at zoom %s: the caret’s page, the gap below page k counting as page k', (zoom) => {
    ed = makeEditor();
    // An over-tall paragraph at the top of page 1 runs on across the gap into page 2.
    loadNow(`<p>${'words '.repeat(3000)}</p>${'<hr class="pb"><p>later</p>'.repeat(2)}`);
    ed.setZoom(zoom);
    const { height: H, pitch: P, mt, mb } = geometry(ed.page);
    const long = ed.root.firstElementChild as Element;
    const cases: [string, Range | null, number][] = [
      ['no caret', null, 1],
      ['in the first lines', caretOnLine(long, 0, mt + 100), 1],
      ['in the gap below page 1', caretOnLine(long, H, P), 1],
      ['on page 2', caretOnLine(long, P + mt, P + H - mb), 2],
      ['in the gap below page 2', caretOnLine(long, P + H, 2 * P), 2],
    ];
    const lastText = document.createRange();
    lastText.selectNodeContents(ed.root.lastElementChild as Element);
    // Where scrollToEl and a load put the caret: between nodes, with no rectangle of its own.
    const lastStart = document.createRange();
    lastStart.setStart(ed.root.lastElementChild as Element, 0);
    cases.push(['on the text after two page breaks', lastText, ed.pageCount], ['at the start of that paragraph', lastStart, ed.pageCount]);
    for (const [where, range, page] of cases) {
      if (where !== 'no caret') expect(range, where).not.toBeNull();
      select(range);
      expect(ed.caretPage(), where).toBe(page);
    }
    expect(ed.pageCount).toBeGreaterThan(3);
  });

  it.each([1, 0.5, 2])('scrollToPage at zoom %s puts the page where page 1 starts', (zoom) => {
    ed = makeEditor();
    loadNow(pages(8));
    ed.setZoom(zoom);
    const top = (n: number) => {
      ed.scrollToPage(n);
      return ed.pagesLayer.children[n - 1].getBoundingClientRect().top - ed.scroller.getBoundingClientRect().top;
    };
    const first = top(1);
    for (const n of [3, 5]) expect(Math.abs(top(n) - first), `page ${n}`).toBeLessThan(1);
  });

  it('caretIntoView scrolls a caret below or above the canvas into view and leaves a visible one alone', async () => {
    ed = makeEditor();
    loadNow(pages(6));
    const view = () => ed.scroller.getBoundingClientRect();
    const caret = () => ed.caretRect(ed.range() as Range) as DOMRect;
    const caretAt = async (page: number, scrollTop: number) => {
      ed.scroller.scrollTop = scrollTop;
      ed.caretIn(ed.root.querySelectorAll('p')[page - 1], false);
      ed.caretIntoView();
      await frame();
    };
    await caretAt(4, 0);
    expect(Math.abs(caret().bottom - (view().bottom - 60))).toBeLessThan(1);
    await caretAt(1, ed.scroller.scrollHeight);
    expect(Math.abs(caret().top - (view().top + 60))).toBeLessThan(1);
    const still = ed.scroller.scrollTop;
    await caretAt(1, still);
    expect(ed.scroller.scrollTop).toBe(still);
  });

  it('scrollToEl puts the element 40 px below the canvas top with the caret at its start', () => {
    ed = makeEditor();
    loadNow(pages(5));
    const target = ed.root.querySelectorAll('p')[3];
    ed.scrollToEl(target);
    expect(Math.abs(target.getBoundingClientRect().top - ed.scroller.getBoundingClientRect().top - 40)).toBeLessThan(1);
    expect(document.activeElement).toBe(ed.root);
    const r = ed.range() as Range;
    expect([r.collapsed, ed.blockOf(r.startContainer), ed.posOf(r.startContainer, r.startOffset)])
      .toEqual([true, target, ed.posOf(target, 0)]);
  });
});

describe('setImageWidth', () => {
  /** A picture of the given natural size (none: not decodable), with the given attributes and inline style. */
  async function picture(natural: [number, number] | null, attrs: string, style = ''): Promise<HTMLImageElement> {
    let src = 'data:image/png;base64,AAAA';
    if (natural) {
      const c = document.createElement('canvas');
      [c.width, c.height] = natural;
      src = c.toDataURL('image/png');
    }
    ed.setHtml(`<p>x<img src="${src}" ${attrs}${style ? ` style="${style}"` : ''}></p>`);
    ed.clearHistory();
    const img = ed.root.querySelector('img') as HTMLImageElement;
    await img.decode().catch(() => undefined);
    return img;
  }

  // [what, natural size, attributes, inline style, requested width, height / width expected]
  it.each([
    ['keeps the natural proportions over those of the attributes', [40, 30], 'width="100" height="100"', '', 200, 30 / 40],
    ['falls back on the attributes when the picture cannot be decoded', null, 'width="100" height="50"', '', 300, 50 / 100],
    ['makes a square without either', null, '', '', 120, 1],
    ['drops inline sizes that would hide the new size', [40, 30], 'width="40" height="30"', 'width: 10px; height: 300px', 160, 30 / 40],
  ] as const)('%s', async (_, natural, attrs, style, width, ratio) => {
    ed = makeEditor();
    const img = await picture(natural as [number, number] | null, attrs, style);
    const before = ed.getHtml();
    ed.setImageWidth(img, width);
    expect([img.getAttribute('width'), img.getAttribute('height')]).toEqual([String(width), String(Math.round(width * ratio))]);
    expect(img.style.width + img.style.height).toBe('');
    if (natural) expect(img.getBoundingClientRect().width).toBe(width);
    ed.undo();
    expect(ed.getHtml()).toBe(before);
    expect(ed.canUndo()).toBe(false);
  });

  it('keeps a tall picture within one page’s content height', async () => {
    ed = makeEditor();
    const img = await picture([20, 60], 'width="20" height="60"');
    const { width: W, contentHeight: C, ml, mr } = geometry(ed.page);
    ed.setImageWidth(img, W - ml - mr);
    const [w, h] = [Number(img.getAttribute('width')), Number(img.getAttribute('height'))];
    expect(h).toBeLessThanOrEqual(C);
    expect(h).toBeGreaterThan(C - 3);
    expect(Math.abs(h / w - 3)).toBeLessThan(0.02);
    const drawn = img.getBoundingClientRect();
    expect(Math.abs(drawn.height / drawn.width - 3)).toBeLessThan(0.02);
  });
});

describe('page boxes', () => {
  const boxes = () => Array.from(ed.pagesLayer.children, (b) => `${(b as HTMLElement).style.top} ${b.textContent}`);

  // Boxes kept from before and boxes added or taken away read as a fresh drawing does.
  it.each([
    ['a header with the page number', 'Page {page}'],
    ['a header with the page count', 'Page {page} of {pages}'],
  ])('follow the page count up and down, with %s', (_name, header) => {
    ed = makeEditor();
    ed.setPage({ ...ed.page, header, pageNumbers: 'bottom-center' });
    const seen: string[][] = [];
    for (const n of [3, 6, 2, 4]) {
      loadNow(pages(n));
      seen.push(boxes());
    }
    ed.scroller.remove();
    ed = makeEditor();
    ed.setPage({ ...ed.page, header, pageNumbers: 'bottom-center' });
    [3, 6, 2, 4].forEach((n, i) => {
      loadNow(pages(n));
      // A new page setup draws every box afresh.
      ed.setPage({ ...ed.page });
      ed.drawPages();
      expect(seen[i]).toEqual(boxes());
      expect(boxes()).toHaveLength(n);
    });
  });
});
