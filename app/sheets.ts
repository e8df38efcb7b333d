// Printed sheets laid out by the page itself, for a print engine that draws no page
// margin boxes (WebKitGTK): each sheet is a whole page of the document's size with
// its margins, header and footer, and the engine prints one sheet per paper with no
// margins of its own.
//
// The document is laid out once, off screen, at the width of the page's text, and cut
// into windows a page tall: blocks and list items move whole to the next sheet when
// they do not fit, as the editor's pages move them; a table taller than a page breaks
// between rows, any other block between lines. Each sheet then holds a copy of just
// its window's content, laid out afresh by the print engine: nothing of it crosses
// the sheet's edge, where the engine would add breaks of its own.
import { isList } from '../model/content';
import { effectiveHeaderFooter, headerFooterInsets, orientedSize, type PageSetup } from '../model/page';

/** Layout rounds to fractions of a pixel: this much overshoot still fits. */
const SLACK = 0.5;

/** The stretch of the flow one sheet shows, from its top to its bottom. */
export interface Window { start: number; end: number }

/** Measures an element, a range or a box from the top of the flow. */
type Measure = (box: Element | Range | DOMRect) => { top: number; bottom: number };

function measureFrom(flow: HTMLElement): Measure {
  const origin = flow.getBoundingClientRect().top;
  return (box) => {
    const r = box instanceof DOMRect ? box : box.getBoundingClientRect();
    return { top: r.top - origin, bottom: r.bottom - origin };
  };
}

/** Where a unit taller than a page may break: a table between rows, anything else between lines. */
function breaksInside(unit: Element, measure: Measure): number[] {
  if (unit.tagName === 'TABLE') return [...(unit as HTMLTableElement).rows].map((row) => measure(row).bottom);
  const range = document.createRange();
  range.selectNodeContents(unit);
  return [...range.getClientRects()].map((r) => measure(r).bottom).sort((a, b) => a - b);
}

/** The sheets' windows over a flow laid out at the text's width, each at most `height` tall. */
export function sheetWindows(flow: HTMLElement, height: number): Window[] {
  const measure = measureFrom(flow);
  const windows: Window[] = [];
  let start = 0;
  let pendingBreak = false;
  const close = (end: number) => {
    windows.push({ start, end });
    start = end;
  };
  for (const block of flow.children) {
    if (block.matches('hr.pb')) {
      close(Math.max(start, measure(block).top));
      pendingBreak = true;
      continue;
    }
    for (const unit of isList(block) && block.children.length ? block.children : [block]) {
      const { top, bottom } = measure(unit);
      if (pendingBreak) {
        start = top;
        pendingBreak = false;
      }
      if (bottom <= start + height + SLACK) continue;
      if (top > start + SLACK && bottom - top <= height + SLACK) {
        close(top);
        continue;
      }
      const breaks = breaksInside(unit, measure);
      while (bottom > start + height + SLACK) {
        const fitting = breaks.filter((b) => b > start + SLACK && b <= start + height + SLACK);
        close(fitting.length ? fitting[fitting.length - 1] : start + height);
      }
    }
  }
  const last = flow.lastElementChild;
  windows.push({ start, end: Math.max(start, last && !pendingBreak ? measure(last).bottom : start) });
  return windows;
}

/** The first point of `block` whose content lies at or below `y`: before an element starting there, or inside a text between lines. */
function pointAt(block: Element, y: number, measure: Measure): [Node, number] {
  const walker = document.createTreeWalker(block, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
  const chars = document.createRange();
  let node = walker.firstChild();
  while (node) {
    if (node instanceof Element) {
      const box = measure(node);
      if (box.top >= y - SLACK && box.bottom > box.top) return [node.parentNode as Node, [...(node.parentNode as Node).childNodes].indexOf(node as ChildNode)];
      if (box.bottom > y + SLACK && node.firstChild) {
        node = walker.firstChild();
        continue;
      }
    } else {
      const text = node as Text;
      chars.selectNodeContents(text);
      if (measure(chars).bottom > y + SLACK) {
        // The first character whose line starts at or below y.
        let lo = 0;
        let hi = text.length;
        while (lo < hi) {
          const mid = (lo + hi) >> 1;
          chars.setStart(text, mid);
          chars.setEnd(text, mid + 1);
          // A character that starts a line may also give an empty box at the end of the line before.
          const boxes = chars.getClientRects();
          const box = boxes[boxes.length - 1];
          if (!box || measure(box).top >= y - SLACK) hi = mid;
          else lo = mid + 1;
        }
        if (lo < text.length) return [text, lo];
      }
    }
    while (node && !walker.nextSibling()) {
      node = walker.parentNode();
      if (node === null || node === block) return [block, block.childNodes.length];
    }
    node = walker.currentNode;
  }
  return [block, block.childNodes.length];
}

/** A copy of the part of `block` between two of its points, in copies of the elements that hold it. */
function copyBetween(block: Element, from: [Node, number], to: [Node, number]): Element {
  const range = document.createRange();
  range.setStart(...from);
  range.setEnd(...to);
  let part: Node = range.cloneContents();
  for (let el = range.commonAncestorContainer; el !== block; el = el.parentNode as Node) {
    if (el instanceof Element) {
      const shell = el.cloneNode(false);
      shell.appendChild(part);
      part = shell;
    }
  }
  const copy = block.cloneNode(false) as Element;
  copy.appendChild(part);
  if (block instanceof HTMLOListElement) {
    // A list cut short above numbers on from the item it starts with; an item that
    // goes on from the sheet before shows no number again.
    const items = [...block.children].filter((el) => el.tagName === 'LI');
    const goingOn = from[0] === block ? undefined : items.find((li) => li.contains(from[0]));
    const next = goingOn ?? block.childNodes[from[1]];
    const index = next ? items.findIndex((li) => li === next || li.compareDocumentPosition(next) & Node.DOCUMENT_POSITION_PRECEDING) : -1;
    (copy as HTMLOListElement).start = block.start + (index < 0 ? items.length : index);
    const firstCopy = copy.querySelector(':scope > li') as HTMLElement | null;
    if (goingOn && firstCopy) firstCopy.style.listStyleType = 'none';
  }
  return copy;
}

const fill = (text: string, page: number, pages: number) =>
  text.replace(/\{page\}/g, String(page)).replace(/\{pages\}/g, String(pages));

/**
 * Replaces the print area's document with its sheets for `page`; returns how many.
 * The area holds the document's HTML when called.
 */
export function layOutSheets(area: HTMLElement, page: PageSetup): number {
  const { w, h } = orientedSize(page);
  const width = w - page.ml - page.mr;
  const height = h - page.mt - page.mb;
  area.classList.add('measuring');
  area.style.width = `${width}px`;
  const windows = sheetWindows(area, height);
  const measure = measureFrom(area);
  const blocks = [...area.children].map((el) => ({ el, ...measure(el) }));
  const contents = windows.map(({ start, end }) => blocks.filter((b) => b.bottom > start + SLACK && b.top < end - SLACK && b.bottom > b.top)
    .map((b) => {
      if (b.top >= start - SLACK && b.bottom <= end + SLACK) return { node: b.el.cloneNode(true), atTop: b.top <= start + SLACK };
      const from = b.top < start - SLACK ? pointAt(b.el, start, measure) : [b.el, 0] as [Node, number];
      const to = b.bottom > end + SLACK ? pointAt(b.el, end, measure) : [b.el, b.el.childNodes.length] as [Node, number];
      return { node: copyBetween(b.el, from, to), atTop: true };
    }));
  area.classList.remove('measuring');
  area.style.width = '';
  const hf = effectiveHeaderFooter(page);
  // Where the editor's pages show them.
  const { headerTop, footerBottom } = headerFooterInsets(page);
  const sheets = contents.map((shown, i) => {
    const sheet = document.createElement('div');
    sheet.className = 'sheet';
    // A sheet a hair taller than the paper, as layout rounds it, would spill onto a blank page.
    sheet.style.cssText = `width:${w}px;height:${Math.floor(h) - 1}px`;
    const line = (text: string, align: string, edge: string) => {
      const el = document.createElement('div');
      el.className = 'sheet-hf';
      el.style.cssText = `${edge};left:${page.ml}px;right:${page.mr}px;text-align:${align}`;
      el.textContent = fill(text, i + 1, contents.length);
      sheet.append(el);
    };
    if (hf.header) line(hf.header, hf.headerAlign, `top:${headerTop}px`);
    if (hf.footer) line(hf.footer, hf.footerAlign, `bottom:${footerBottom}px`);
    const body = document.createElement('div');
    body.className = 'sheet-body';
    body.style.cssText = `left:${page.ml}px;top:${page.mt}px;width:${width}px;height:${height}px`;
    // What moved to the top of a sheet leaves its top margin on the sheet before.
    if (i > 0 && shown[0]?.atTop && shown[0].node instanceof HTMLElement) shown[0].node.style.marginTop = '0';
    body.append(...shown.map((s) => s.node));
    sheet.append(body);
    return sheet;
  });
  area.replaceChildren(...sheets);
  return sheets.length;
}
