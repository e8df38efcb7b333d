// What puts new material into the document at the selection: HTML (pasted, dropped
// or built by a command), plain text, whole blocks, pictures, page breaks, rules and
// links.
import { LIST_TAGS, PARAGRAPH_HOLDER_SELECTOR, safeHref, TEXT_HOLDER_TAGS } from '../model/content';
import { childIndex, isOnlyBreak, unwrap } from '../model/dom';
import type { PageSetup } from '../model/page';
import { PICTURE_MAX_BYTES } from '../model/pictures';
import { sanitizeHtml } from '../model/sanitize';
import { holdingSelection } from './commands';
import { runCommand } from './native';
import type { Editing, Selected } from './context';
import { finishNote, noteJoin, noteStyles } from './engine-styles';
import { geometry } from './geometry';

export interface Inserting extends Editing {
  /** The page setup, which bounds the size of a picture. */
  readonly page: PageSetup;
  caretIntoView(): void;
}

/** Room a picture leaves below it on a page, so that its line never overflows the content area. */
const PICTURE_LINE_ROOM = 4;
const DEFAULT_PICTURE_HEIGHT = 200;

const hasContent = (el: Element) => (el.textContent ?? '') !== '' || el.querySelector('img') !== null;

const escapeText = (s: string) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeAttr = (s: string) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');

/** The element the caret is in: the range's start container, or its parent when that is text. */
export function caretElement(range: Range): Element | null {
  const c = range.startContainer;
  return c.nodeType === Node.ELEMENT_NODE ? (c as Element) : c.parentElement;
}

/** Whether only markup lies between the range's end and the end of the block. */
export function atEndOf(block: Element, range: Range): boolean {
  const r = document.createRange();
  r.setStart(range.endContainer, range.endOffset);
  r.setEnd(block, block.childNodes.length);
  if (r.toString() !== '') return false;
  return r.cloneContents().querySelector('img') === null;
}

/** Deletes a selection the engine's way, joining the blocks it spans without copies of their styles. */
export function deleteSelection(ed: Editing): void {
  const range = ed.ensureSelection();
  if (range.collapsed) return;
  const note = noteJoin(ed, range, 'deleteContent');
  runCommand('delete');
  if (note) finishNote(ed, note);
}

// HTML, text and blocks

export function insertHtml(ed: Inserting, html: string, sanitize = true): void {
  const clean = sanitize ? sanitizeHtml(html) : html;
  if (!clean) return;
  ed.edit(() => {
    deleteSelection(ed);
    const range = ed.ensureSelection();
    const box = document.createElement('template');
    box.innerHTML = clean;
    const nodes = box.content;
    const only = nodes.childNodes.length === 1 ? nodes.firstElementChild : null;
    if (only && only.tagName === 'P' && !only.hasAttribute('style') && !only.hasAttribute('class')) {
      insertHtmlHere(ed, only.innerHTML);
      return;
    }
    const el = caretElement(range);
    if (!el?.closest(PARAGRAPH_HOLDER_SELECTOR)) {
      insertBlocks(ed, clean);
      return;
    }
    insertHtmlHere(ed, Array.from(nodes.children).flatMap(linesOf).join('<br>'));
  });
  ed.caretIntoView();
}

/** Inline HTML at the caret through the engine, which merges it into the text there. */
function insertHtmlHere(ed: Editing, html: string): void {
  const r = ed.ensureSelection();
  const block = ed.blockOf(r.startContainer);
  const note = block && noteStyles(ed.root, [block]);
  runCommand('insertHTML', html);
  if (note) finishNote(ed, note);
}

/**
 * A block flattened into lines for a cell or a list item: a table gives a line per
 * row with its cells apart by tabs, a list a line per item, any other block its content.
 */
function linesOf(block: Element): string[] {
  if (block instanceof HTMLTableElement) {
    return Array.from(block.rows, (row) => escapeText(Array.from(row.cells, (c) => (c.textContent ?? '').trim()).join('\t')));
  }
  if (LIST_TAGS.has(block.tagName)) {
    return Array.from(block.querySelectorAll('li'), (li) => {
      const own = li.cloneNode(true) as Element;
      own.querySelectorAll('ul, ol').forEach((l) => l.remove());
      return escapeText(own.textContent ?? '');
    });
  }
  return [block.innerHTML];
}

export function insertText(ed: Editing, text: string): void {
  ed.edit(() => {
    ed.ensureSelection();
    runCommand('insertText', text);
    if (text.includes('\t')) unwrapTabSpans(ed);
  });
}

/** The engine wraps every tab it inserts in a span of its own; the root's white space already keeps tabs. */
function unwrapTabSpans(ed: Editing): void {
  const r = ed.range();
  const block = r && ed.blockOf(r.startContainer);
  if (!block) return;
  const spans = Array.from(block.querySelectorAll<HTMLElement>('span[style*="white-space"]'))
    .filter((s) => s.getAttribute('style')?.replace(/[\s;]/g, '') === 'white-space:pre');
  holdingSelection(() => spans.forEach(unwrap));
}

/** Inserts clean top-level blocks at the caret, splitting the block there. */
export function insertBlocks(ed: Inserting, html: string): void {
  ed.edit(() => {
    const box = document.createElement('template');
    box.innerHTML = html;
    const nodes = Array.from(box.content.childNodes);
    if (!nodes.length) return;
    // The engine's delete joins the blocks a selection spans, and empties a whole-document selection into one paragraph.
    deleteSelection(ed);
    const range = ed.ensureSelection();
    const top = ed.topOf(range.startContainer);
    // A block of running text splits at the caret; a code block takes the new blocks after it.
    if (top && TEXT_HOLDER_TAGS.has(top.tagName) && top.tagName !== 'PRE') {
      const tail = document.createRange();
      tail.setStart(range.startContainer, range.startOffset);
      tail.setEnd(top, top.childNodes.length);
      const copy = top.cloneNode(false) as HTMLElement;
      copy.append(tail.extractContents());
      for (const b of [copy, top]) if (!hasContent(b)) b.innerHTML = '<br>';
      box.content.append(copy);
      top.after(box.content);
      const first = nodes[0];
      if (isOnlyBreak(top) && first.nodeType === Node.ELEMENT_NODE && first.nodeName !== 'HR') top.remove();
      ed.caretIn(copy, true);
      return;
    }
    if (top) top.after(box.content);
    else ed.root.append(box.content);
    const last = nodes[nodes.length - 1];
    let next = last.nextSibling;
    while (next && next.nodeType !== Node.ELEMENT_NODE) next = next.nextSibling;
    if (!next) {
      next = document.createElement('p');
      (next as HTMLElement).innerHTML = '<br>';
      last.parentNode?.insertBefore(next, last.nextSibling);
    }
    ed.caretIn(next, true);
  });
  ed.caretIntoView();
}

export function insertPageBreak(ed: Inserting): void {
  insertBlocks(ed, '<hr class="pb">');
}

export function insertRule(ed: Inserting): void {
  insertBlocks(ed, '<hr>');
}

// Pictures

function readAsDataUrl(file: Blob): Promise<string | null> {
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : null);
    reader.onerror = () => resolve(null);
    reader.readAsDataURL(file);
  });
}

export async function insertImageFiles(ed: Inserting, files: readonly File[]): Promise<void> {
  for (const file of files) {
    if (file.size > PICTURE_MAX_BYTES) continue;
    const url = await readAsDataUrl(file);
    if (url) await insertImage(ed, url);
  }
}

function decode(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => resolve(img);
    img.src = src;
  });
}

export async function insertImage(ed: Inserting, source: string): Promise<void> {
  const img = await decode(source);
  if (!img.naturalWidth) return;
  let src = source;
  if (/^data:image\/(webp|bmp)/i.test(src)) {
    const canvas = document.createElement('canvas');
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    canvas.getContext('2d')?.drawImage(img, 0, 0);
    src = canvas.toDataURL('image/png');
  }
  const g = geometry(ed.page);
  const maxW = g.width - g.ml - g.mr;
  const maxH = g.contentHeight - PICTURE_LINE_ROOM;
  let w = img.naturalWidth;
  let h = img.naturalHeight || DEFAULT_PICTURE_HEIGHT;
  if (w > maxW) {
    h = (h * maxW) / w;
    w = maxW;
  }
  if (h > maxH) {
    w = (w * maxH) / h;
    h = maxH;
  }
  insertHtml(ed, `<img src="${escapeAttr(src)}" width="${Math.round(w)}" height="${Math.round(h)}">`);
}

// Links

export function linkAt(ed: Selected): HTMLAnchorElement | null {
  const r = ed.range();
  const a = r ? caretElement(r)?.closest('a') : null;
  return a && ed.root.contains(a) ? (a as HTMLAnchorElement) : null;
}

/** Makes or changes a link; an address the content may not hold (a script, say) changes nothing. */
export function insertLink(ed: Editing, given: string, text: string): void {
  const address = safeHref(given);
  if (address === null) return;
  ed.edit(() => {
    const range = ed.ensureSelection();
    const link = linkAt(ed);
    if (link) {
      link.setAttribute('href', address);
      if (text && text !== link.textContent) {
        link.textContent = text;
        (document.getSelection() as Selection).collapse(link.parentNode as Node, childIndex(link) + 1);
      }
      return;
    }
    if (!range.collapsed && (!text || text === range.toString())) {
      runCommand('createLink', address);
      return;
    }
    insertHtmlHere(ed, `<a href="${escapeAttr(address)}">${escapeAttr(text || address)}</a>\u00a0`);
  });
}

export function removeLink(ed: Editing): void {
  const link = linkAt(ed);
  if (!link) return;
  ed.edit(() => holdingSelection(() => unwrap(link)));
}
