// Normalisation of the editable root after every change: the editing engine,
// pastes and the editor's own commands can leave shapes the content model does
// not allow (text in the root, DIVs, lists in lists, blocks in paragraphs or in
// list items); this puts them right in place and keeps the caret where it was.
import {
  BLOCK_TAGS, LIST_SELECTOR, PARAGRAPH_HOLDER_SELECTOR, PARAGRAPH_HOLDER_TAGS, TEXT_HOLDER_SELECTOR, TEXT_HOLDER_TAGS, isList, isStructural,
  selectorOf,
} from '../model/content';
import { isWhiteText, tagOf, wrapIn } from '../model/dom';
import { topOf } from './core';
import type { Changes } from './changes';

// Only those whose top-level block is a holder move; `liftOut` checks that.
const LIFTED_FROM_TEXT_BLOCKS = `:is(${TEXT_HOLDER_SELECTOR}) :is(${selectorOf(BLOCK_TAGS)})`;
const HELD_IN_ITEMS = `:is(${PARAGRAPH_HOLDER_SELECTOR}) :is(${TEXT_HOLDER_SELECTOR})`;

const hasTextOrImage = (el: Element): boolean => !!el.textContent || !!el.querySelector('img');

/**
 * Moves each element to the top level, after its top-level ancestor and after
 * whatever was already lifted from that ancestor, so lifted blocks keep their
 * order. Gives the ancestors lifted from, in order.
 */
function liftOut(
  root: HTMLElement, els: Iterable<Element>, applies: (top: Element, el: Element) => boolean, lifted: (el: Element) => void,
): Element[] {
  const last = new Map<Element, Element>();
  for (const el of els) {
    const top = topOf(root, el);
    if (!top || top === el || !applies(top, el)) continue;
    lifted(el);
    (last.get(top) ?? top).after(el);
    last.set(top, el);
  }
  return [...last.keys()];
}

/** Dissolves a paragraph-like block into its item or cell, keeping its lines apart. */
function dissolve(block: Element): void {
  const frag = block.ownerDocument.createDocumentFragment();
  const prev = block.previousSibling;
  if (prev && tagOf(prev) !== 'BR' && !isList(prev) && (prev.nodeType === Node.ELEMENT_NODE || (prev.nodeType === Node.TEXT_NODE && (prev as Text).data))) {
    frag.appendChild(block.ownerDocument.createElement('br'));
  }
  while (block.firstChild) frag.appendChild(block.firstChild);
  // A closing line break still separates the block's text from whatever follows, except a list.
  const next = block.nextSibling;
  const separates = next !== null && !isList(next);
  if (tagOf(frag.lastChild) === 'BR' && !separates && frag.childNodes.length > 1) frag.lastChild!.remove();
  block.replaceWith(frag);
}

/**
 * The parts of the root that may need repair. Blocks untouched since the last run
 * are already normal, so after an edit only the children it touched or added are
 * searched: a keystroke in a long document costs the same as in a short one.
 * Without a record of the changes, all of the root is.
 */
function finder(root: HTMLElement, changes: Changes | undefined): { tops: () => ChildNode[]; find: (selector: string) => Element[] } {
  // Asked afresh for every step, so that blocks an earlier step made or moved are searched too.
  const tops = (): ChildNode[] => {
    changes?.sync();
    return !changes || changes.whole ? [...root.childNodes] : [...changes.changed].filter((n): n is ChildNode => n.parentNode === root);
  };
  const find = (selector: string): Element[] => {
    if (!changes || changes.whole) return [...root.querySelectorAll(selector)];
    const scopes = tops().filter((n): n is Element => n.nodeType === Node.ELEMENT_NODE);
    return scopes.flatMap((scope) => [...(scope.matches(selector) ? [scope] : []), ...scope.querySelectorAll(selector)]);
  };
  return { tops, find };
}

export interface NormaliseOptions {
  /** False while more of the document is still to come after the root's last child. */
  complete?: boolean;
  /** What changed since the last run; the run catches up with it. */
  changes?: Changes;
}

/** Repairs the editable root in place and marks it when it holds only an empty paragraph. */
export function ensureContent(root: HTMLElement, { complete = true, changes }: NormaliseOptions = {}): void {
  const doc = root.ownerDocument;
  if (!root.firstChild) root.innerHTML = '<p><br></p>';
  const { tops, find } = finder(root, changes);

  // The selection is read only before a first repair: reading it makes the engine
  // bring its layout up to date, which costs milliseconds in a long document, and
  // most runs repair nothing.
  const sel = doc.getSelection();
  let saved: readonly [Node | null, number, Node | null, number] | null | undefined;
  const repairing = () => {
    if (saved === undefined) saved = sel && sel.rangeCount ? [sel.anchorNode, sel.anchorOffset, sel.focusNode, sel.focusOffset] : null;
  };

  for (const node of tops()) {
    if (node.nodeType === Node.TEXT_NODE && isWhiteText(node)) {
      if (node.parentNode === root && root.childNodes.length > 1) node.remove();
    } else if (tagOf(node) === 'DIV') {
      repairing();
      const p = doc.createElement('p');
      while (node.firstChild) p.appendChild(node.firstChild);
      node.replaceWith(p);
    } else if (node.nodeType === Node.TEXT_NODE || (node.nodeType === Node.ELEMENT_NODE && !isStructural(node) && tagOf(node) !== 'HR')) {
      repairing();
      wrapIn(node, 'p');
    }
  }

  for (const list of find(`:is(${LIST_SELECTOR}) > :is(${LIST_SELECTOR})`)) {
    repairing();
    const prev = list.previousElementSibling;
    if (prev?.tagName === 'LI') prev.appendChild(list);
    else wrapIn(list, 'li');
  }

  for (const list of find(LIST_SELECTOR)) {
    let wrapper: Element | null = null;
    for (const child of [...list.childNodes]) {
      if (tagOf(child) === 'LI' || isList(child)) {
        wrapper = null;
      } else if (!wrapper && isWhiteText(child)) {
        child.remove();
      } else {
        repairing();
        if (!wrapper) {
          wrapper = doc.createElement('li');
          list.insertBefore(wrapper, child);
        }
        wrapper.appendChild(child);
      }
    }
    if (!list.firstChild) list.remove();
  }

  // Blocks inside paragraphs, headings, quotes and code blocks move out after
  // them. A holder is judged empty only once everything has left it, so a second
  // block inside it is not lost with it.
  const holders = liftOut(root, find(LIFTED_FROM_TEXT_BLOCKS), (top) => TEXT_HOLDER_TAGS.has(top.tagName), repairing);
  for (const holder of holders) if (holder.isConnected && !hasTextOrImage(holder)) holder.remove();

  // Tables and rules cannot stand in list items; an item they leave empty keeps a line.
  const items: Element[] = [];
  liftOut(root, find(`:is(${LIST_SELECTOR}) :is(table, hr)`), (_top, el) => !!el.parentElement?.closest(LIST_SELECTOR), (el) => {
    repairing();
    const item = el.parentElement!.closest('li');
    if (item) items.push(item);
  });
  for (const item of items) {
    if (!hasTextOrImage(item) && !item.querySelector(LIST_SELECTOR)) item.replaceChildren(doc.createElement('br'));
  }

  for (const block of find(HELD_IN_ITEMS)) {
    const parent = block.parentElement;
    if (parent && PARAGRAPH_HOLDER_TAGS.has(parent.tagName)) {
      repairing();
      dissolve(block);
    }
  }

  // Not by counting the children: that walks all of them.
  const only = root.firstElementChild === root.lastElementChild ? root.firstElementChild : null;
  root.classList.toggle('is-empty', only !== null && only.tagName === 'P' && !only.className && !hasTextOrImage(only));

  if (saved && saved[0]?.isConnected && saved[2]?.isConnected) {
    try {
      sel!.setBaseAndExtent(saved[0], saved[1], saved[2] as Node, saved[3]);
    } catch {
      // The remembered offsets no longer fit their nodes; the selection stays as the repair left it.
    }
  }

  if (complete && root.lastElementChild && /^(?:TABLE|HR)$/.test(root.lastElementChild.tagName)) root.append(emptyParagraph(doc));
  if (root.firstElementChild?.tagName === 'TABLE') root.prepend(emptyParagraph(doc));
  changes?.reset();
}

function emptyParagraph(doc: Document): HTMLParagraphElement {
  const p = doc.createElement('p');
  p.appendChild(doc.createElement('br'));
  return p;
}
