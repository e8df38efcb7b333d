// The formatting state at the caret, which the ribbon reflects.
import { CELL_SELECTOR } from '../model/content';
import { queryState } from './native';
import { blockKey, blockOf, rangeIn, topOf } from './core';

export const DEFAULT_FONT = 'Calibri';
export const DEFAULT_SIZE = 11;

export interface FormatState {
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strike: boolean;
  sub: boolean;
  sup: boolean;
  font: string;
  size: number;
  block: string;
  align: 'left' | 'center' | 'right' | 'justify';
  list: '' | 'ul' | 'ol';
  inTable: boolean;
  link: boolean;
  lineHeight: number;
}

/** The caret's container, moved into the text node it sits before when it lies between elements. */
function caretContainer(range: Range): Node {
  let c = range.startContainer;
  if (c.nodeType !== Node.ELEMENT_NODE) return c;
  const at = c.childNodes[range.startOffset] ?? c;
  const walker = document.createTreeWalker(at, NodeFilter.SHOW_TEXT);
  const text = at.nodeType === Node.TEXT_NODE ? at : walker.nextNode();
  if (text && range.intersectsNode(text)) c = text;
  return c;
}

function alignOf(block: HTMLElement | null, style: CSSStyleDeclaration | null): FormatState['align'] {
  let a = 'left';
  if (block) a = block.style.textAlign || (style?.textAlign ?? 'left');
  if (a === 'start') a = 'left';
  if (a === 'end') a = 'right';
  return a === 'center' || a === 'right' || a === 'justify' ? a : 'left';
}

/** The state with no caret in the document: what a new paragraph would get. */
const NO_CARET: Readonly<FormatState> = Object.freeze({
  bold: false, italic: false, underline: false, strike: false, sub: false, sup: false, font: DEFAULT_FONT, size: DEFAULT_SIZE,
  block: 'p', align: 'left', list: '', inTable: false, link: false, lineHeight: 0,
});

export function formatState(root: HTMLElement): FormatState {
  const range = rangeIn(root);
  // Without a caret there is nothing to ask the engine about, and asking would have
  // it lay out the page: at start-up, before the first paint.
  if (!range) return { ...NO_CARET };
  const container = caretContainer(range);
  const el = container.nodeType === Node.ELEMENT_NODE ? container as HTMLElement : container.parentElement;
  const style = el && root.contains(el) ? getComputedStyle(el) : null;
  const top = topOf(root, el);
  const block = blockOf(root, el);
  const item = el?.closest('li');
  const list = item && root.contains(item) ? item.parentElement?.tagName : undefined;
  const link = el?.closest('a');
  const cell = el?.closest(CELL_SELECTOR);
  const lh = block ? Number(block.style.lineHeight) : 0;
  return {
    bold: queryState('bold'),
    italic: queryState('italic'),
    underline: queryState('underline'),
    strike: queryState('strikeThrough'),
    sub: queryState('subscript'),
    sup: queryState('superscript'),
    font: style ? style.fontFamily.split(',')[0].replace(/["']/g, '').trim() : DEFAULT_FONT,
    size: style ? Math.round(parseFloat(style.fontSize) * 0.75 * 2) / 2 : DEFAULT_SIZE,
    block: !top || /^(UL|OL|TABLE)$/.test(top.tagName) ? 'p' : blockKey(top),
    align: alignOf(block, style),
    list: list === 'UL' ? 'ul' : list === 'OL' ? 'ol' : '',
    inTable: !!cell && root.contains(cell),
    link: !!link && root.contains(link),
    lineHeight: block && block.style.lineHeight && Number.isFinite(lh) ? lh : 0,
  };
}
