// Paragraph-level formatting: block kinds, alignment, line height, spacing,
// indentation, and bulleted and numbered lists.
import type { Editor } from './editor';
import { exec, execNow, holdingSelection, runCommand } from './commands';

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
  return out;
}

/** Gives the element the key's tag and class; returns the resulting element. */
export function retag(el: HTMLElement, key: BlockKey): HTMLElement {
  const tag = key === 'title' || key === 'subtitle' ? 'P' : key.toUpperCase();
  let out = el;
  if (el.tagName !== tag) {
    out = document.createElement(tag);
    const style = el.getAttribute('style');
    if (style !== null) out.setAttribute('style', style);
    out.append(...Array.from(el.childNodes));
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
  const nested = Array.from(item.children).filter((c) => c.tagName === 'UL' || c.tagName === 'OL');
  item.remove();
  list.after(replacement);
  replacement.after(...nested);
  const last = nested[nested.length - 1] ?? replacement;
  if (rest.firstElementChild) {
    last.after(rest);
    if (rest.tagName === 'OL') {
      const start = Number(list.getAttribute('start') ?? 1) || 1;
      rest.setAttribute('start', String(start + list.querySelectorAll(':scope > li').length));
    }
  }
  if (!list.firstElementChild) list.remove();
}

/** A paragraph holding the item's own content, without its nested lists. */
function paragraphOf(item: HTMLElement): HTMLParagraphElement {
  const p = document.createElement('p');
  for (const c of Array.from(item.childNodes)) {
    if (c.nodeName !== 'UL' && c.nodeName !== 'OL') p.append(c);
  }
  if (!hasContent(p) && !p.querySelector('br')) p.innerHTML = '<br>';
  return p;
}

export function setBlock(ed: Editor, key: BlockKey): void {
  const saved = ed.saveSel();
  ed.edit(() => {
    for (const block of ed.selectedBlocks()) {
      if (block.tagName === 'TD' || block.tagName === 'TH') continue;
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
function styleBlocks(ed: Editor, property: string, value: string | null): void {
  ed.edit(() => {
    for (const block of ed.selectedBlocks()) {
      if (value === null) block.style.removeProperty(property);
      else block.style.setProperty(property, value);
      dropEmptyStyle(block);
    }
  });
}

export function setAlign(ed: Editor, align: Align): void {
  styleBlocks(ed, 'text-align', align === 'left' ? null : align);
}

export function setLineHeight(ed: Editor, value: number | null): void {
  styleBlocks(ed, 'line-height', value === null ? null : String(value));
}

export function setSpacing(ed: Editor, before: number | null, after: number | null): void {
  ed.edit(() => {
    for (const block of ed.selectedBlocks()) {
      if (before !== null) block.style.marginTop = `${before}px`;
      if (after !== null) block.style.marginBottom = `${after}px`;
    }
  });
}

/** The list item holding the start of the selection, when it lies inside the root. */
function itemAtStart(ed: Editor): HTMLElement | null {
  const r = ed.ensureSelection();
  const c = r.startContainer;
  const el = c.nodeType === Node.ELEMENT_NODE ? (c as Element) : c.parentElement;
  const li = el?.closest('li') ?? null;
  return li && ed.root.contains(li) ? (li as HTMLElement) : null;
}

const marginLeft = (el: HTMLElement) => parseFloat(el.style.marginLeft) || 0;

export function indent(ed: Editor): void {
  if (itemAtStart(ed)) {
    ed.edit(() => {
      execNow(ed, 'indent');
      fixBlockquoteIndent(ed);
    });
    return;
  }
  ed.edit(() => {
    for (const block of ed.selectedBlocks()) {
      if (block.tagName === 'TD' || block.tagName === 'TH') continue;
      block.style.marginLeft = `${Math.min(marginLeft(block) + INDENT_STEP, INDENT_MAX)}px`;
    }
  });
}

export function outdent(ed: Editor): void {
  const item = itemAtStart(ed);
  if (item && item.parentElement?.parentElement === ed.root) {
    const saved = ed.saveSel();
    ed.edit(() => {
      const p = paragraphOf(item);
      splitListAt(item, p);
      ed.caretIn(p, false);
    });
    if (saved) ed.restoreSel(saved);
    return;
  }
  if (item?.parentElement?.parentElement?.tagName === 'LI') {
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

/** Unwraps the quotes that the engine's indent command puts around lists it cannot nest. */
export function fixBlockquoteIndent(ed: Editor): void {
  for (const q of Array.from(ed.root.querySelectorAll<HTMLElement>('blockquote'))) {
    if ((q.getAttribute('style') ?? '').includes('margin') && q.querySelector('ul, ol')) {
      q.replaceWith(...Array.from(q.childNodes));
    }
  }
}

/** Tidies what the engine's list commands leave behind. */
export function cleanListSpans(ed: Editor): void {
  for (const b of Array.from(ed.root.querySelectorAll<HTMLElement>('li > h1, li > h2, li > h3, li > h4, li > p, li > blockquote'))) {
    b.replaceWith(...Array.from(b.childNodes));
  }
  for (const list of Array.from(ed.root.querySelectorAll<HTMLElement>('p > ul, p > ol, h1 > ul, h1 > ol, h2 > ul, h2 > ol, h3 > ul, h3 > ol'))) {
    const parent = list.parentElement as HTMLElement;
    if (parent.childNodes.length === 1) parent.replaceWith(list);
  }
}

/** Creates, converts, restyles or removes a list. `marker` absent: the buttons; "" the default marker. */
export function toggleList(ed: Editor, kind: 'ul' | 'ol', marker?: string): void {
  const current = ed.state().list;
  const command = kind === 'ul' ? 'insertUnorderedList' : 'insertOrderedList';
  if (current === kind && marker === undefined) {
    ed.edit(() => {
      execNow(ed, command);
      cleanListSpans(ed);
    });
    return;
  }
  ed.edit(() => {
    const r = ed.ensureSelection();
    if (current !== kind) runCommand(command);
    cleanListSpans(ed);
    if (marker === undefined) return;
    const c = (ed.range() ?? r).startContainer;
    const el = c.nodeType === Node.ELEMENT_NODE ? (c as Element) : c.parentElement;
    const list = el?.closest('ul, ol') as HTMLElement | null;
    if (!list || !ed.root.contains(list)) return;
    if (marker) list.style.listStyleType = marker;
    else list.style.removeProperty('list-style-type');
    dropEmptyStyle(list);
  });
}
