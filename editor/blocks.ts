// Paragraph-level formatting: block kinds, alignment, line height, spacing,
// indentation, and bulleted and numbered lists.
import type { Editing } from './context';
import { exec, holdingSelection } from './commands';
import { CELL_TAGS, LIST_SELECTOR, isList } from '../model/content';
import { appendAll } from '../model/dom';

export type BlockKey = 'p' | 'title' | 'subtitle' | 'h1' | 'h2' | 'h3' | 'h4' | 'blockquote' | 'pre';
export type Align = 'left' | 'center' | 'right' | 'justify';

export const INDENT_STEP = 48;
export const INDENT_MAX = 480;

const hasContent = (el: Element) => (el.textContent ?? '') !== '' || el.querySelector('img') !== null;

/** Removes an empty style attribute. */
function dropEmptyStyle(el: Element): void {
  if (el.getAttribute('style')?.trim() === '') el.removeAttribute('style');
}

/** The rendered text of a block as plain text, with line breaks as newlines. */
function plainText(el: HTMLElement): string {
  let out = '';
  const walk = (n: Node) => {
    for (let c = n.firstChild; c; c = c.nextSibling) {
      if (c.nodeType === Node.TEXT_NODE) out += (c as Text).data;
      else if (c.nodeName === 'BR') out += '\n';
      else if (c.nodeType === Node.ELEMENT_NODE) walk(c);
    }
  };
  walk(el);
  // A BR that ends a block only holds its last line open; it breaks no line.
  let last: Node | null = el.lastChild;
  while (last?.lastChild) last = last.lastChild;
  return last?.nodeName === 'BR' ? out.slice(0, -1) : out;
}

/** Gives the element the key's tag and class; returns the resulting element. */
export function retag(el: HTMLElement, key: BlockKey): HTMLElement {
  const tag = key === 'title' || key === 'subtitle' ? 'P' : key.toUpperCase();
  let out = el;
  if (el.tagName !== tag) {
    out = document.createElement(tag);
    const style = el.getAttribute('style');
    if (style !== null) out.setAttribute('style', style);
    appendAll(out, Array.from(el.childNodes));
    el.replaceWith(out);
  }
  out.removeAttribute('class');
  if (key === 'title' || key === 'subtitle') out.className = key;
  if (key === 'pre') {
    const text = plainText(out);
    out.textContent = text;
    if (!text) out.innerHTML = '<br>';
  }
  return out;
}

/** Takes an item out of its list, splitting the list around the replacement. */
export function splitListAt(item: HTMLElement, replacement: HTMLElement): void {
  const list = item.parentElement as HTMLElement;
  const rest = list.cloneNode(false) as HTMLElement;
  while (item.nextSibling) rest.append(item.nextSibling);
  const nested = Array.from(item.children).filter(isList);
  item.remove();
  list.after(replacement);
  replacement.after(...nested);
  const last = nested[nested.length - 1] ?? replacement;
  if (rest.firstElementChild) {
    last.after(rest);
    if (rest.tagName === 'OL') {
      const start = (Number(list.getAttribute('start') ?? 1) || 1) + list.querySelectorAll(':scope > li').length;
      // A list that starts at one says nothing about it.
      if (start === 1) rest.removeAttribute('start');
      else rest.setAttribute('start', String(start));
    }
  }
  if (!list.firstElementChild) list.remove();
}

/** A paragraph holding the item's own content and alignment, without its nested lists. */
function paragraphOf(item: HTMLElement): HTMLParagraphElement {
  const p = document.createElement('p');
  const style = item.getAttribute('style');
  if (style) p.setAttribute('style', style);
  for (const c of Array.from(item.childNodes)) {
    if (c.nodeName !== 'UL' && c.nodeName !== 'OL') p.append(c);
  }
  if (!hasContent(p) && !p.querySelector('br')) p.innerHTML = '<br>';
  return p;
}

export function setBlock(ed: Editing, key: BlockKey): void {
  const saved = ed.saveSel();
  ed.edit(() => {
    for (const block of ed.selectedBlocks()) {
      if (CELL_TAGS.has(block.tagName)) continue;
      if (block.tagName === 'LI') {
        const list = block.parentElement;
        if (key === 'p' || !list || list.parentElement !== ed.root) continue;
        const p = paragraphOf(block);
        splitListAt(block, p);
        retag(p, key);
      } else if (block.parentElement === ed.root) {
        retag(block, key);
      }
    }
  });
  ed.restoreSel(saved);
}

/** Sets or removes one style property on every text block of the selection. */
function styleBlocks(ed: Editing, property: string, value: string | null): void {
  ed.edit(() => {
    for (const block of ed.selectedBlocks()) {
      if (value === null) block.style.removeProperty(property);
      else block.style.setProperty(property, value);
      dropEmptyStyle(block);
    }
  });
}

export function setAlign(ed: Editing, align: Align): void {
  styleBlocks(ed, 'text-align', align === 'left' ? null : align);
}

export function setLineHeight(ed: Editing, value: number | null): void {
  styleBlocks(ed, 'line-height', value === null ? null : String(value));
}

export function setSpacing(ed: Editing, before: number | null, after: number | null): void {
  ed.edit(() => {
    for (const block of ed.selectedBlocks()) {
      if (before !== null) block.style.marginTop = `${before}px`;
      if (after !== null) block.style.marginBottom = `${after}px`;
    }
  });
}

/** The list item holding the start of the selection, when it lies inside the root. */
function itemAtStart(ed: Editing): HTMLElement | null {
  const r = ed.ensureSelection();
  const c = r.startContainer;
  const el = c.nodeType === Node.ELEMENT_NODE ? (c as Element) : c.parentElement;
  const li = el?.closest('li') ?? null;
  return li && ed.root.contains(li) ? (li as HTMLElement) : null;
}

const marginLeft = (el: HTMLElement) => parseFloat(el.style.marginLeft) || 0;

export function indent(ed: Editing): void {
  const item = itemAtStart(ed);
  if (item) {
    ed.edit(() => holdingSelection(() => sinkItems(ed, item)));
    return;
  }
  ed.edit(() => {
    for (const block of ed.selectedBlocks()) {
      if (CELL_TAGS.has(block.tagName)) continue;
      block.style.marginLeft = `${Math.min(marginLeft(block) + INDENT_STEP, INDENT_MAX)}px`;
    }
  });
}

export function outdent(ed: Editing): void {
  const item = itemAtStart(ed);
  const list = item?.parentElement;
  if (item && list?.parentElement === ed.root) {
    ed.edit(() => holdingSelection(() => splitListAt(item, paragraphOf(item))));
    return;
  }
  if (item && list?.parentElement?.tagName === 'LI') {
    ed.edit(() => holdingSelection(() => liftItem(item)));
    return;
  }
  // A list in a table cell: the engine turns the item into lines of the cell.
  if (item) {
    exec(ed, 'outdent');
    return;
  }
  ed.edit(() => {
    for (const block of ed.selectedBlocks()) {
      const m = marginLeft(block);
      if (m <= INDENT_STEP) block.style.removeProperty('margin-left');
      else block.style.marginLeft = `${m - INDENT_STEP}px`;
      dropEmptyStyle(block);
    }
  });
}

/**
 * Nests the selected items of the start item's list one level deeper, each into the
 * item before it. A list's first item has none and stays, so a nested list always
 * sits in the item before it. (The engine's indent command would put it in an empty
 * item of its own.)
 */
function sinkItems(ed: Editing, start: HTMLElement): void {
  const list = start.parentElement as HTMLElement;
  const items = ed.selectedBlocks().filter((b) => b.parentElement === list);
  for (const item of items.length ? items : [start]) {
    const prev = item.previousElementSibling;
    if (prev?.tagName !== 'LI') continue;
    let inner = prev.lastElementChild;
    if (inner?.tagName !== list.tagName) {
      inner = document.createElement(list.tagName);
      prev.append(inner);
    }
    inner.append(item);
  }
}

/**
 * Moves a nested item one level up, right after the item that held its list; the
 * items after it go along as its own nested list, so the order of the text stays.
 * (The engine's outdent command puts the item inside the outer item instead.)
 */
function liftItem(item: HTMLElement): void {
  const list = item.parentElement as HTMLElement;
  const outer = list.parentElement as HTMLElement;
  if (item.nextElementSibling) {
    const rest = list.cloneNode(false) as HTMLElement;
    while (item.nextSibling) rest.append(item.nextSibling);
    item.append(rest);
  }
  outer.after(item);
  if (!list.firstElementChild) list.remove();
}

export type ListKind = 'ul' | 'ol';

/** An item holding a block's content and alignment. */
function itemOf(block: HTMLElement): HTMLLIElement {
  const li = document.createElement('li');
  const style = block.getAttribute('style');
  if (style) li.setAttribute('style', style);
  appendAll(li, Array.from(block.childNodes));
  if (!hasContent(li) && !li.querySelector('br')) li.innerHTML = '<br>';
  return li;
}

/** Splits the text at every newline and puts a BR there; splitting keeps the selection in the text. */
function newlinesToBreaks(el: HTMLElement): void {
  const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
  const texts: Text[] = [];
  for (let n = walker.nextNode(); n; n = walker.nextNode()) texts.push(n as Text);
  for (let t of texts) {
    for (let i = t.data.indexOf('\n'); i >= 0; i = t.data.indexOf('\n')) {
      t = t.splitText(i);
      t.deleteData(0, 1);
      t.before(document.createElement('br'));
    }
  }
}

/** Turns a top-level block into a new list of one item, in its place. */
export function listFrom(block: HTMLElement, kind: ListKind): HTMLElement {
  const list = document.createElement(kind);
  block.replaceWith(list);
  list.append(itemOf(block));
  return list;
}

/** Gives a list the other kind; a start number and a marker style belong to the old kind and go. */
function retagList(list: HTMLElement, kind: ListKind): void {
  const other = document.createElement(kind);
  for (const a of Array.from(list.attributes)) if (a.name !== 'start') other.setAttribute(a.name, a.value);
  other.style.removeProperty('list-style-type');
  dropEmptyStyle(other);
  appendAll(other, Array.from(list.childNodes));
  list.replaceWith(other);
}

/** A cell's lines as the items of a list in the cell. */
function listInCell(cell: HTMLElement, kind: ListKind): void {
  const list = document.createElement(kind);
  let li = document.createElement('li');
  const finish = () => {
    if (!hasContent(li)) li.replaceChildren(document.createElement('br'));
    list.append(li);
    li = document.createElement('li');
  };
  const nodes = Array.from(cell.childNodes);
  // A closing BR only holds the last line open.
  if (nodes.length > 1 && nodes[nodes.length - 1].nodeName === 'BR') nodes.pop()?.remove();
  for (const n of nodes) {
    if (n.nodeName === 'BR') {
      n.remove();
      finish();
    } else li.append(n);
  }
  finish();
  cell.append(list);
}

/**
 * Makes the selected blocks into a list of the kind: paragraphs, headings, quotes and
 * code blocks become items (those next to each other, and a list of the kind right
 * before or after them, join into one list), lists of the other kind that hold a
 * selected item change kind as a whole, and a cell's lines become a list in the cell.
 * Gives the items made from code blocks, whose newlines still need to become breaks.
 */
function makeList(ed: Editing, kind: ListKind): HTMLElement[] {
  const tag = kind.toUpperCase();
  const code: HTMLElement[] = [];
  let run: HTMLElement | null = null;
  for (const block of ed.selectedBlocks()) {
    if (!block.isConnected) continue;
    if (block.tagName === 'LI') {
      const list = block.parentElement as HTMLElement;
      if (list.tagName !== tag) retagList(list, kind);
    } else if (CELL_TAGS.has(block.tagName)) {
      if (!block.querySelector(LIST_SELECTOR)) listInCell(block, kind);
    } else if (block.parentElement === ed.root) {
      const before: Element | null = block.previousElementSibling;
      if (run && before === run) {
        run.append(itemOf(block));
        block.remove();
      } else if (before?.tagName === tag) {
        before.append(itemOf(block));
        block.remove();
        run = before as HTMLElement;
      } else {
        run = listFrom(block, kind);
      }
      if (block.tagName === 'PRE') code.push(run.lastElementChild as HTMLElement);
      continue;
    }
    run = null;
  }
  const after = run?.nextElementSibling;
  if (run && after?.tagName === tag) {
    appendAll(run, Array.from(after.childNodes));
    after.remove();
  }
  return code;
}

/** Turns the selected items back into paragraphs, nested ones included. */
function removeList(ed: Editing): void {
  for (const item of ed.selectedBlocks().filter((b) => b.tagName === 'LI')) {
    while (item.parentElement?.parentElement?.tagName === 'LI') liftItem(item);
    splitListAt(item, paragraphOf(item));
  }
}

/**
 * Creates, converts, restyles or removes a list. `marker` absent: the buttons; "" the default marker.
 * The lists are built here rather than by the engine's list commands, which wrap the
 * moved text in copies of its block style and differ from one engine to the next.
 */
export function toggleList(ed: Editing, kind: ListKind, marker?: string): void {
  const current = ed.state().list;
  if (current === kind && marker === undefined) {
    ed.edit(() => holdingSelection(() => removeList(ed)));
    return;
  }
  ed.edit(() => {
    ed.ensureSelection();
    if (current !== kind) {
      let code: HTMLElement[] = [];
      holdingSelection(() => { code = makeList(ed, kind); });
      // Split after the move: the selection follows a split text, not a moved one.
      for (const item of code) newlinesToBreaks(item);
    }
    if (marker === undefined) return;
    const r = ed.ensureSelection();
    const c = r.startContainer;
    const el = c.nodeType === Node.ELEMENT_NODE ? (c as Element) : c.parentElement;
    const list = el?.closest(LIST_SELECTOR) as HTMLElement | null;
    if (!list || !ed.root.contains(list)) return;
    if (marker) list.style.listStyleType = marker;
    else list.style.removeProperty('list-style-type');
    dropEmptyStyle(list);
  });
}
