// The page column: page setup, zoom, the layout schedule, the page boxes behind the
// flow, caret tracking and the resize box of the selected picture. The flow is laid
// out at zoom 1 and the host element is scaled as a whole.
import { showsPageNumber, type PageSetup } from '../model/page';
import type { Editor } from './editor';
import { columnHeight, geometry } from './geometry';
import { paginate } from './paginate';

export const LAYOUT_DELAY_MS = 90;
const ZOOM_MIN = 0.25;
const ZOOM_MAX = 5;
const IMG_MIN_WIDTH = 16;

export function setPage(ed: Editor, page: PageSetup): void {
  ed.page = page;
  applyPage(ed);
}

export function applyPage(ed: Editor): void {
  const g = geometry(ed.page);
  ed.host.style.width = `${g.W}px`;
  ed.root.style.padding = `${g.mt}px ${g.mr}px ${g.mb}px ${g.ml}px`;
  ed.root.style.setProperty('--content-h', `${g.C}px`);
  ed.lastPageSig = '';
  sizeSizer(ed);
  scheduleLayout(ed, true);
}

export function setZoom(ed: Editor, factor: number): void {
  const z = Math.round(factor * 100) / 100;
  ed.zoom = Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, Number.isFinite(z) ? z : 1));
  ed.host.style.transform = `scale(${ed.zoom})`;
  sizeSizer(ed);
  placeImgBox(ed);
  ed.onLayout();
}

export function fitWidth(ed: Editor): void {
  // Rounded down: a zoom rounded up would make the page a fraction of a pixel too
  // wide for the canvas and bring up a horizontal scroll bar.
  setZoom(ed, Math.floor(((ed.scroller.clientWidth - 48) / geometry(ed.page).W) * 100) / 100);
}

export function sizeSizer(ed: Editor): void {
  const g = geometry(ed.page);
  const column = columnHeight(ed.pageCount, g);
  ed.sizer.style.width = `${g.W * ed.zoom}px`;
  ed.sizer.style.height = `${column * ed.zoom}px`;
  ed.root.style.minHeight = `${column}px`;
}

export function scheduleLayout(ed: Editor, immediate = false): void {
  // The picture box follows a change at once: after an undo that takes its picture
  // away it would otherwise frame nothing until the pass.
  if (ed.selImg) placeImgBox(ed);
  clearTimeout(ed.layoutTimer);
  ed.layoutTimer = window.setTimeout(() => {
    ed.layoutTimer = 0;
    layout(ed);
  }, immediate ? 0 : LAYOUT_DELAY_MS);
}

/** One pagination pass, then everything that follows the page count. */
export function layout(ed: Editor): void {
  ed.pageCount = paginate(ed);
  drawPages(ed);
  sizeSizer(ed);
  placeImgBox(ed);
  ed.onLayout();
}

function escapeText(s: string): string {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;');
}

/**
 * Brings the page boxes up to date when anything they show changed. When only the
 * number of pages changed and no box shows it, boxes are added or taken away at the
 * end: a long document that grows a part at a time would otherwise rebuild every box
 * for each new page.
 */
export function drawPages(ed: Editor): void {
  const p = ed.page;
  const g = geometry(p);
  const look = [g.W, g.H, p.header, p.footer, p.pageNumbers, p.mt, p.mb, p.ml, p.mr].join('|');
  const sig = `${ed.pageCount}|${look}`;
  if (sig === ed.lastPageSig) return;
  const sameLook = ed.lastPageSig.slice(ed.lastPageSig.indexOf('|') + 1) === look;
  ed.lastPageSig = sig;
  const layer = ed.pagesLayer;
  const showsCount = (p.header + p.footer).includes('{pages}');
  let from = 0;
  if (sameLook && !showsCount) {
    while (layer.childElementCount > ed.pageCount) layer.lastElementChild?.remove();
    from = layer.childElementCount;
  }
  const headerTop = Math.max(8, p.mt / 2 - 8);
  const footerBottom = Math.max(8, p.mb / 2 - 8);
  const number = showsPageNumber(p) ? p.pageNumbers : 'none';
  const side = `left:${p.ml}px;right:${p.mr}px`;
  const fill = (text: string, k: number) =>
    escapeText(text).replace(/\{page\}/g, String(k + 1)).replace(/\{pages\}/g, String(ed.pageCount));
  const parts: string[] = [];
  for (let k = from; k < ed.pageCount; k++) {
    let inner = '';
    if (p.header) inner += `<div class="hf" style="top:${headerTop}px;${side}">${fill(p.header, k)}</div>`;
    if (p.footer) inner += `<div class="hf" style="bottom:${footerBottom}px;${side}">${fill(p.footer, k)}</div>`;
    const below = footerBottom + (p.footer ? 16 : 0);
    if (number === 'bottom-center') inner += `<div class="hf pn" style="bottom:${below}px;left:0;right:0">${k + 1}</div>`;
    else if (number === 'bottom-right') inner += `<div class="hf pn" style="bottom:${below}px;right:${p.mr}px;text-align:right">${k + 1}</div>`;
    else if (number === 'top-right') inner += `<div class="hf pn" style="top:${headerTop + (p.header ? 16 : 0)}px;right:${p.mr}px;text-align:right">${k + 1}</div>`;
    parts.push(`<div class="page" style="top:${k * g.P}px;height:${g.H}px">${inner}</div>`);
  }
  if (from) layer.insertAdjacentHTML('beforeend', parts.join(''));
  else layer.innerHTML = parts.join('');
}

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

export function caretPage(ed: Editor): number {
  const r = ed.range();
  const rect = r && caretRect(r);
  if (!rect) return 1;
  const y = (rect.top - ed.host.getBoundingClientRect().top) / ed.zoom;
  const page = Math.floor(y / geometry(ed.page).P) + 1;
  return Math.min(ed.pageCount, Math.max(1, page));
}

export function caretIntoView(ed: Editor): void {
  requestAnimationFrame(() => {
    const r = ed.range();
    const rect = r && caretRect(r);
    if (!rect) return;
    const view = ed.scroller.getBoundingClientRect();
    if (rect.bottom > view.bottom - 24) ed.scroller.scrollTop += rect.bottom - view.bottom + 60;
    else if (rect.top < view.top + 8) ed.scroller.scrollTop -= view.top - rect.top + 60;
  });
}

export function scrollToPage(ed: Editor, n: number): void {
  ed.scroller.scrollTop = (n - 1) * geometry(ed.page).P * ed.zoom;
}

export function scrollToEl(ed: Editor, el: HTMLElement): void {
  ed.scroller.scrollTop += el.getBoundingClientRect().top - ed.scroller.getBoundingClientRect().top - 40;
  ed.focus();
  ed.caretIn(el, true);
}

// The picture resize box

export function showImgBox(ed: Editor, img: HTMLImageElement): void {
  ed.selImg = img;
  ed.imgBox.hidden = false;
  placeImgBox(ed);
  const r = document.createRange();
  r.selectNode(img);
  const sel = document.getSelection();
  sel?.removeAllRanges();
  sel?.addRange(r);
}

export function hideImgBox(ed: Editor): void {
  ed.selImg = null;
  // Setting the attribute again restyles the box even when it is hidden already, at every keystroke.
  if (!ed.imgBox.hidden) ed.imgBox.hidden = true;
}

export function selectedImage(ed: Editor): HTMLImageElement | null {
  return ed.selImg && ed.root.contains(ed.selImg) ? ed.selImg : null;
}

export function placeImgBox(ed: Editor): void {
  const img = selectedImage(ed);
  if (!img) {
    hideImgBox(ed);
    return;
  }
  const r = img.getBoundingClientRect();
  const h = ed.host.getBoundingClientRect();
  const z = ed.zoom;
  const w = r.width / z;
  const ht = r.height / z;
  Object.assign(ed.imgBox.style, {
    left: `${(r.left - h.left) / z}px`, top: `${(r.top - h.top) / z}px`, width: `${w}px`, height: `${ht}px`,
  });
  (ed.imgBox.querySelector('.img-size') as HTMLElement).textContent = `${Math.round(w)} × ${Math.round(ht)}`;
}

/**
 * The widest a picture of the given height-to-width ratio may be: as wide as the
 * text column, and no taller than one page's content area, past which the style
 * sheet would shrink its height alone and leave it framed with empty bands.
 */
function maxImageWidth(page: PageSetup, ratio: number): number {
  const g = geometry(page);
  return Math.min(g.W - g.ml - g.mr, Math.floor(g.C) / ratio);
}

/** Sets a picture's size attributes; inline sizes would override them, so they go. */
function sizeImage(img: HTMLImageElement, width: number, height: number): void {
  img.setAttribute('width', String(Math.round(width)));
  img.setAttribute('height', String(Math.round(height)));
  img.style.removeProperty('width');
  img.style.removeProperty('height');
  if (!img.getAttribute('style')) img.removeAttribute('style');
}

/** Drags a corner handle: one undo step, aspect ratio kept, width clamped to the column. */
export function startImageDrag(ed: Editor, e: MouseEvent): void {
  const handle = e.target as HTMLElement;
  const img = selectedImage(ed);
  if (!img || !handle.classList.contains('h') || e.button !== 0) return;
  e.preventDefault();
  e.stopPropagation();
  const rect = img.getBoundingClientRect();
  const startX = e.clientX;
  const startW = rect.width / ed.zoom;
  const startH = rect.height / ed.zoom;
  const dir = handle.classList.contains('se') || handle.classList.contains('ne') ? 1 : -1;
  const widest = maxImageWidth(ed.page, startH / startW);
  // The undo step is taken at the first change, so that a press that changes nothing
  // neither empties the redo history nor marks the document changed.
  let resized = false;
  const move = (ev: MouseEvent) => {
    const w = Math.min(widest, Math.max(IMG_MIN_WIDTH, startW + ((ev.clientX - startX) * dir) / ed.zoom));
    const h = (startH * w) / startW;
    if (!resized) {
      const same = img.getAttribute('width') === String(Math.round(w)) && img.getAttribute('height') === String(Math.round(h))
        && !img.style.width && !img.style.height;
      if (same) return;
      ed.checkpoint();
      resized = true;
    }
    sizeImage(img, w, h);
    placeImgBox(ed);
  };
  const up = () => {
    window.removeEventListener('mousemove', move);
    window.removeEventListener('mouseup', up);
    if (!resized) return;
    // Like an edit, the drag ends the typing step before it: text typed next is a step of its own.
    ed.lastTypeTime = 0;
    ed.changed();
  };
  window.addEventListener('mousemove', move);
  window.addEventListener('mouseup', up);
}

export function setImageWidth(ed: Editor, img: HTMLImageElement, width: number): void {
  ed.edit(() => {
    const ratio = (img.naturalHeight || Number(img.getAttribute('height')) || 1)
      / (img.naturalWidth || Number(img.getAttribute('width')) || 1);
    const w = Math.min(width, maxImageWidth(ed.page, ratio));
    sizeImage(img, w, w * ratio);
  });
  placeImgBox(ed);
}
