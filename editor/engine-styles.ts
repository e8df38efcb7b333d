// The engine's editing commands copy the computed look of the text they move or
// insert into inline styles: "font-size: 11pt" on every joined paragraph and on
// inserted markup, a heading's colour and font on text joined into a paragraph. The
// look of the blocks concerned is noted before such a command and the copies are
// taken away after it, so that text takes the style of the block it lands in, as in
// every word processor, and the document holds only formatting the user chose.
import { TEXT_BLOCK_SELECTOR } from '../model/content';
import { unwrap } from '../model/dom';
import { holdingSelection } from './commands';
import type { Selected } from './context';

/** The character properties that a block's style gives its text. */
const BLOCK_TEXT_PROPS = ['color', 'font-family', 'font-size', 'font-weight', 'font-style'] as const;

const NOT_INLINE = `${TEXT_BLOCK_SELECTOR}, ul, ol, table, thead, tbody, tr, img`;

export interface StyleNote {
  /** Styled elements that existed before the command, in the blocks concerned. */
  known: Set<Element>;
  /** Per property, the values that those blocks, and the root, gave their text. */
  values: Map<string, Set<string>>;
}

export function noteStyles(root: HTMLElement, blocks: Iterable<Element>): StyleNote {
  const note: StyleNote = { known: new Set(), values: new Map(BLOCK_TEXT_PROPS.map((p) => [p, new Set<string>()])) };
  for (const b of [root, ...blocks]) {
    const style = getComputedStyle(b);
    for (const p of BLOCK_TEXT_PROPS) note.values.get(p)?.add(style.getPropertyValue(p));
    if (b !== root) for (const el of b.querySelectorAll('[style]')) note.known.add(el);
  }
  return note;
}

/** Takes away, inside the block, the declarations that new elements copied from the noted looks. */
export function dropCopiedStyles(block: Element, note: StyleNote): void {
  const emptied: HTMLElement[] = [];
  for (const el of block.querySelectorAll<HTMLElement>('[style]')) {
    if (note.known.has(el) || el.matches(NOT_INLINE)) continue;
    const computed = getComputedStyle(el);
    for (const p of BLOCK_TEXT_PROPS) {
      if (el.style.getPropertyValue(p) && note.values.get(p)?.has(computed.getPropertyValue(p))) el.style.removeProperty(p);
    }
    if (el.getAttribute('style')?.trim()) continue;
    el.removeAttribute('style');
    if (el.tagName === 'SPAN' && !el.attributes.length) emptied.push(el);
  }
  holdingSelection(() => emptied.forEach(unwrap));
}

/** The text block next to a block in document order. */
function adjacentBlock(root: HTMLElement, block: HTMLElement, forward: boolean): HTMLElement | null {
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT, {
    acceptNode: (n) => ((n as Element).matches(TEXT_BLOCK_SELECTOR) ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP),
  });
  walker.currentNode = block;
  return (forward ? walker.nextNode() : walker.previousNode()) as HTMLElement | null;
}

/** Notes the blocks that a deletion or a replaced selection may join; none when it joins nothing. */
export function noteJoin(sel: Selected, range: Range, inputType: string): StyleNote | null {
  if (range.collapsed && !inputType.startsWith('delete')) return null;
  const first = sel.blockOf(range.startContainer);
  const last = sel.blockOf(range.endContainer);
  if (!first || !last) return null;
  const blocks = new Set([first, last]);
  if (range.collapsed) {
    const next = adjacentBlock(sel.root, first, !/Backward/.test(inputType));
    if (next) blocks.add(next);
  } else if (first === last) {
    return null;
  }
  return noteStyles(sel.root, blocks);
}

/** Takes back what the engine copied into the block at the caret. */
export function finishNote(sel: Selected, note: StyleNote): void {
  const r = sel.range();
  const block = r && sel.blockOf(r.startContainer);
  if (block) dropCopiedStyles(block, note);
}
