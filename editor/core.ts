// Selections and block lookup over the editable root. Selections are saved as two
// positions (see positions.ts), so they survive replacement of the whole content.

import { TEXT_BLOCK_SELECTOR, isStructural } from '../model/content';
import type { Positions } from './positions';

/** [anchor position, focus position]; the anchor may lie after the focus. */
export type SavedSelection = [number, number];

/** The first selection range, when it lies inside the root. */
export function rangeIn(root: HTMLElement): Range | null {
  const sel = document.getSelection();
  if (!sel || sel.rangeCount === 0) return null;
  const r = sel.getRangeAt(0);
  return root.contains(r.commonAncestorContainer) ? r : null;
}

export function saveSelection(root: HTMLElement, positions: Positions): SavedSelection | null {
  if (!rangeIn(root)) return null;
  const sel = document.getSelection() as Selection;
  return [positions.posOf(sel.anchorNode as Node, sel.anchorOffset), positions.posOf(sel.focusNode as Node, sel.focusOffset)];
}

export function restoreSelection(positions: Positions, saved: SavedSelection | null): void {
  if (!saved) return;
  const [an, ao] = positions.nodeAt(saved[0]);
  const [fn, fo] = positions.nodeAt(saved[1]);
  try {
    document.getSelection()?.setBaseAndExtent(an, ao, fn, fo);
  } catch {
    // The selection stays where it was.
  }
}

/** Selects the element's contents and collapses to their start or end. */
export function caretIn(el: Node, atStart: boolean): void {
  const sel = document.getSelection();
  if (!sel) return;
  const r = document.createRange();
  r.selectNodeContents(el);
  r.collapse(atStart);
  sel.removeAllRanges();
  sel.addRange(r);
}

/** The nearest text block at or above the node, stopping below the root. */
export function blockOf(root: HTMLElement, node: Node | null): HTMLElement | null {
  for (let n = node; n && n !== root; n = n.parentNode) {
    if (n.nodeType === Node.ELEMENT_NODE && (n as Element).matches(TEXT_BLOCK_SELECTOR)) {
      return root.contains(n) ? (n as HTMLElement) : null;
    }
  }
  return null;
}

/** The node itself or its ancestor whose parent is the root, when that is an element. */
export function topOf(root: HTMLElement, node: Node | null): HTMLElement | null {
  if (!node || node === root || !root.contains(node)) return null;
  let n: Node = node;
  while (n.parentNode !== root) n = n.parentNode as Node;
  return n.nodeType === Node.ELEMENT_NODE ? (n as HTMLElement) : null;
}

/** Names the kind of a top-level block for the ribbon. */
export function blockKey(el: Element | null): string {
  if (!el) return 'p';
  if (el.tagName === 'P') {
    if (el.classList.contains('title')) return 'title';
    if (el.classList.contains('subtitle')) return 'subtitle';
    return 'p';
  }
  return el.tagName.toLowerCase();
}

/** Text blocks covered by a range, in document order. */
export function blocksInRange(root: HTMLElement, range: Range): HTMLElement[] {
  const start = blockOf(root, range.startContainer);
  if (range.collapsed) return start ? [start] : [];
  const taken: HTMLElement[] = [];
  for (const el of root.querySelectorAll<HTMLElement>(TEXT_BLOCK_SELECTOR)) {
    if (!range.intersectsNode(el)) continue;
    if (/^(LI|TD|TH)$/.test(el.tagName) && !ownTextIntersects(el, range) && el.querySelector(TEXT_BLOCK_SELECTOR)) continue;
    if (el !== start && el.contains(range.endContainer) && !reachesInto(el, range)) continue;
    taken.push(el);
  }
  if (taken.length) return taken;
  return start ? [start] : [];
}

/** Whether a child of the block that is not itself a block takes part in the range. */
function ownTextIntersects(el: HTMLElement, range: Range): boolean {
  for (let c = el.firstChild; c; c = c.nextSibling) {
    if (!isStructural(c) && range.intersectsNode(c)) return true;
  }
  return false;
}

/** Whether the stretch from the block's start to the range's end holds text or a picture. */
function reachesInto(el: HTMLElement, range: Range): boolean {
  const r = document.createRange();
  r.setStart(el, 0);
  r.setEnd(range.endContainer, range.endOffset);
  if (r.toString().length > 0) return true;
  return r.cloneContents().querySelector('img') !== null;
}
