// Lists as numbered paragraphs, one per item, nested lists one level deeper.
import { LIST_TAGS } from '../model/content';
import { MAX_LEVEL, listNumbering, nestingInside, shownMarker, type ListNesting } from './docx-numbering';
import { pPrXml } from './docx-paragraph';
import { inlineXml, runPropsOf } from './docx-runs';
import type { WriterState } from './docx-state';

/** Paragraphs written so far, and whether a page break waits to go before the next one. */
export interface Flow {
  xml: string[];
  breakBefore: boolean;
}

/** Appends the paragraphs of a list written at `depth` inside the lists of `outer`. */
export function writeList(list: Element, depth: number, outer: ListNesting, flow: Flow, state: WriterState): void {
  const level = Math.min(MAX_LEVEL, depth);
  const numId = listNumbering(list, shownMarker(list, outer), level, state);
  const inner = nestingInside(list, outer);
  for (const child of list.children) {
    if (LIST_TAGS.has(child.tagName)) {
      writeList(child, depth + 1, inner, flow, state);
    } else if (child.tagName === 'LI') {
      const pPr = pPrXml(child, { style: 'ListParagraph', breakBefore: flow.breakBefore, num: { id: numId, level } });
      flow.xml.push(`<w:p>${pPr}${inlineXml(child, runPropsOf(child, {}), state)}</w:p>`);
      flow.breakBefore = false;
      for (const sub of child.children) if (LIST_TAGS.has(sub.tagName)) writeList(sub, depth + 1, inner, flow, state);
    }
  }
}
