// Positions, selections and block lookup over the editable root. A position counts
// units in a depth-first walk, so a selection survives replacement of the whole
// content by equivalent HTML.

/** Elements that count one unit and are not entered. */
const ATOMIC = new Set(['BR', 'IMG', 'HR']);
/** Elements that count one unit when the walk enters them. */
const STRUCTURAL = new Set([
  'P', 'H1', 'H2', 'H3', 'H4', 'BLOCKQUOTE', 'PRE', 'LI', 'TD', 'TH', 'UL', 'OL', 'TABLE', 'TBODY', 'THEAD', 'TR',
]);

export const TEXT_BLOCK_SELECTOR = 'p, h1, h2, h3, h4, blockquote, pre, li, td, th';

export const isAtomic = (n: Node): boolean => n.nodeType === Node.ELEMENT_NODE && ATOMIC.has(n.nodeName);
export const isStructural = (n: Node): boolean => n.nodeType === Node.ELEMENT_NODE && STRUCTURAL.has(n.nodeName);

/** [anchor position, focus position]; the anchor may lie after the focus. */
export type SavedSelection = [number, number];

/** Units a node adds on its own when the walk reaches it (not counting its children). */
function ownUnits(n: Node): number {
  if (n.nodeType === Node.TEXT_NODE) return (n as Text).length;
  if (n.nodeType !== Node.ELEMENT_NODE) return 0;
  return ATOMIC.has(n.nodeName) || STRUCTURAL.has(n.nodeName) ? 1 : 0;
}

/** The next node after `n` in document order below `root`, skipping `n`'s children. */
function nextSkipping(n: Node, root: Node): Node | null {
  for (let c: Node | null = n; c && c !== root; c = c.parentNode) {
    if (c.nextSibling) return c.nextSibling;
  }
  return null;
}

/** Whether the walk enters the node's children. */
const entered = (n: Node): boolean => n.nodeType === Node.ELEMENT_NODE && !ATOMIC.has(n.nodeName) && n.firstChild !== null;

/** Position of the boundary point (container, offset). Unreachable points give the end. */
export function posOf(root: Node, container: Node, offset: number): number {
  // The walk stops either just before `before` or once it has left `endOf`'s children.
  let before: Node | null = null;
  let endOf: Node | null = null;
  if (container.nodeType === Node.TEXT_NODE) before = container;
  else if (isAtomic(container)) { /* never entered: the walk runs to the end */ }
  else if (offset < container.childNodes.length) before = container.childNodes[offset];
  else endOf = container;

  let count = 0;
  let n: Node | null = root.firstChild;
  while (n) {
    if (n === before) return container.nodeType === Node.TEXT_NODE ? count + offset : count;
    count += ownUnits(n);
    if (entered(n)) {
      n = n.firstChild;
      continue;
    }
    if (n === endOf) return count;
    // Climb out of finished elements; leaving `endOf` ends the walk.
    let c: Node = n;
    n = null;
    while (c !== root) {
      if (c.nextSibling) { n = c.nextSibling; break; }
      c = c.parentNode as Node;
      if (c === endOf) return count;
    }
  }
  return count;
}

/** The boundary point at a position; positions past the end give the end of the document. */
export function nodeAt(root: HTMLElement, position: number): [Node, number] {
  // Position 0 lies before the first block is entered: only the root's start is there.
  if (position <= 0) return [root, 0];
  let count = 0;
  let n: Node | null = root.firstChild;
  while (n) {
    if (n.nodeType === Node.TEXT_NODE) {
      const len = (n as Text).length;
      if (position <= count + len) return [n, position - count];
      count += len;
    } else if (n.nodeType === Node.ELEMENT_NODE) {
      if (ATOMIC.has(n.nodeName)) {
        if (position === count) return [n.parentNode as Node, indexOf(n)];
        count += 1;
      } else {
        if (STRUCTURAL.has(n.nodeName)) {
          count += 1;
          if (position === count && (!n.firstChild || n.firstChild.nodeType !== Node.TEXT_NODE)) return [n, 0];
        }
        if (n.firstChild) {
          n = n.firstChild;
          continue;
        }
      }
    }
    n = nextSkipping(n, root);
  }
  const last = root.lastElementChild ?? root;
  return [last, last.childNodes.length];
}

export function indexOf(n: Node): number {
  let i = 0;
  for (let c = n.previousSibling; c; c = c.previousSibling) i++;
  return i;
}

/** The first selection range, when it lies inside the root. */
export function rangeIn(root: HTMLElement): Range | null {
  const sel = document.getSelection();
  if (!sel || sel.rangeCount === 0) return null;
  const r = sel.getRangeAt(0);
  return root.contains(r.commonAncestorContainer) ? r : null;
}

export function saveSelection(root: HTMLElement): SavedSelection | null {
  if (!rangeIn(root)) return null;
  const sel = document.getSelection() as Selection;
  return [posOf(root, sel.anchorNode as Node, sel.anchorOffset), posOf(root, sel.focusNode as Node, sel.focusOffset)];
}

export function restoreSelection(root: HTMLElement, saved: SavedSelection | null): void {
  if (!saved) return;
  const [an, ao] = nodeAt(root, saved[0]);
  const [fn, fo] = nodeAt(root, saved[1]);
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
