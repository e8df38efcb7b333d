// The page column: page setup, zoom, the layout schedule, the page boxes behind the
// flow, caret tracking and the resize box of the selected picture. The flow is laid
// out at zoom 1 and the host element is scaled as a whole. `PageView` owns all of
// this state; the editor only reads it.
import { headerFooterInsets, showsPageNumber, type PageSetup } from '../model/page';
import type { Steps } from './context';
import { columnHeight, geometry } from './geometry';
import type { Paginator } from './paginate';

export const LAYOUT_DELAY_MS = 90;
const ZOOM_MIN = 0.25;
const ZOOM_MAX = 5;
const IMG_MIN_WIDTH = 16;
/** Room left beside the page when it is fitted to the canvas's width. */
export const FIT_MARGIN = 48;
/** How close to the canvas's bottom and top the caret may come before it is scrolled into view, and how far past that it is scrolled. */
const CARET_BOTTOM_ROOM = 24;
const CARET_TOP_ROOM = 8;
const CARET_SCROLL_EXTRA = 60;
/** Where `scrollToEl` puts an element: this far below the canvas's top. */
const SCROLL_TO_ROOM = 40;
/** The offset of one line of page headers, footers and numbers. */
const HF_LINE = 16;

/** What the page view asks of the editor. */
export interface Viewer extends Steps {
  readonly root: HTMLElement;
  range(): Range | null;
  focus(): void;
  caretIn(el: Node, atStart: boolean): void;
  edit(action: () => void): void;
  /** Heard after every layout pass and zoom change. */
  laidOut(): void;
}

/** The elements of the page column. */
export interface ColumnElements {
  scroller: HTMLElement;
  sizer: HTMLElement;
  host: HTMLElement;
  pagesLayer: HTMLElement;
  imgBox: HTMLElement;
}

const escapeText = (s: string) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;');

const lastRect = (r: Range): DOMRect | null => {
  const rects = r.getClientRects();
  return rects.length ? rects[rects.length - 1] : null;
};

/**
 * The caret drawn in the text beside a point between nodes, which has no rectangle
 * of its own. The element's box would not do: it includes the space that pagination
 * adds above a block, which lies on the page before.
 */
function textBeside(container: Node, offset: number): DOMRect | null {
  const next = container.childNodes[offset];
  const prev = container.childNodes[offset - 1];
  const r = document.createRange();
  if (next?.nodeType === Node.TEXT_NODE) r.setStart(next, 0);
  else if (prev?.nodeType === Node.TEXT_NODE) r.setStart(prev, (prev as Text).length);
  else return null;
  return lastRect(r);
}

/** Where the caret or the end of a range is drawn. */
export function caretRect(range: Range): DOMRect | null {
  const drawn = lastRect(range);
  if (drawn) return drawn;
  let el: Node | null = range.startContainer;
  if (el.nodeType === Node.TEXT_NODE) el = el.parentNode;
  else {
    const beside = textBeside(el, range.startOffset);
    if (beside) return beside;
    const child = el.childNodes[range.startOffset];
    if (child && child.nodeType === Node.ELEMENT_NODE) el = child;
  }
  return el instanceof Element ? el.getBoundingClientRect() : null;
}

/**
 * The widest a picture of the given height-to-width ratio may be: as wide as the
 * text column, and no taller than one page's content area, past which the style
 * sheet would shrink its height alone and leave it framed with empty bands.
 */
function maxImageWidth(page: PageSetup, ratio: number): number {
  const g = geometry(page);
  return Math.min(g.width - g.ml - g.mr, Math.floor(g.contentHeight) / ratio);
}

/** Sets a picture's size attributes; inline sizes would override them, so they go. */
function sizeImage(img: HTMLImageElement, width: number, height: number): void {
  img.setAttribute('width', String(Math.round(width)));
  img.setAttribute('height', String(Math.round(height)));
  img.style.removeProperty('width');
  img.style.removeProperty('height');
  if (!img.getAttribute('style')) img.removeAttribute('style');
}

export class PageView {
  private currentPage: PageSetup;
  private currentZoom = 1;
  private pages = 1;
  private timer = 0;
  /** What the page boxes show, so that they are redrawn only when it changes. */
  private drawn = '';
  /** The picture the resize box frames. */
  private selImg: HTMLImageElement | null = null;

  constructor(
    private readonly ed: Viewer,
    private readonly els: ColumnElements,
    private readonly paginator: Paginator,
    page: PageSetup,
  ) {
    this.currentPage = page;
  }

  get page(): PageSetup {
    return this.currentPage;
  }

  get zoom(): number {
    return this.currentZoom;
  }

  get pageCount(): number {
    return this.pages;
  }

  setPage(page: PageSetup): void {
    this.currentPage = page;
    this.applyPage();
  }

  applyPage(): void {
    const g = geometry(this.currentPage);
    const root = this.ed.root;
    this.els.host.style.width = `${g.width}px`;
    root.style.padding = `${g.mt}px ${g.mr}px ${g.mb}px ${g.ml}px`;
    root.style.setProperty('--content-h', `${g.contentHeight}px`);
    this.drawn = '';
    this.sizeSizer();
    this.scheduleLayout(true);
  }

  setZoom(factor: number): void {
    const z = Math.round(factor * 100) / 100;
    this.currentZoom = Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, Number.isFinite(z) ? z : 1));
    this.els.host.style.transform = `scale(${this.currentZoom})`;
    this.sizeSizer();
    this.placeImgBox();
    this.ed.laidOut();
  }

  fitWidth(): void {
    // Rounded down: a zoom rounded up would make the page a fraction of a pixel too
    // wide for the canvas and bring up a horizontal scroll bar.
    this.setZoom(Math.floor(((this.els.scroller.clientWidth - FIT_MARGIN) / geometry(this.currentPage).width) * 100) / 100);
  }

  sizeSizer(): void {
    const g = geometry(this.currentPage);
    const column = columnHeight(this.pages, g);
    this.els.sizer.style.width = `${g.width * this.currentZoom}px`;
    this.els.sizer.style.height = `${column * this.currentZoom}px`;
    this.ed.root.style.minHeight = `${column}px`;
  }

  scheduleLayout(immediate = false): void {
    // The picture box follows a change at once: after an undo that takes its picture
    // away it would otherwise frame nothing until the pass.
    if (this.selImg) this.placeImgBox();
    clearTimeout(this.timer);
    this.timer = window.setTimeout(() => {
      this.timer = 0;
      this.layout();
    }, immediate ? 0 : LAYOUT_DELAY_MS);
  }

  /** One pagination pass, then everything that follows the page count. */
  layout(): void {
    this.pages = this.paginator.run(this.currentPage, this.currentZoom);
    this.drawPages();
    this.sizeSizer();
    this.placeImgBox();
    this.ed.laidOut();
  }

  /**
   * Brings the page boxes up to date when anything they show changed. When only the
   * number of pages changed and no box shows it, boxes are added or taken away at
   * the end: a long document that grows a part at a time would otherwise rebuild
   * every box for each new page.
   */
  drawPages(): void {
    const p = this.currentPage;
    const g = geometry(p);
    const count = this.pages;
    const look = [g.width, g.height, p.header, p.footer, p.pageNumbers, p.mt, p.mb, p.ml, p.mr].join('|');
    const sig = `${count}|${look}`;
    if (sig === this.drawn) return;
    const sameLook = this.drawn.slice(this.drawn.indexOf('|') + 1) === look;
    this.drawn = sig;
    const layer = this.els.pagesLayer;
    const showsCount = (p.header + p.footer).includes('{pages}');
    let from = 0;
    if (sameLook && !showsCount) {
      from = layer.childElementCount;
      for (; from > count; from--) layer.lastElementChild?.remove();
    }
    const { headerTop, footerBottom } = headerFooterInsets(p);
    const number = showsPageNumber(p) ? p.pageNumbers : 'none';
    const side = `left:${p.ml}px;right:${p.mr}px`;
    const fill = (text: string, k: number) =>
      escapeText(text).replace(/\{page\}/g, String(k + 1)).replace(/\{pages\}/g, String(count));
    const parts: string[] = [];
    for (let k = from; k < count; k++) {
      let inner = '';
      if (p.header) inner += `<div class="hf" style="top:${headerTop}px;${side}">${fill(p.header, k)}</div>`;
      if (p.footer) inner += `<div class="hf" style="bottom:${footerBottom}px;${side}">${fill(p.footer, k)}</div>`;
      const below = footerBottom + (p.footer ? HF_LINE : 0);
      if (number === 'bottom-center') inner += `<div class="hf pn" style="bottom:${below}px;left:0;right:0">${k + 1}</div>`;
      else if (number === 'bottom-right') inner += `<div class="hf pn" style="bottom:${below}px;right:${p.mr}px;text-align:right">${k + 1}</div>`;
      else if (number === 'top-right') inner += `<div class="hf pn" style="top:${headerTop + (p.header ? HF_LINE : 0)}px;right:${p.mr}px;text-align:right">${k + 1}</div>`;
      parts.push(`<div class="page" style="top:${k * g.pitch}px;height:${g.height}px">${inner}</div>`);
    }
    if (from) layer.insertAdjacentHTML('beforeend', parts.join(''));
    else layer.innerHTML = parts.join('');
  }

  caretPage(): number {
    const r = this.ed.range();
    const rect = r && caretRect(r);
    return rect ? Math.min(this.pages, this.pageAt(rect.top)) : 1;
  }

  /** The page an element's last line stands on: a block pushed onto the next page counts there. */
  pageOf(el: Element): number {
    return this.pageAt(el.getBoundingClientRect().bottom - this.currentZoom);
  }

  /** The page, from 1, that a height on screen falls on, as the last pass laid the pages out. */
  private pageAt(clientY: number): number {
    const y = (clientY - this.els.host.getBoundingClientRect().top) / this.currentZoom;
    return Math.max(1, Math.floor(y / geometry(this.currentPage).pitch) + 1);
  }

  caretIntoView(): void {
    requestAnimationFrame(() => {
      const r = this.ed.range();
      const rect = r && caretRect(r);
      if (!rect) return;
      const scroller = this.els.scroller;
      const view = scroller.getBoundingClientRect();
      if (rect.bottom > view.bottom - CARET_BOTTOM_ROOM) scroller.scrollTop += rect.bottom - view.bottom + CARET_SCROLL_EXTRA;
      else if (rect.top < view.top + CARET_TOP_ROOM) scroller.scrollTop -= view.top - rect.top + CARET_SCROLL_EXTRA;
    });
  }

  scrollToPage(n: number): void {
    this.els.scroller.scrollTop = (n - 1) * geometry(this.currentPage).pitch * this.currentZoom;
  }

  scrollToEl(el: HTMLElement): void {
    const scroller = this.els.scroller;
    scroller.scrollTop += el.getBoundingClientRect().top - scroller.getBoundingClientRect().top - SCROLL_TO_ROOM;
    this.ed.focus();
    this.ed.caretIn(el, true);
  }

  // The picture resize box

  showImgBox(img: HTMLImageElement): void {
    this.selImg = img;
    this.els.imgBox.hidden = false;
    this.placeImgBox();
    const r = document.createRange();
    r.selectNode(img);
    const sel = document.getSelection();
    sel?.removeAllRanges();
    sel?.addRange(r);
  }

  hideImgBox(): void {
    this.selImg = null;
    // Setting the attribute again restyles the box even when it is hidden already, at every keystroke.
    if (!this.els.imgBox.hidden) this.els.imgBox.hidden = true;
  }

  selectedImage(): HTMLImageElement | null {
    return this.selImg && this.ed.root.contains(this.selImg) ? this.selImg : null;
  }

  placeImgBox(): void {
    const img = this.selectedImage();
    if (!img) {
      this.hideImgBox();
      return;
    }
    const r = img.getBoundingClientRect();
    const h = this.els.host.getBoundingClientRect();
    const z = this.currentZoom;
    const w = r.width / z;
    const ht = r.height / z;
    const box = this.els.imgBox;
    Object.assign(box.style, {
      left: `${(r.left - h.left) / z}px`, top: `${(r.top - h.top) / z}px`, width: `${w}px`, height: `${ht}px`,
    });
    (box.querySelector('.img-size') as HTMLElement).textContent = `${Math.round(w)} × ${Math.round(ht)}`;
  }

  /** Drags a corner handle: one undo step, aspect ratio kept, width clamped to the column. */
  startImageDrag(e: MouseEvent): void {
    const handle = e.target as HTMLElement;
    const img = this.selectedImage();
    if (!img || !handle.classList.contains('h') || e.button !== 0) return;
    e.preventDefault();
    e.stopPropagation();
    const rect = img.getBoundingClientRect();
    const startX = e.clientX;
    const startW = rect.width / this.currentZoom;
    const startH = rect.height / this.currentZoom;
    const dir = handle.classList.contains('se') || handle.classList.contains('ne') ? 1 : -1;
    const widest = maxImageWidth(this.currentPage, startH / startW);
    // The undo step is taken at the first change, so that a press that changes nothing
    // neither empties the redo history nor marks the document changed.
    let resized = false;
    const move = (ev: MouseEvent) => {
      const w = Math.min(widest, Math.max(IMG_MIN_WIDTH, startW + ((ev.clientX - startX) * dir) / this.currentZoom));
      const h = (startH * w) / startW;
      if (!resized) {
        const same = img.getAttribute('width') === String(Math.round(w)) && img.getAttribute('height') === String(Math.round(h))
          && !img.style.width && !img.style.height;
        if (same) return;
        this.ed.checkpoint();
        resized = true;
      }
      sizeImage(img, w, h);
      this.placeImgBox();
    };
    const up = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
      if (!resized) return;
      // Like an edit, the drag ends the typing step before it: text typed next is a step of its own.
      this.ed.endTyping();
      this.ed.changed();
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  }

  setImageWidth(img: HTMLImageElement, width: number): void {
    this.ed.edit(() => {
      const ratio = (img.naturalHeight || Number(img.getAttribute('height')) || 1)
        / (img.naturalWidth || Number(img.getAttribute('width')) || 1);
      const w = Math.min(width, maxImageWidth(this.currentPage, ratio));
      sizeImage(img, w, w * ratio);
    });
    this.placeImgBox();
  }

  /** Stops the layout schedule and takes every push away. */
  destroy(): void {
    clearTimeout(this.timer);
    this.timer = 0;
    this.paginator.clear();
  }
}
