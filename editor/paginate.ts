// The pagination pass. Whole blocks that would cross a page's bottom margin are
// pushed to the top of the next page's content area (list items one by one, pictures
// of over-tall paragraphs one by one); the pushes live outside the content (see
// pushes.ts), so the content itself is never touched.
//
// The decisions are those of a walk over the natural, unpushed flow. Taking every
// push away and measuring the whole document on every pass would lay it out twice:
// hundreds of milliseconds at a few hundred pages. So the pass remembers the natural
// geometry and decisions of its last walk. Blocks before the first changed one keep
// theirs; the changed blocks are measured with their own pushes taken away; the
// unchanged blocks after them are the old ones moved by one measured distance, and
// once one of them lands where it landed before, the rest repeats. Only pushes that
// change are set, so the engine re-lays out only what moved.
// Whenever that arithmetic could differ from a real measurement (another page setup,
// fonts arriving, pictures pushed inside a paragraph, margins that do not simply
// collapse) the next pass measures everything afresh.
import { isList } from '../model/content';
import type { PageSetup } from '../model/page';
import { topChild, type Changes } from './changes';
import { geometry, type Geometry } from './geometry';
import { SAME_PX, type Pushes, type PushProp } from './pushes';

/** Blocks pushed by their top margin, whose padding would show (a code block's shading); others by their top padding. */
const BY_MARGIN_TAGS: ReadonlySet<string> = new Set(['TABLE', 'PRE', 'BLOCKQUOTE', 'HR']);
/** How far past a page's limit an item may reach and stay: layout rounds to fractions of a pixel. */
const OVERSHOOT = 0.5;
/** How far below a content area's top an item still counts as starting there. */
const AT_TOP = 2;

/** What the pass decided for one element: the block, one of its list items or one of its pictures. */
interface Rule {
  el: HTMLElement;
  prop: PushProp;
  /** The item's own natural top padding or top margin. */
  own: number;
  /** The value without the push: the natural padding, or the collapsed margin above. */
  base: number;
  push: number;
}

interface Item {
  el: HTMLElement;
  /** The list element itself, or the first item of a list. */
  first: boolean;
  /** Natural top from the root's top, and natural height. */
  top: number;
  height: number;
  byMargin: boolean;
}

/** One child of the root: its items, the walk's shift before it, and its results. */
interface Block {
  el: Element;
  pageBreak: boolean;
  items: Item[];
  /** The walk's shift (the space pushes add above) and pending page break before the block. */
  shift: number;
  pending: boolean;
  rules: Rule[];
  /** Space the block's rules add above later blocks. */
  added: number;
  /** The bottom of the content after the block. */
  bottom: number;
  /** Whether its rules move later blocks by exactly `added`. */
  exact: boolean;
}

/** Where the walk stands: the space pushes have added so far, the bottom of the content, a pending page break. */
interface Walk {
  shift: number;
  bottom: number;
  pending: boolean;
}

/** Where and how a walk may measure: the root's top on screen, the zoom and the space live pushes add. */
interface Gauge {
  rootTop: number;
  zoom: number;
  /** null: the block is not laid out as measured, so nothing in it may be measured. */
  above: number | null;
}

function sameRules(a: Rule[], b: Rule[]): boolean {
  return a.length === b.length && a.every((r, i) => r.el === b[i].el && r.prop === b[i].prop
    && Math.abs(r.base + r.push - (b[i].base + b[i].push)) < SAME_PX);
}

const px = (v: string) => parseFloat(v) || 0;

/** Measures a block's items; `above` is the space that rules in force add above it. */
function measureBlock(el: Element, gauge: Gauge): Block {
  const shift = gauge.above ?? 0;
  const top = (e: Element) => (e.getBoundingClientRect().top - gauge.rootTop) / gauge.zoom - shift;
  const height = (e: Element) => e.getBoundingClientRect().height / gauge.zoom;
  const block: Block = { el, pageBreak: false, items: [], shift: 0, pending: false, rules: [], added: 0, bottom: 0, exact: true };
  if (el.tagName === 'HR' && el.classList.contains('pb')) {
    block.pageBreak = true;
    return block;
  }
  const h = el as HTMLElement;
  if (isList(el) && el.childElementCount > 1) {
    const first = el.firstElementChild as HTMLElement;
    const t = top(el);
    block.items.push({ el: h, first: true, top: t, height: top(first) + height(first) - t, byMargin: false });
    for (let li = first.nextElementSibling as HTMLElement | null; li; li = li.nextElementSibling as HTMLElement | null) {
      block.items.push({ el: li, first: false, top: top(li), height: height(li), byMargin: false });
    }
  } else {
    block.items.push({ el: h, first: true, top: top(el), height: height(el), byMargin: BY_MARGIN_TAGS.has(el.tagName) });
  }
  return block;
}

function ownImages(el: Element): HTMLImageElement[] {
  return Array.from(el.children).filter((c): c is HTMLImageElement => c.tagName === 'IMG');
}

/**
 * Decides one block's pushes from the walk state `w`, which it advances. `live` are
 * the block's rules still in force, whose values the computed style shows in place of
 * the natural ones. Answers false when the block needs measuring that `gauge` forbids.
 */
function walkBlock(b: Block, w: Walk, g: Geometry, live: readonly Rule[], gauge: Gauge): boolean {
  const { pitch, contentHeight, height, mt, mb } = g;
  b.shift = w.shift;
  b.pending = w.pending;
  b.rules = [];
  b.exact = true;
  if (b.pageBreak) {
    w.pending = true;
    b.added = 0;
    b.bottom = w.bottom;
    return true;
  }
  for (const it of b.items) {
    const breakBefore = it.first && w.pending;
    const t = it.top;
    const h = it.height;
    // Its top after the pushes so far, its page, the lowest point content may reach
    // there and where content starts on the next page.
    const t1 = t + w.shift;
    const k = Math.floor(t1 / pitch);
    const limit = k * pitch + height - mb;
    const nextTop = (k + 1) * pitch + mt;
    if (h > contentHeight && (t1 + h > limit + OVERSHOOT || breakBefore) && ownImages(it.el).length) {
      if (gauge.above === null) return false;
      // Pictures move later content by less than their push when they share a line,
      // so the next pass measures afresh.
      b.exact = false;
      if (breakBefore || t1 >= limit) {
        // A block after a page break, or one that starts in the bottom margin or the
        // gap, first moves to the next page; then its pictures are placed there.
        pushItem(b, it, live, nextTop - t1);
        w.shift += nextTop - t1;
      }
      for (const img of ownImages(it.el)) {
        const r = img.getBoundingClientRect();
        const y = (r.top - gauge.rootTop) / gauge.zoom - gauge.above + w.shift;
        const page = Math.floor(y / pitch);
        const pageLimit = page * pitch + height - mb;
        if (y + r.height / gauge.zoom > pageLimit + OVERSHOOT && (y > page * pitch + mt + AT_TOP || y >= pageLimit)) {
          const m = (page + 1) * pitch + mt - y;
          b.rules.push({ el: img, prop: 'margin-top', own: 0, base: 0, push: m });
          w.shift += m;
        }
      }
      w.bottom = t + w.shift + h;
      continue;
    }
    const pushed = breakBefore || t1 >= limit
      || (t1 + h > limit + OVERSHOOT && (h <= contentHeight || t1 > k * pitch + mt + AT_TOP));
    const m = pushed ? nextTop - t1 : 0;
    if (m > 0) {
      pushItem(b, it, live, m);
      w.shift += m;
    }
    w.bottom = t1 + Math.max(0, m) + h;
  }
  w.pending = false;
  b.added = w.shift - b.shift;
  b.bottom = w.bottom;
  return true;
}

/** Adds the rule that moves an item down by `m`: by its top margin or by its top padding. */
function pushItem(b: Block, it: Item, live: readonly Rule[], m: number): void {
  const old = live.find((r) => r.el === it.el);
  const cs = getComputedStyle(it.el);
  if (it.byMargin) {
    const prev = it.el.previousElementSibling;
    const prevMb = prev ? px(getComputedStyle(prev).marginBottom) : 0;
    const own = old ? old.own : px(cs.marginTop);
    // Only margins that collapse plainly move the block by exactly the push.
    if (prevMb < 0 || own < 0 || (prev && prev.getBoundingClientRect().height === 0)) b.exact = false;
    b.rules.push({ el: it.el, prop: 'margin-top', own, base: Math.max(prevMb, own), push: m });
  } else {
    const own = old ? old.own : px(cs.paddingTop);
    b.rules.push({ el: it.el, prop: 'padding-top', own, base: own, push: m });
  }
}

function setRules(pushes: Pushes, rules: readonly Rule[]): void {
  for (const r of rules) pushes.set(r.el, r.prop, r.base + r.push);
}

function dropRules(pushes: Pushes, rules: readonly Rule[]): void {
  for (const r of rules) pushes.delete(r.el);
}

/** The pass over one editable root, with what it remembers of its last walk. */
export class Paginator {
  private blocks: Block[] = [];
  /** The page geometry of the last walk. */
  private sig = '';
  /** The next pass measures everything. */
  private full = true;

  /**
   * `changes` says which children changed since the last walk; children that came
   * or went are found by comparing lists.
   */
  constructor(private readonly root: HTMLElement, private readonly changes: Changes, private readonly pushes: Pushes) {}

  /** Marks the block holding a node as changed when the tree does not say so (a picture loaded). */
  touch(node: Node): void {
    const top = topChild(this.root, node);
    if (top) this.changes.changed.add(top);
  }

  /** Makes the next pass measure everything (fonts arrived, for one). */
  measureAll(): void {
    this.full = true;
  }

  /** Runs one pass on the flow drawn at `zoom` and returns the page count. */
  run(page: PageSetup, zoom: number): number {
    this.changes.sync();
    const g = geometry(page);
    const sig = [g.width, g.height, g.mt, g.mb, g.ml, g.mr].join('|');
    const full = this.full || sig !== this.sig || this.blocks.some((b) => !b.exact);
    const blocks = (!full && this.partialWalk(g, zoom)) || this.fullWalk(g, zoom);
    this.blocks = blocks;
    this.sig = sig;
    this.full = false;
    this.changes.reset();
    const last = blocks[blocks.length - 1];
    let bottom = last ? last.bottom : 0;
    // A document that ends with a page break ends at the top of the page after it.
    if (last?.pageBreak) bottom = (Math.floor(bottom / g.pitch) + 1) * g.pitch + g.mt;
    return Math.max(1, Math.floor(Math.max(0, bottom + g.mb - 1) / g.pitch) + 1);
  }

  /** Takes every push away, as the editor goes. */
  clear(): void {
    this.pushes.clear();
    this.blocks = [];
    this.full = true;
  }

  /** Measures the whole natural flow and sets every push afresh. */
  private fullWalk(g: Geometry, zoom: number): Block[] {
    this.pushes.clear();
    const gauge: Gauge = { rootTop: this.root.getBoundingClientRect().top, zoom, above: 0 };
    const w: Walk = { shift: 0, bottom: 0, pending: false };
    const blocks = Array.from(this.root.children, (el) => {
      const b = measureBlock(el, gauge);
      walkBlock(b, w, g, [], gauge);
      return b;
    });
    for (const b of blocks) setRules(this.pushes, b.rules);
    return blocks;
  }

  /** The walk from the first changed block on; null when only a full walk can decide. */
  private partialWalk(g: Geometry, zoom: number): Block[] | null {
    const old = this.blocks;
    // The live list, not a copy: a long document has tens of thousands of children.
    const children = this.root.children;
    const n = children.length;
    const changed = this.changes.changed;
    const unchanged = (el: Element) => !changed.has(el);
    let p = 0;
    while (p < old.length && p < n && old[p].el === children[p] && unchanged(children[p])) p++;
    if (p === n && p === old.length) return old;
    if (p === 0) return null;
    let q = 0;
    while (q < old.length - p && q < n - p && old[old.length - 1 - q].el === children[n - 1 - q] && unchanged(children[n - 1 - q])) q++;
    const tail = old.slice(old.length - q);

    // The changed blocks, and those that left, lose their pushes.
    for (let i = p; i < old.length - q; i++) dropRules(this.pushes, old[i].rules);

    // The space that pushes in force add above the changed blocks, as laid out: the
    // last unchanged block with items sits that far below its natural place.
    const before = old[p - 1];
    const rootTop = this.root.getBoundingClientRect().top;
    let anchor = p - 1;
    while (anchor >= 0 && !old[anchor].items.length) anchor--;
    const lastItem = anchor >= 0 ? old[anchor].items[old[anchor].items.length - 1] : undefined;
    const above = lastItem ? (lastItem.el.getBoundingClientRect().bottom - rootTop) / zoom - (lastItem.top + lastItem.height) : 0;
    const gauge: Gauge = { rootTop, zoom, above };
    const w: Walk = { shift: before.shift + before.added, bottom: before.bottom, pending: before.pageBreak };
    // The blocks before the change stay as they are; the array is cut there in place.
    const blocks = old;
    blocks.length = p;
    for (let i = p; i < n - q; i++) {
      const b = measureBlock(children[i], gauge);
      if (!walkBlock(b, w, g, [], gauge)) return null;
      blocks.push(b);
    }

    // The unchanged blocks after them sit where they sat, moved by one distance,
    // measured on the first of them that has items, before any new push applies.
    const probe = tail.find((b) => b.items.length);
    let moved = 0;
    if (probe) {
      const own = probe.rules.find((r) => r.el === probe.el && r.prop === 'margin-top');
      const prev = probe.el.previousElementSibling;
      const ownAdded = own ? own.base + own.push - Math.max(prev ? px(getComputedStyle(prev).marginBottom) : 0, own.own) : 0;
      moved = (probe.el.getBoundingClientRect().top - rootTop) / zoom - above - ownAdded - probe.items[0].top;
    }

    for (let i = p; i < blocks.length; i++) setRules(this.pushes, blocks[i].rules);
    let converged = false;
    const blind: Gauge = { ...gauge, above: null };
    for (const b of tail) {
      for (const it of b.items) it.top += moved;
      // Once a block lands where it landed before, every later one does too.
      if (!converged && Math.abs(b.shift - moved - w.shift) < SAME_PX && b.pending === w.pending) converged = true;
      if (converged) {
        b.shift -= moved;
        w.shift = b.shift + b.added;
        w.bottom = b.bottom;
        w.pending = b.pageBreak;
      } else {
        const was = b.rules;
        if (!walkBlock(b, w, g, was, blind)) return null;
        if (!sameRules(was, b.rules)) {
          dropRules(this.pushes, was.filter((r) => !b.rules.some((k) => k.el === r.el)));
          setRules(this.pushes, b.rules);
        }
      }
      blocks.push(b);
    }
    return blocks;
  }
}
