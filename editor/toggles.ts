// Bold, italic, underline and strike-through over a selection, done on the tree. The
// engine's own commands spend seconds per hundred paragraphs, so that selecting a whole
// document and pressing Ctrl+B froze the page for minutes; this is one pass over the
// selected text. Every selected piece of text is turned on unless all of it already
// is, in which case all of it is turned off.
import { TEXT_BLOCK_SELECTOR } from '../model/content';
import { appendAll, unwrap } from '../model/dom';

export type Toggle = 'bold' | 'italic' | 'underline' | 'strikeThrough';

interface Kind {
  /** The element that turns it on. */
  tag: string;
  /** The elements that carry it. */
  tags: ReadonlySet<string>;
  /** The style property that carries it. */
  prop: string;
  /** Whether a value of the property means on. */
  on: (value: string) => boolean;
  /** The value that turns it off inside text that has it from its block; decorations have none. */
  reset: string | null;
}

const KINDS: Record<Toggle, Kind> = {
  bold: {
    tag: 'B', tags: new Set(['B', 'STRONG']), prop: 'font-weight', reset: 'normal',
    on: (v) => v === 'bold' || v === 'bolder' || Number(v) >= 600,
  },
  italic: {
    tag: 'I', tags: new Set(['I', 'EM']), prop: 'font-style', reset: 'normal',
    on: (v) => v === 'italic' || v.startsWith('oblique'),
  },
  underline: { tag: 'U', tags: new Set(['U']), prop: 'text-decoration-line', reset: null, on: (v) => v.includes('underline') },
  strikeThrough: { tag: 'S', tags: new Set(['S', 'STRIKE', 'DEL']), prop: 'text-decoration-line', reset: null, on: (v) => v.includes('line-through') },
};

export const TOGGLES: ReadonlySet<string> = new Set(Object.keys(KINDS));

const carries = (el: HTMLElement, kind: Kind) => kind.tags.has(el.tagName) || kind.on(el.style.getPropertyValue(kind.prop));

/** Whether the text has it: from the nearest element that says so, else from its block. */
function isOn(text: Text, block: Element, kind: Kind, blockOn: boolean): boolean {
  for (let el = text.parentElement; el && el !== block; el = el.parentElement) {
    if (carries(el, kind)) return true;
    // A bold or italic that an element declares off ends the search; a decoration cannot be taken off below.
    if (kind.reset && el.style.getPropertyValue(kind.prop)) return false;
  }
  return blockOn;
}

/** The selected text, each piece split out of its text node. */
function selectedTexts(root: HTMLElement, range: Range): Text[] {
  const pieces: [Text, number, number][] = [];
  const within = range.commonAncestorContainer;
  if (within.nodeType === Node.TEXT_NODE) pieces.push([within as Text, range.startOffset, range.endOffset]);
  else {
    const walker = document.createTreeWalker(within, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode() as Text | null; n; n = walker.nextNode() as Text | null) {
      if (!range.intersectsNode(n)) continue;
      pieces.push([n, n === range.startContainer ? range.startOffset : 0, n === range.endContainer ? range.endOffset : n.length]);
    }
  }
  const texts: Text[] = [];
  for (const [node, from, to] of pieces) {
    if (from >= to || !root.contains(node)) continue;
    if (to < node.length) node.splitText(to);
    texts.push(from > 0 ? node.splitText(from) : node);
  }
  return texts;
}

/** Splits `outer` so that it and every element between it and the text hold nothing else. */
function isolate(text: Text, outer: HTMLElement): void {
  const side = (before: boolean) => {
    const r = document.createRange();
    if (before) {
      r.setStart(outer, 0);
      r.setEndBefore(text);
    } else {
      r.setStartAfter(text);
      r.setEnd(outer, outer.childNodes.length);
    }
    const part = r.extractContents();
    // Elements cut through at the text's edge leave empty copies behind.
    const hollow = (el: Element) => !el.textContent && !el.matches('img, br') && !el.querySelector('img, br');
    for (const el of Array.from(part.querySelectorAll('*')).reverse()) if (hollow(el)) el.remove();
    if (!part.firstChild) return;
    const copy = outer.cloneNode(false) as HTMLElement;
    copy.append(part);
    if (before) outer.before(copy);
    else outer.after(copy);
  };
  side(true);
  side(false);
}

/** A bare element of the kind's own tag, which the text next to it may join. */
const joinable = (n: Node | null, kind: Kind): n is Element => n?.nodeName === kind.tag && !(n as Element).attributes.length;

function turnOn(text: Text, kind: Kind): void {
  const prev = text.previousSibling;
  let el: Element;
  if (joinable(prev, kind)) el = prev;
  else {
    el = document.createElement(kind.tag);
    text.before(el);
  }
  el.append(text);
  const next = el.nextSibling;
  if (joinable(next, kind)) {
    appendAll(el, Array.from(next.childNodes));
    next.remove();
  }
}

function turnOff(text: Text, block: Element, kind: Kind, blockOn: boolean): void {
  const carriers: HTMLElement[] = [];
  for (let el = text.parentElement; el && el !== block; el = el.parentElement) if (carries(el, kind)) carriers.push(el);
  if (carriers.length) isolate(text, carriers[carriers.length - 1]);
  for (const el of carriers) {
    if (kind.tags.has(el.tagName)) {
      unwrap(el);
      continue;
    }
    el.style.removeProperty(kind.prop);
    if (!el.getAttribute('style')?.trim()) el.removeAttribute('style');
    if (el.tagName === 'SPAN' && !el.attributes.length) unwrap(el);
  }
  if (kind.reset && isOn(text, block, kind, blockOn)) {
    const span = document.createElement('span');
    span.style.setProperty(kind.prop, kind.reset);
    text.before(span);
    span.append(text);
  }
}

/** Toggles the formatting over a non-collapsed range and selects the same text again. */
export function toggleOnTree(root: HTMLElement, range: Range, name: Toggle): void {
  const kind = KINDS[name];
  const texts = selectedTexts(root, range);
  if (!texts.length) return;
  // Everything is read before anything changes, so the styles are resolved once.
  const blockOn = new Map<Element, boolean>();
  const blocks = texts.map((t) => {
    const block = t.parentElement?.closest(TEXT_BLOCK_SELECTOR) ?? root;
    if (!blockOn.has(block)) blockOn.set(block, block !== root && kind.on(getComputedStyle(block).getPropertyValue(kind.prop)));
    return block;
  });
  const on = texts.map((t, i) => isOn(t, blocks[i], kind, blockOn.get(blocks[i]) as boolean));
  const off = on.every(Boolean);
  texts.forEach((t, i) => {
    if (off) turnOff(t, blocks[i], kind, blockOn.get(blocks[i]) as boolean);
    else if (!on[i]) turnOn(t, kind);
  });
  const last = texts[texts.length - 1];
  document.getSelection()?.setBaseAndExtent(texts[0], 0, last, last.length);
}
