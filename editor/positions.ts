// The position measure: a count of units in a depth-first walk of the root, so that
// a selection survives replacement of the whole content by equivalent HTML. Every
// character of a text node counts 1; BR, IMG and HR count 1 and are not entered;
// structural elements count 1 when the walk enters them; other elements count 0.
//
// Positions are asked for at every selection change, so walking the whole document
// each time would cost milliseconds per keystroke at a few hundred pages. The measure
// keeps the units of the root's children and their running sums; an edit recounts
// only the children it touched.
import { ATOMIC_TAGS, STRUCTURAL_TAGS } from '../model/content';
import { childIndex } from '../model/dom';
import { topChild, type Changes } from './changes';

function ownUnits(n: Node): number {
  if (n.nodeType === Node.TEXT_NODE) return (n as Text).length;
  if (n.nodeType !== Node.ELEMENT_NODE) return 0;
  return ATOMIC_TAGS.has(n.nodeName) || STRUCTURAL_TAGS.has(n.nodeName) ? 1 : 0;
}

/** Whether the walk enters the node's children. */
const entered = (n: Node): boolean => n.nodeType === Node.ELEMENT_NODE && !ATOMIC_TAGS.has(n.nodeName) && n.firstChild !== null;

/** The next node after `n` in document order within `top`, skipping `n`'s children. */
function nextWithin(n: Node, top: Node): Node | null {
  for (let c: Node | null = n; c && c !== top; c = c.parentNode) {
    if (c.nextSibling) return c.nextSibling;
  }
  return null;
}

/**
 * The node after `n` within `top`, skipping `n`'s children (null at the end of
 * `top`). On the way up, `finished` hears of each element whose children are all
 * behind the walk; answering true stops there, and `stop` names that element.
 */
function stepOver(n: Node, top: Node, finished: (el: Node) => boolean): { next: Node | null; stop: Node | null } {
  for (let c = n; c !== top; ) {
    if (c.nextSibling) return { next: c.nextSibling, stop: null };
    c = c.parentNode as Node;
    if (finished(c)) return { next: null, stop: c };
  }
  return { next: null, stop: null };
}

/** All units of a subtree, the node itself included. */
function unitsOf(top: Node): number {
  let count = ownUnits(top);
  if (!entered(top)) return count;
  for (let n: Node | null = top.firstChild; n; ) {
    count += ownUnits(n);
    n = entered(n) ? n.firstChild : nextWithin(n, top);
  }
  return count;
}

/** The running unit counts of the root's children. */
class PositionIndex {
  private readonly units = new WeakMap<Node, number>();
  private nodes: Node[] = [];
  private index = new Map<Node, number>();
  /** prefix[i]: the units of the children before child i. */
  private prefix: number[] = [0];

  constructor(private readonly root: HTMLElement, private readonly changes: Changes) {}

  /** Brings the counts up to date with the root. */
  update(): void {
    const ch = this.changes;
    ch.sync();
    if (!ch.structural && !ch.changed.size) return;
    let from = 0;
    if (ch.structural) {
      this.nodes = Array.from(this.root.childNodes);
      this.index = new Map(this.nodes.map((n, i) => [n, i]));
    } else {
      from = this.nodes.length;
      for (const n of ch.changed) from = Math.min(from, this.index.get(n) ?? 0);
    }
    for (const n of ch.changed) this.units.delete(n);
    this.prefix.length = this.nodes.length + 1;
    for (let i = from; i < this.nodes.length; i++) {
      const n = this.nodes[i];
      let u = this.units.get(n);
      if (u === undefined) {
        u = unitsOf(n);
        this.units.set(n, u);
      }
      this.prefix[i + 1] = this.prefix[i] + u;
    }
    ch.reset();
  }

  get total(): number {
    return this.prefix[this.nodes.length];
  }

  before(i: number): number {
    return this.prefix[i];
  }

  indexOf(n: Node): number {
    return this.index.get(n) ?? -1;
  }

  child(i: number): Node {
    return this.nodes[i];
  }

  /** The first child whose units reach past `position`. */
  childAt(position: number): number {
    let lo = 0;
    let hi = this.nodes.length - 1;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (this.prefix[mid + 1] < position) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }
}

/** Positions in one root, and the boundary points at positions. */
export class Positions {
  private readonly index: PositionIndex;

  constructor(private readonly root: HTMLElement, changes: Changes) {
    this.index = new PositionIndex(root, changes);
  }

  /** Position of the boundary point (container, offset). Points the walk never reaches give the end. */
  posOf(container: Node, offset: number): number {
    const root = this.root;
    const idx = this.index;
    idx.update();
    if (container === root) return idx.before(Math.min(offset, root.childNodes.length));
    const top = root.contains(container) ? topChild(root, container) : null;
    const i = top ? idx.indexOf(top) : -1;
    if (i < 0) return idx.total;
    const within = walkTo(top as Node, container, offset);
    return within < 0 ? idx.total : idx.before(i) + within;
  }

  /** The boundary point at a position; positions past the end give the end of the last top-level element. */
  nodeAt(position: number): [Node, number] {
    const root = this.root;
    // Position 0 lies before the first block is entered: only the root's start is there.
    if (position <= 0) return [root, 0];
    const idx = this.index;
    idx.update();
    if (position <= idx.total && root.firstChild) {
      const i = idx.childAt(position);
      const found = walkFrom(idx.child(i), position - idx.before(i));
      if (found) return found;
      // Right after a child that ends with a picture or rule, or is one.
      if (position === idx.before(i + 1)) return [root, i + 1];
    }
    const last = root.lastElementChild ?? root;
    return [last, last.childNodes.length];
  }
}

/** Units from the start of `top` to the boundary point, or -1 when the walk never reaches it. */
function walkTo(top: Node, container: Node, offset: number): number {
  // The walk stops just before `before`, or once it has left `endOf`'s children.
  let before: Node | null = null;
  let endOf: Node | null = null;
  if (container.nodeType === Node.TEXT_NODE) before = container;
  else if (ATOMIC_TAGS.has(container.nodeName)) return -1;
  else if (offset < container.childNodes.length) before = container.childNodes[offset];
  else endOf = container;

  let count = 0;
  let n: Node | null = top;
  while (n) {
    if (n === before) return container.nodeType === Node.TEXT_NODE ? count + offset : count;
    count += ownUnits(n);
    if (entered(n)) {
      n = n.firstChild;
      continue;
    }
    if (n === endOf) return count;
    const { next, stop } = stepOver(n, top, (el) => el === endOf);
    if (stop) return count;
    n = next;
  }
  return -1;
}

/** Finds a position within one child of the root, counted from the child's start. */
function walkFrom(top: Node, position: number): [Node, number] | null {
  let count = 0;
  let n: Node | null = top;
  while (n) {
    if (n.nodeType === Node.TEXT_NODE) {
      const len = (n as Text).length;
      if (position <= count + len) return [n, Math.max(0, position - count)];
      count += len;
    } else if (n.nodeType === Node.ELEMENT_NODE) {
      if (ATOMIC_TAGS.has(n.nodeName)) {
        if (position === count) return [n.parentNode as Node, childIndex(n)];
        count += 1;
      } else {
        if (STRUCTURAL_TAGS.has(n.nodeName)) {
          count += 1;
          if (position === count && (!n.firstChild || n.firstChild.nodeType !== Node.TEXT_NODE)) return [n, 0];
        }
        if (n.firstChild) {
          n = n.firstChild;
          continue;
        }
      }
    }
    // Leaving finished elements: a position right after the last of an element's
    // children (after a line break, say) is the end of that element.
    const { next, stop } = stepOver(n, top, (el) => position === count && el.nodeType === Node.ELEMENT_NODE);
    if (stop) return [stop, stop.childNodes.length];
    n = next;
  }
  return null;
}
