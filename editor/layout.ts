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
  setZoom(ed, (ed.scroller.clientWidth - 48) / geometry(ed.page).W);
}

export function sizeSizer(ed: Editor): void {
  const g = geometry(ed.page);
  const column = columnHeight(ed.pageCount, g);
  ed.sizer.style.width = `${g.W * ed.zoom}px`;
  ed.sizer.style.height = `${column * ed.zoom}px`;
  ed.root.style.minHeight = `${column}px`;
}

export function scheduleLayout(ed: Editor, immediate = false): void {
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

/** Rebuilds the page boxes when anything they show changed. */
export function drawPages(ed: Editor): void {
  const p = ed.page;
  const g = geometry(p);
  const sig = [ed.pageCount, g.W, g.H, p.header, p.footer, p.pageNumbers, p.mt, p.mb, p.ml, p.mr].join('|');
  if (sig === ed.lastPageSig) return;
  ed.lastPageSig = sig;
  const headerTop = Math.max(8, p.mt / 2 - 8);
  const footerBottom = Math.max(8, p.mb / 2 - 8);
  const number = showsPageNumber(p) ? p.pageNumbers : 'none';
  const side = `left:${p.ml}px;right:${p.mr}px`;
  const fill = (text: string, k: number) =>
    escapeText(text).replace(/\{page\}/g, String(k + 1)).replace(/\{pages\}/g, String(ed.pageCount));
  const parts: string[] = [];
  for (let k = 0; k < ed.pageCount; k++) {
    let inner = '';
    if (p.header) inner += `<div class="hf" style="top:${headerTop}px;${side}">${fill(p.header, k)}</div>`;
    if (p.footer) inner += `<div class="hf" style="bottom:${footerBottom}px;${side}">${fill(p.footer, k)}</div>`;
    const below = footerBottom + (p.footer ? 16 : 0);
    if (number === 'bottom-center') inner += `<div class="hf pn" style="bottom:${below}px;left:0;right:0">${k + 1}</div>`;
    else if (number === 'bottom-right') inner += `<div class="hf pn" style="bottom:${below}px;right:${p.mr}px;text-align:right">${k + 1}</div>`;
    else if (number === 'top-right') inner += `<div class="hf pn" style="top:${headerTop + (p.header ? 16 : 0)}px;right:${p.mr}px;text-align:right">${k + 1}</div>`;
    parts.push(`<div class="page" style="top:${k * g.P}px;height:${g.H}px">${inner}</div>`);
  }
  ed.pagesLayer.innerHTML = parts.join('');
}

/** Where the caret or the end of a range is drawn. */
export function caretRect(range: Range): DOMRect | null {
  const rects = range.getClientRects();
  if (rects.length) return rects[rects.length - 1];
  let el: Node | null = range.startContainer;
  if (el.nodeType === Node.TEXT_NODE) el = el.parentNode;
  else {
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
  ed.imgBox.hidden = true;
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

function contentWidth(page: PageSetup): number {
  return geometry(page).W - page.ml - page.mr;
}

/** Drags a corner handle: one undo step, aspect ratio kept, width clamped to the content width. */
export function startImageDrag(ed: Editor, e: MouseEvent): void {
  const handle = e.target as HTMLElement;
  const img = selectedImage(ed);
  if (!img || !handle.classList.contains('h')) return;
  e.preventDefault();
  e.stopPropagation();
  const rect = img.getBoundingClientRect();
  const startX = e.clientX;
  const startW = rect.width / ed.zoom;
  const startH = rect.height / ed.zoom;
  const dir = handle.classList.contains('se') || handle.classList.contains('ne') ? 1 : -1;
  ed.checkpoint();
  const move = (ev: MouseEvent) => {
    const w = Math.min(contentWidth(ed.page), Math.max(IMG_MIN_WIDTH, startW + ((ev.clientX - startX) * dir) / ed.zoom));
    img.setAttribute('width', String(Math.round(w)));
    img.setAttribute('height', String(Math.round((startH * w) / startW)));
    img.style.removeProperty('width');
    img.style.removeProperty('height');
    placeImgBox(ed);
  };
  const up = () => {
    window.removeEventListener('mousemove', move);
    window.removeEventListener('mouseup', up);
    ed.changed();
  };
  window.addEventListener('mousemove', move);
  window.addEventListener('mouseup', up);
}

export function setImageWidth(ed: Editor, img: HTMLImageElement, width: number): void {
  ed.edit(() => {
    const ratio = (img.naturalHeight || Number(img.getAttribute('height')) || 1)
      / (img.naturalWidth || Number(img.getAttribute('width')) || 1);
    img.setAttribute('width', String(Math.round(width)));
    img.setAttribute('height', String(Math.round(width * ratio)));
  });
  placeImgBox(ed);
}
