// Search and statistics: every occurrence of a text, painted with the engine's
// named highlights; replacing them; words, characters and paragraphs; headings.
import { ATOMIC_TAGS, PARAGRAPH_HOLDER_TAGS, selectorOf, TEXT_BLOCK_SELECTOR, TEXT_HOLDER_TAGS } from '../model/content';

export interface Stats {
  words: number;
  /** UTF-16 code units, zero-width spaces left out. */
  chars: number;
  /** As `chars`, white space left out too. */
  charsNoSpaces: number;
  /** Text blocks holding text of their own. */
  paragraphs: number;
}

/**
 * A word starts with a letter or digit of any script. Combining marks continue it:
 * without them a word of an Indic script would fall apart at every vowel sign.
 */
const WORD = /[\p{L}\p{N}][\p{L}\p{M}\p{N}'\u2019\-\u2010\u2011_.]*/gu;
const ZWSP = /\u200b/g;
const NOT_COUNTED = /[\s\u200b]/g;

/**
 * Counts over the given trees, in order (the root, then any part of the document
 * still to go in). Words never run across a text block's edge or a BR; the text of a
 * block nested in another (an item of a nested list) belongs to the inner block.
 */
export function stats(parts: readonly Node[]): Stats {
  const result: Stats = { words: 0, chars: 0, charsNoSpaces: 0, paragraphs: 0 };
  const withText = new Set<Element>();
  let run = '';
  let runBlock: Element | null = null;
  const endRun = (block: Element | null) => {
    result.words += run.match(WORD)?.length ?? 0;
    run = '';
    runBlock = block;
  };
  for (const part of parts) {
    const walker = document.createTreeWalker(part, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
    for (let n: Node | null = walker.currentNode; n; n = walker.nextNode()) {
      if (n.nodeType === Node.TEXT_NODE) {
        const text = (n as Text).data;
        const block = n.parentElement?.closest(TEXT_BLOCK_SELECTOR) ?? null;
        if (block !== runBlock) endRun(block);
        run += text;
        result.chars += text.replace(ZWSP, '').length;
        result.charsNoSpaces += text.replace(NOT_COUNTED, '').length;
        if (block && /\S/.test(text)) withText.add(block);
      } else if (n.nodeName === 'BR' || (n as Element).matches(TEXT_BLOCK_SELECTOR)) {
        endRun(n.nodeName === 'BR' ? runBlock : n as Element);
      }
    }
  }
  endRun(null);
  result.paragraphs = withText.size;
  return result;
}

const addStats = (a: Stats, b: Stats): void => {
  a.words += b.words;
  a.chars += b.chars;
  a.charsNoSpaces += b.charsNoSpaces;
  a.paragraphs += b.paragraphs;
};

/**
 * The counts of the root's children, kept per child (words never run across a
 * child's edge, so they add up), then of `rest`, the parts still to go in.
 */
export function totalStats(children: readonly Stats[], rest: readonly Node[]): Stats {
  const total: Stats = { words: 0, chars: 0, charsNoSpaces: 0, paragraphs: 0 };
  for (const counted of children) addStats(total, counted);
  if (rest.length) addStats(total, stats(rest));
  return total;
}

export interface SearchOptions {
  matchCase: boolean;
  wholeWord: boolean;
}

/** The most occurrences one search collects. */
export const MAX_MATCHES = 20_000;

const TEXT_BLOCK_TAGS: ReadonlySet<string> = new Set([...TEXT_HOLDER_TAGS, ...PARAGRAPH_HOLDER_TAGS]);
const ATOMIC_SELECTOR = selectorOf(ATOMIC_TAGS);
const REGEXP_SYNTAX = /[.*+?^${}()|[\]\\]/g;

/** The search text as a pattern of itself; null for an empty text. */
export function searchPattern(text: string, options: SearchOptions): RegExp | null {
  if (!text) return null;
  const literal = text.replace(REGEXP_SYNTAX, '\\$&');
  // A whole word has no letter, digit or underscore of any script on either side.
  const source = options.wholeWord ? `(?<![\\p{L}\\p{N}_])(?:${literal})(?![\\p{L}\\p{N}_])` : literal;
  return new RegExp(source, options.matchCase ? 'gu' : 'giu');
}

/**
 * Calls `visit` with each stretch of text in `node` that a search may run across, in
 * document order, until it returns false: the text nodes of one text block between
 * its start, its end and the blocks nested in it (the items of a nested list), which
 * are stretches of their own. Returns false when stopped.
 */
function stretchesOf(node: Node, visit: (texts: Text[]) => boolean): boolean {
  if (TEXT_BLOCK_TAGS.has(node.nodeName)) return blockStretches(node, visit);
  for (let n = node.firstChild; n; n = n.nextSibling) {
    if (n.nodeType === Node.ELEMENT_NODE && !stretchesOf(n, visit)) return false;
  }
  return true;
}

function blockStretches(block: Node, visit: (texts: Text[]) => boolean): boolean {
  let texts: Text[] = [];
  const flush = () => {
    const go = !texts.length || visit(texts);
    texts = [];
    return go;
  };
  const walk = (el: Node): boolean => {
    for (let n = el.firstChild; n; n = n.nextSibling) {
      if (n.nodeType === Node.TEXT_NODE) texts.push(n as Text);
      else if (n.nodeType !== Node.ELEMENT_NODE) continue;
      else if (!(TEXT_BLOCK_TAGS.has(n.nodeName) ? flush() && blockStretches(n, visit) : walk(n))) return false;
    }
    return true;
  };
  return walk(block) && flush();
}

/**
 * Adds the matches of `pattern` in `node` (a child of the root, or any element) to
 * `found`, in document order, stopping once `found` holds `limit`. Matches run across
 * the inline elements of a block, never across blocks. A range starts in the later
 * of two text nodes meeting at its start and ends in the earlier of two meeting at
 * its end, so it never begins or ends on an empty side of a seam. False when stopped.
 */
/**
 * Where an occurrence starts and ends, as a range gives them. Plain data: the
 * engine's range objects cost more to make than the search itself, and only the few
 * occurrences painted need one.
 */
export interface Match {
  readonly startContainer: Node;
  readonly startOffset: number;
  readonly endContainer: Node;
  readonly endOffset: number;
}

export function matchesIn(node: Node, pattern: RegExp, found: Match[], limit = MAX_MATCHES): boolean {
  return stretchesOf(node, (texts) => {
    const whole = texts.length === 1 ? texts[0].data : texts.map((t) => t.data).join('');
    if (!whole) return true;
    // ends[i]: where the text of node i ends in the stretch's text.
    const ends: number[] = [];
    let length = 0;
    for (const t of texts) ends.push(length += t.length);
    let k = 0;
    pattern.lastIndex = 0;
    for (let m = pattern.exec(whole); m; m = pattern.exec(whole)) {
      const start = m.index;
      const end = start + m[0].length;
      while (ends[k] <= start) k++;
      let j = k;
      while (ends[j] < end) j++;
      found.push({
        startContainer: texts[k], startOffset: start - (ends[k] - texts[k].length),
        endContainer: texts[j], endOffset: end - (ends[j] - texts[j].length),
      });
      if (found.length >= limit) return false;
    }
    return true;
  });
}

/** Every occurrence of `text` under `root`, in document order, at most `MAX_MATCHES`. */
export function findRanges(root: Node, text: string, options: SearchOptions): Match[] {
  const pattern = searchPattern(text, options);
  const found: Match[] = [];
  if (pattern) matchesIn(root, pattern, found);
  return found;
}

/**
 * Replaces the content of every range with `text` (deletes it when the text is
 * empty), from the last range to the first so that the earlier ones stay where they
 * are, then merges the text nodes the replacements left side by side.
 */
export function replaceRanges(ranges: readonly Match[], text: string): void {
  const blocks = new Set<Element>();
  const range = document.createRange();
  for (let i = ranges.length - 1; i >= 0;) {
    const r = ranges[i];
    const start = r.startContainer;
    const block = blockAbove(start);
    if (start.nodeType === Node.TEXT_NODE && start === r.endContainer) {
      // Every match inside this text node at once: each change of a text costs the
      // engine's spelling checker as much as many matches would.
      let first = i;
      while (first > 0 && ranges[first - 1].startContainer === start && ranges[first - 1].endContainer === start) first--;
      rewriteText(start as Text, ranges.slice(first, i + 1), text);
      i = first - 1;
    } else {
      if (start.nodeType === Node.TEXT_NODE) {
        // Written into the first text node before the rest goes: the replacement takes
        // the formatting of the first character it replaces.
        (start as Text).insertData(r.startOffset, text);
        range.setStart(start, r.startOffset + text.length);
      } else {
        range.setStart(start, r.startOffset);
      }
      range.setEnd(r.endContainer, r.endOffset);
      range.deleteContents();
      if (text && start.nodeType !== Node.TEXT_NODE) range.insertNode(document.createTextNode(text));
      i--;
    }
    dropEmptied(r.startContainer);
    dropEmptied(r.endContainer);
    if (block) blocks.add(block);
  }
  for (const block of blocks) block.normalize();
}

/**
 * Replaces stretches of one text node, given in order, with `text` in one change of
 * the node; a selection end in the node keeps its place in the text around them.
 */
function rewriteText(node: Text, stretches: readonly Match[], text: string): void {
  const old = node.data;
  let data = '';
  let from = 0;
  for (const r of stretches) {
    data += old.slice(from, r.startOffset) + text;
    from = r.endOffset;
  }
  data += old.slice(from);
  const moved = (offset: number) => {
    let shift = 0;
    for (const r of stretches) {
      if (r.endOffset <= offset) shift += text.length - (r.endOffset - r.startOffset);
      else return Math.min(offset, r.startOffset) + shift;
    }
    return offset + shift;
  };
  const sel = document.getSelection();
  const anchor = sel?.anchorNode === node ? moved(sel.anchorOffset) : null;
  const focus = sel?.focusNode === node ? moved(sel.focusOffset) : null;
  node.data = data;
  if (!sel || (anchor === null && focus === null)) return;
  sel.setBaseAndExtent(
    anchor === null ? sel.anchorNode as Node : node, anchor ?? sel.anchorOffset,
    focus === null ? sel.focusNode as Node : node, focus ?? sel.focusOffset);
}

function blockAbove(node: Node): Element | null {
  let n: Node | null = node;
  while (n && !(n.nodeType === Node.ELEMENT_NODE && TEXT_BLOCK_TAGS.has(n.nodeName))) n = n.parentNode;
  return n as Element | null;
}

/** Removes the formatting elements around `node`, up to its text block, that a deletion left without content. */
function dropEmptied(node: Node): void {
  for (let n: Node | null = node; n && !TEXT_BLOCK_TAGS.has(n.nodeName);) {
    const parent: Node | null = n.parentNode;
    if (n.nodeType === Node.ELEMENT_NODE && !n.textContent && !(n as Element).querySelector(ATOMIC_SELECTOR)) (n as Element).remove();
    n = parent;
  }
}

const OUTLINE_TAGS: ReadonlySet<string> = new Set(['H1', 'H2', 'H3', 'H4']);
const PAGED_HEADING_TAGS: ReadonlySet<string> = new Set(['H1', 'H2', 'H3']);

const hasText = (el: Element) => el.textContent?.trim() !== '';

/** The top-level headings of levels 1 to 4 and title paragraphs that hold text, in document order. */
export function headings(root: HTMLElement): HTMLElement[] {
  return Array.from(root.children as HTMLCollectionOf<HTMLElement>)
    .filter((el) => (OUTLINE_TAGS.has(el.tagName) || (el.tagName === 'P' && el.classList.contains('title'))) && hasText(el));
}

export interface HeadingEntry {
  level: 1 | 2 | 3;
  text: string;
  page: number;
}

/** The top-level headings of levels 1 to 3 that hold text, with the page each one's text stands on. */
export function headingPages(root: HTMLElement, pageOf: (el: HTMLElement) => number): HeadingEntry[] {
  return Array.from(root.children as HTMLCollectionOf<HTMLElement>)
    .filter((el) => PAGED_HEADING_TAGS.has(el.tagName) && hasText(el))
    .map((el) => ({ level: Number(el.tagName[1]) as 1 | 2 | 3, text: (el.textContent ?? '').trim(), page: pageOf(el) }));
}
