// Document statistics: words, characters and paragraphs.
import { TEXT_BLOCK_SELECTOR } from '../model/content';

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
