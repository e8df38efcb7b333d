// Numbered paragraphs as nested lists: the lists open while a run of list
// paragraphs is converted, and how far each numbering has counted.
import type { NumberingFormat } from './docx-read-numbering';
import type { Pieces } from './docx-read-pieces';

interface OpenList {
  tag: 'ul' | 'ol';
  /** Numbering level, 0 to 8. */
  lvl: number;
  /** The numbering id of the paragraph that opened it. */
  numId: string;
}

/** The open lists, innermost last (each with an open item), and the items counted per numbering id and level. */
export interface ListState {
  open: OpenList[];
  counts: Map<string, number[]>;
}

export const newListState = (): ListState => ({ open: [], counts: new Map() });

/** A list item's numbering, level, and its style attribute. */
export interface ListPlace {
  numId: string;
  level: number;
  format: NumberingFormat;
  style: string;
}

/** The deepest numbering level. */
export const MAX_LIST_LEVEL = 8;

/** Closes, with their open items, the open lists deeper than `level`: all of them by default. */
export function closeLists(lists: ListState, out: Pieces, level = -1): void {
  for (let top = lists.open.at(-1); top && top.lvl > level; top = lists.open.at(-1)) {
    lists.open.pop();
    out.push(`</li></${top.tag}>`);
  }
}

/** Appends a list item holding the pieces of `content`, opening, continuing or closing lists as its place asks. */
export function addListItem(lists: ListState, out: Pieces, place: ListPlace, content: Pieces): void {
  const { numId, level, format } = place;
  const tag = format.ordered ? 'ol' : 'ul';
  closeLists(lists, out, level);
  const top = lists.open.at(-1);
  if (top?.lvl === level && (top.tag !== tag || (tag === 'ol' && level === 0 && top.numId !== numId))) closeLists(lists, out, level - 1);
  let counts = lists.counts.get(numId);
  if (!counts) lists.counts.set(numId, (counts = new Array<number>(MAX_LIST_LEVEL + 1).fill(0)));
  const inner = lists.open.at(-1);
  if (!inner || inner.lvl < level) {
    // A numbering met again after other content goes on counting where it stopped, as Word numbers it.
    const start = format.start + counts[level];
    const type = format.ordered && format.fmt !== 'decimal' ? ` style="list-style-type: ${format.fmt}"` : '';
    out.push(`<${tag}${type}${format.ordered && start !== 1 ? ` start="${start}"` : ''}>`);
    lists.open.push({ tag, lvl: level, numId });
  } else {
    out.push('</li>');
  }
  counts[level]++;
  counts.fill(0, level + 1);
  out.push(`<li${place.style}>`);
  out.append(content, '<br>');
}
