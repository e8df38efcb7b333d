// Numbering definitions for lists, each list written with the marker the editor
// shows for it.
import { LIST_STYLE_TYPES } from '../model/content';
import { styleOf } from './css-values';
import type { WriterState } from './docx-state';

/** How many bulleted and numbered lists enclose a list. */
export interface ListNesting {
  ul: number;
  ol: number;
}

export const NO_NESTING: ListNesting = Object.freeze({ ul: 0, ol: 0 });

/** The nesting of the lists inside `list`. */
export function nestingInside(list: Element, outer: ListNesting): ListNesting {
  return list.tagName === 'OL' ? { ...outer, ol: outer.ol + 1 } : { ...outer, ul: outer.ul + 1 };
}

const NUMBERS_BY_DEPTH = ['decimal', 'lower-alpha', 'lower-roman'];
const BULLETS_BY_DEPTH = ['disc', 'circle', 'square'];

/**
 * The list style type the editor shows for a list: its own, or the page's for its
 * nesting. The editor's sheet counts numbered lists inside numbered ones and
 * bulleted inside bulleted; a bulleted list in no other bulleted list takes the
 * engine's own default, which counts the numbered lists around it.
 */
export function shownMarker(list: Element, outer: ListNesting): string {
  const own = styleOf(list).get('list-style-type')?.trim().toLowerCase();
  if (own && LIST_STYLE_TYPES.includes(own)) return own;
  if (list.tagName === 'OL') return NUMBERS_BY_DEPTH[Math.min(outer.ol, 2)];
  return BULLETS_BY_DEPTH[Math.min(outer.ul || outer.ol, 2)];
}

const NUM_FORMATS: ReadonlyMap<string, string> = new Map([
  ['decimal', 'decimal'], ['lower-alpha', 'lowerLetter'], ['lower-latin', 'lowerLetter'],
  ['upper-alpha', 'upperLetter'], ['upper-latin', 'upperLetter'], ['lower-roman', 'lowerRoman'], ['upper-roman', 'upperRoman'],
]);
const BULLET_SYMBOLS: ReadonlyMap<string, string> = new Map([['disc', '\u2022'], ['circle', '\u25e6'], ['square', '\u25aa']]);

/** What the levels of a definition show by default, by level mod 3. */
const LEVEL_FORMATS = ['decimal', 'lowerLetter', 'lowerRoman'];
const LEVEL_BULLETS = ['\u2022', '\u25e6', '\u25aa'];

interface Level {
  start: number;
  fmt: string;
  text: string;
}

const LEVELS = 9;

/** Adds an abstract definition of nine levels and its numbering instance; returns the numbering id. */
function addDefinition(state: WriterState, levelAt: (L: number) => Level): number {
  const k = state.nextNum++;
  let levels = '';
  for (let L = 0; L < LEVELS; L++) {
    const { start, fmt, text } = levelAt(L);
    const font = fmt === 'bullet' ? '<w:rPr><w:rFonts w:ascii="Arial" w:hAnsi="Arial"/></w:rPr>' : '';
    levels += `<w:lvl w:ilvl="${L}"><w:start w:val="${start}"/><w:numFmt w:val="${fmt}"/><w:lvlText w:val="${text}"/>`
      + `<w:lvlJc w:val="left"/><w:pPr><w:ind w:left="${720 * (L + 1)}" w:hanging="360"/></w:pPr>${font}</w:lvl>`;
  }
  state.numDefs.push(`<w:abstractNum w:abstractNumId="${k}"><w:multiLevelType w:val="hybridMultilevel"/>${levels}</w:abstractNum>`);
  state.nums.push(`<w:num w:numId="${k}"><w:abstractNumId w:val="${k}"/></w:num>`);
  return k;
}

/** The number of a list's first item: its `start` as a whole number, 1 without one. */
function startOf(list: Element): number {
  const start = list.tagName === 'OL' ? list.getAttribute('start')?.trim() ?? '' : '';
  // Word counts from 0 at the lowest, so a negative start begins there.
  return /^-?\d{1,9}$/.test(start) ? Math.max(0, Number(start)) : 1;
}

/** The deepest level a definition has. */
export const MAX_LEVEL = LEVELS - 1;

/**
 * The numbering id for a list written at `level` that shows `marker`. A numbered
 * list gets a definition of its own, so it restarts; bulleted lists share one
 * definition while it shows their bullet at their level, and otherwise one that
 * shows their bullet on every level.
 */
export function listNumbering(list: Element, marker: string, level: number, state: WriterState): number {
  const fmt = NUM_FORMATS.get(marker);
  if (fmt) {
    const start = startOf(list);
    return addDefinition(state, (L) => L === level
      ? { start, fmt, text: `%${L + 1}.` }
      : { start: 1, fmt: LEVEL_FORMATS[L % 3], text: `%${L + 1}.` });
  }
  const symbol = BULLET_SYMBOLS.get(marker) ?? LEVEL_BULLETS[level % 3];
  if (symbol === LEVEL_BULLETS[level % 3]) {
    state.bulletNum ||= addDefinition(state, (L) => ({ start: 1, fmt: 'bullet', text: LEVEL_BULLETS[L % 3] }));
    return state.bulletNum;
  }
  let id = state.symbolNums.get(symbol);
  if (!id) {
    id = addDefinition(state, () => ({ start: 1, fmt: 'bullet', text: symbol }));
    state.symbolNums.set(symbol, id);
  }
  return id;
}
