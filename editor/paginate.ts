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
import type { Editor } from './editor';
import { geometry, type Geometry } from './geometry';
import { SAME_PX, type Pushes, type PushProp } from './pushes';
import { TopChanges, topChild } from './watch';

const BY_MARGIN = new Set(['TABLE', 'PRE', 'BLOCKQUOTE', 'HR']);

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
  /** Shift and pending page break before the block. */
  s: number;
  pending: boolean;
  rules: Rule[];
  /** Space the block's rules add above later blocks. */
  added: number;
  /** Content bottom after the block. */
  d: number;
  /** Whether its rules move later blocks by exactly `added`. */
  exact: boolean;
}

interface PassState {
  sig: string;
  blocks: Block[];
  /** What changed in the root since the last walk; children that came or went are found by comparing lists. */
  changes: TopChanges;
  /** The next pass measures everything. */
  full: boolean;
}

interface Walk {
  s: number;
  d: number;
  pending: boolean;
}

/** Where and how a walk may measure: the root's top on screen, the zoom and the space live rules add. */
interface Gauge {
  rootTop: number;
  z: number;
  /** null: the block is not laid out as measured, so nothing in it may be measured. */
  above: number | null;
}

const states = new WeakMap<Editor, PassState>();

function stateOf(ed: Editor): PassState {
  let st = states.get(ed);
  if (!st) {
    st = { sig: '', blocks: [], changes: new TopChanges(ed.root), full: true };
    states.set(ed, st);
  }
  return st;
}

/** Marks the block holding a node as changed when the DOM does not say so (a picture loaded). */
export function markChanged(ed: Editor, node: Node): void {
  const top = topChild(ed.root, node);
  if (top) states.get(ed)?.changes.changed.add(top);
}

/** Makes the next pass measure everything (fonts arrived, for one). */
export function markAllChanged(ed: Editor): void {
  const st = states.get(ed);
  if (st) st.full = true;
}

function sameRules(a: Rule[], b: Rule[]): boolean {
  return a.length === b.length && a.every((r, i) => r.el === b[i].el && r.prop === b[i].prop
    && Math.abs(r.base + r.push - (b[i].base + b[i].push)) < SAME_PX);
}

const px = (v: string) => parseFloat(v) || 0;

/** Measures a block's items; `above` is the space that rules in force add above it. */
function measureBlock(el: Element, gauge: Gauge): Block {
  const shift = gauge.above ?? 0;
  const top = (e: Element) => (e.getBoundingClientRect().top - gauge.rootTop) / gauge.z - shift;
  const height = (e: Element) => e.getBoundingClientRect().height / gauge.z;
  const block: Block = { el, pageBreak: false, items: [], s: 0, pending: false, rules: [], added: 0, d: 0, exact: true };
  if (el.tagName === 'HR' && el.classList.contains('pb')) {
    block.pageBreak = true;
    return block;
  }
  const h = el as HTMLElement;
  if ((el.tagName === 'UL' || el.tagName === 'OL') && el.childElementCount > 1) {
    const first = el.firstElementChild as HTMLElement;
    const t = top(el);
    block.items.push({ el: h, first: true, top: t, height: top(first) + height(first) - t, byMargin: false });
    for (let li = first.nextElementSibling as HTMLElement | null; li; li = li.nextElementSibling as HTMLElement | null) {
      block.items.push({ el: li, first: false, top: top(li), height: height(li), byMargin: false });
    }
  } else {
    block.items.push({ el: h, first: true, top: top(el), height: height(el), byMargin: BY_MARGIN.has(el.tagName) });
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
  const { P, C, H, mt, mb } = g;
  b.s = w.s;
  b.pending = w.pending;
  b.rules = [];
  b.exact = true;
  if (b.pageBreak) {
    w.pending = true;
    b.added = 0;
    b.d = w.d;
    return true;
  }
  for (const it of b.items) {
    const breakBefore = it.first && w.pending;
    const t = it.top;
    const h = it.height;
    const t1 = t + w.s;
    const k = Math.floor(t1 / P);
    const limit = k * P + H - mb;
    const nextTop = (k + 1) * P + mt;
    if (h > C && (t1 + h > limit + 0.5 || breakBefore) && ownImages(it.el).length) {
      if (gauge.above === null) return false;
      // Pictures move later content by less than their push when they share a line,
      // so the next pass measures afresh.
      b.exact = false;
      if (breakBefore || t1 >= limit) {
        // A block after a page break, or one that starts in the bottom margin or the
        // gap, first moves to the next page; then its pictures are placed there.
        pushItem(b, it, live, nextTop - t1);
        w.s += nextTop - t1;
      }
      for (const img of ownImages(it.el)) {
        const r = img.getBoundingClientRect();
        const y = (r.top - gauge.rootTop) / gauge.z - gauge.above + w.s;
        const kk = Math.floor(y / P);
        const lim = kk * P + H - mb;
        if (y + r.height / gauge.z > lim + 0.5 && (y > kk * P + mt + 2 || y >= lim)) {
          const m = (kk + 1) * P + mt - y;
          b.rules.push({ el: img, prop: 'margin-top', own: 0, base: 0, push: m });
          w.s += m;
        }
      }
      w.d = t + w.s + h;
      continue;
    }
    const pushed = breakBefore || t1 >= limit || (t1 + h > limit + 0.5 && (h <= C || t1 > k * P + mt + 2));
    const m = pushed ? nextTop - t1 : 0;
    if (m > 0) {
      pushItem(b, it, live, m);
      w.s += m;
    }
    w.d = t1 + Math.max(0, m) + h;
  }
  w.pending = false;
  b.added = w.s - b.s;
  b.d = w.d;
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

/** Runs one pass and returns the page count. */
export function paginate(ed: Editor): number {
  const st = stateOf(ed);
  st.changes.sync();
  const g = geometry(ed.page);
  const sig = [g.W, g.H, g.mt, g.mb, g.ml, g.mr].join('|');
  const full = st.full || sig !== st.sig || st.blocks.some((b) => !b.exact);
  const blocks = (!full && partialWalk(ed, st, g)) || fullWalk(ed, g);
  st.blocks = blocks;
  st.sig = sig;
  st.full = false;
  st.changes.reset();
  const last = blocks[blocks.length - 1];
  let d = last ? last.d : 0;
  if (last?.pageBreak) d = (Math.floor(d / g.P) + 1) * g.P + g.mt;
  return Math.max(1, Math.floor(Math.max(0, d + g.mb - 1) / g.P) + 1);
}

function setRules(pushes: Pushes, rules: readonly Rule[]): void {
  for (const r of rules) pushes.set(r.el, r.prop, r.base + r.push);
}

function dropRules(pushes: Pushes, rules: readonly Rule[]): void {
  for (const r of rules) pushes.delete(r.el);
}

/** Measures the whole natural flow and sets every push afresh. */
function fullWalk(ed: Editor, g: Geometry): Block[] {
  ed.pushes.clear();
  const gauge: Gauge = { rootTop: ed.root.getBoundingClientRect().top, z: ed.zoom, above: 0 };
  const w: Walk = { s: 0, d: 0, pending: false };
  const blocks = Array.from(ed.root.children, (el) => {
    const b = measureBlock(el, gauge);
    walkBlock(b, w, g, [], gauge);
    return b;
  });
  for (const b of blocks) setRules(ed.pushes, b.rules);
  return blocks;
}

/** The walk from the first changed block on; null when only a full walk can decide. */
function partialWalk(ed: Editor, st: PassState, g: Geometry): Block[] | null {
  const old = st.blocks;
  const children = Array.from(ed.root.children);
  const n = children.length;
  const unchanged = (el: Element) => !st.changes.changed.has(el);
  let p = 0;
  while (p < old.length && p < n && old[p].el === children[p] && unchanged(children[p])) p++;
  if (p === n && p === old.length) return old;
  if (p === 0) return null;
  let q = 0;
  while (q < old.length - p && q < n - p && old[old.length - 1 - q].el === children[n - 1 - q] && unchanged(children[n - 1 - q])) q++;
  const tail = old.slice(old.length - q);

  // The changed blocks, and those that left, lose their pushes.
  for (let i = p; i < old.length - q; i++) dropRules(ed.pushes, old[i].rules);

  // The space that pushes in force add above the changed blocks, as laid out: the
  // last unchanged block with items sits that far below its natural place.
  const before = old[p - 1];
  const rootTop = ed.root.getBoundingClientRect().top;
  const z = ed.zoom;
  const anchor = old.slice(0, p).reverse().find((b) => b.items.length);
  const lastItem = anchor?.items[anchor.items.length - 1];
  const above = lastItem ? (lastItem.el.getBoundingClientRect().bottom - rootTop) / z - (lastItem.top + lastItem.height) : 0;
  const gauge: Gauge = { rootTop, z, above };
  const w: Walk = { s: before.s + before.added, d: before.d, pending: before.pageBreak };
  const blocks = old.slice(0, p);
  for (let i = p; i < n - q; i++) {
    const b = measureBlock(children[i], gauge);
    if (!walkBlock(b, w, g, [], gauge)) return null;
    blocks.push(b);
  }

  // The unchanged blocks after them sit where they sat, moved by one distance,
  // measured on the first of them that has items, before any new push applies.
  const probe = tail.find((b) => b.items.length);
  let shift = 0;
  if (probe) {
    const own = probe.rules.find((r) => r.el === probe.el && r.prop === 'margin-top');
    const prev = probe.el.previousElementSibling;
    const ownAdded = own ? own.base + own.push - Math.max(prev ? px(getComputedStyle(prev).marginBottom) : 0, own.own) : 0;
    shift = (probe.el.getBoundingClientRect().top - rootTop) / z - above - ownAdded - probe.items[0].top;
  }

  for (const b of blocks.slice(p)) setRules(ed.pushes, b.rules);
  let converged = false;
  const blind: Gauge = { ...gauge, above: null };
  for (const b of tail) {
    for (const it of b.items) it.top += shift;
    if (!converged && Math.abs(b.s - shift - w.s) < SAME_PX && b.pending === w.pending) converged = true;
    if (converged) {
      b.s -= shift;
      w.s = b.s + b.added;
      w.d = b.d;
      w.pending = b.pageBreak;
    } else {
      const was = b.rules;
      if (!walkBlock(b, w, g, was, blind)) return null;
      if (!sameRules(was, b.rules)) {
        dropRules(ed.pushes, was.filter((r) => !b.rules.some((k) => k.el === r.el)));
        setRules(ed.pushes, b.rules);
      }
    }
    blocks.push(b);
  }
  return blocks;
}
