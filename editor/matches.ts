// The occurrences of the text being searched for. They are kept per child of the
// root, so that the search after an edit looks again only at the children the edit
// touched, and painted only near the view: an engine pays for every painted range on
// each frame that follows a change of the document, and for every range a highlight
// is given.
import type { Changes } from './changes';
import { matchesIn, MAX_MATCHES, searchPattern, type Match, type SearchOptions } from './search';

/** The highlight every occurrence is painted with, and the one for the current occurrence. */
const FIND_HIGHLIGHT = 'find';
const CURRENT_HIGHLIGHT = 'find-cur';
/** Occurrences this many view heights above and below the view are painted too, ready for a scroll. */
const PAINT_MARGIN = 1;

/** The engine's named highlights, where it has them; without them nothing is painted. */
const registry: HighlightRegistry | null = typeof CSS !== 'undefined' && 'highlights' in CSS ? CSS.highlights : null;

export class Matches {
  private text = '';
  private options: SearchOptions = { matchCase: false, wholeWord: false };
  private pattern: RegExp | null = null;
  /** The occurrences in each child of the root that holds any, in order. */
  private readonly byTop = new Map<Element, Match[]>();
  private list: Match[] = [];
  /** The last search stopped at the limit: children past it were never searched. */
  private limited = false;
  private readonly highlight = registry ? new Highlight() : null;
  private readonly current = registry ? new Highlight() : null;
  /** The occurrences painted, with the engine's range each is painted by. */
  private painted = new Map<Match, StaticRange>();
  private currentMatch: Match | null = null;
  private frame = 0;

  constructor(
    private readonly root: HTMLElement,
    private readonly scroller: HTMLElement,
    private readonly changes: Changes,
    signal: AbortSignal,
  ) {
    if (this.current) this.current.priority = 1;
    scroller.addEventListener('scroll', () => this.schedulePaint(), { passive: true, signal });
  }

  /**
   * Every occurrence of `text` in document order, at most `MAX_MATCHES`, painted near
   * the view. The same search again looks only at what changed since the last one.
   */
  find(text: string, options: SearchOptions): Match[] {
    const same = text === this.text && options.matchCase === this.options.matchCase && options.wholeWord === this.options.wholeWord;
    this.changes.sync();
    if (!same || this.changes.whole || this.limited) this.searchAll(text, options);
    else if (this.changes.structural || this.changes.changed.size) this.searchChanged();
    this.changes.reset();
    this.paint();
    return this.list;
  }

  /** Forgets the search and removes both highlights. */
  clear(): void {
    this.text = '';
    this.pattern = null;
    this.byTop.clear();
    this.list = [];
    this.limited = false;
    this.painted.clear();
    this.highlight?.clear();
    registry?.delete(FIND_HIGHLIGHT);
    this.markCurrent(null);
    cancelAnimationFrame(this.frame);
  }

  markCurrent(match: Match | null): void {
    // Every change of a highlight has the engine repaint: the same occurrence again changes nothing.
    if (!this.current || !registry || match === this.currentMatch) return;
    this.currentMatch = match;
    this.current.clear();
    if (!match) {
      registry.delete(CURRENT_HIGHLIGHT);
      return;
    }
    this.current.add(this.rangeOf(match));
    if (registry.get(CURRENT_HIGHLIGHT) !== this.current) registry.set(CURRENT_HIGHLIGHT, this.current);
  }

  /** After the pages moved (a layout pass, a zoom): paints what is near the view now. */
  schedulePaint(): void {
    if (!this.list.length || this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.paint();
    });
  }

  private searchAll(text: string, options: SearchOptions): void {
    this.text = text;
    this.options = { ...options };
    this.pattern = searchPattern(text, options);
    this.byTop.clear();
    this.list = [];
    this.limited = false;
    if (!this.pattern) return;
    for (let top = this.root.firstElementChild; top; top = top.nextElementSibling) {
      const before = this.list.length;
      this.limited = !matchesIn(top, this.pattern, this.list);
      if (this.list.length > before) this.byTop.set(top, this.list.slice(before));
      if (this.limited) return;
    }
  }

  /** Searches again the children that changed or came, drops those that went, and lists the rest as they were. */
  private searchChanged(): void {
    const pattern = this.pattern as RegExp;
    if (this.changes.structural) {
      for (const top of this.byTop.keys()) if (top.parentNode !== this.root) this.byTop.delete(top);
    }
    for (const top of this.changes.changed) {
      if (top.parentNode !== this.root || top.nodeType !== Node.ELEMENT_NODE) continue;
      const found: Match[] = [];
      matchesIn(top, pattern, found, Infinity);
      if (found.length) this.byTop.set(top as Element, found);
      else this.byTop.delete(top as Element);
    }
    this.list = [];
    for (let top = this.root.firstElementChild; top; top = top.nextElementSibling) {
      const found = this.byTop.get(top);
      if (found) for (const r of found) this.list.push(r);
    }
    if (this.list.length > MAX_MATCHES) {
      this.list.length = MAX_MATCHES;
      this.limited = true;
    }
  }

  /** The engine's range an occurrence is painted by, or a new one when it is not painted. */
  private rangeOf(match: Match): StaticRange {
    return this.painted.get(match) ?? new StaticRange(match);
  }

  /** Paints the occurrences in the children of the root near the view, and unpaints the others. */
  private paint(): void {
    if (!this.highlight || !registry) return;
    const near = new Map<Match, StaticRange>();
    if (this.list.length) {
      const view = this.scroller.getBoundingClientRect();
      const top = view.top - view.height * PAINT_MARGIN;
      const bottom = view.bottom + view.height * PAINT_MARGIN;
      const children = this.root.children;
      for (let i = firstReaching(children, top); i < children.length; i++) {
        const child = children[i];
        if (child.getBoundingClientRect().top > bottom) break;
        const found = this.byTop.get(child);
        if (found) for (const m of found) near.set(m, this.rangeOf(m));
      }
    }
    for (const [m, r] of this.painted) if (!near.has(m)) this.highlight.delete(r);
    for (const [m, r] of near) if (!this.painted.has(m)) this.highlight.add(r);
    this.painted = near;
    if (!this.list.length) registry.delete(FIND_HIGHLIGHT);
    else if (registry.get(FIND_HIGHLIGHT) !== this.highlight) registry.set(FIND_HIGHLIGHT, this.highlight);
  }
}

/** The index of the first child whose bottom lies at or below `y` on screen; children stand in order down the page. */
function firstReaching(children: HTMLCollection, y: number): number {
  let lo = 0;
  let hi = children.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (children[mid].getBoundingClientRect().bottom < y) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}
