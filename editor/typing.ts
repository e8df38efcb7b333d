// What puts new material into the document: the keys the editor takes over from the
// engine, autoformat of typed prefixes, paste and drop, pictures, blocks, page
// breaks, rules and links.
import { TEXT_BLOCK_SELECTOR } from '../model/content';
import { sanitizeHtml, textToParagraphs } from '../model/sanitize';
import { geometry } from './geometry';
import { indent, listFrom, outdent, retag, type BlockKey, type ListKind } from './blocks';
import { holdingSelection, runCommand } from './commands';
import { unwrap } from '../model/dom';
import type { Editor } from './editor';
import { moveCell, cellOf } from './tables';
import { indexOf } from './positions';
import { dropCopiedStyles, noteStyles, type StyleNote } from './engine-styles';

export const IMAGE_FILE_MAX = 20_971_520;
const PASTE_IMAGE_TYPES = new Set(['image/png', 'image/jpeg', 'image/gif', 'image/webp', 'image/bmp']);
const PREFIX_MAX = 6;
const NBSP = /\u00a0/g;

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

// Keys

export function onKey(ed: Editor, e: KeyboardEvent): void {
  const handled = handleKey(ed, e);
  // A handled key keeps travelling to the window's shortcut handler.
  if (handled) e.preventDefault();
}

function handleKey(ed: Editor, e: KeyboardEvent): boolean {
  const ctrl = e.ctrlKey || e.metaKey;
  if (e.key === 'Tab' && !ctrl && !e.altKey) {
    const range = ed.ensureSelection();
    const el = caretElement(range);
    const cell = el?.closest('td, th');
    const item = el?.closest('li');
    e.preventDefault();
    if (cell && ed.root.contains(cell)) moveCell(ed, e.shiftKey ? -1 : 1, cell as HTMLTableCellElement);
    else if (item && ed.root.contains(item)) (e.shiftKey ? outdent : indent)(ed);
    else if (!e.shiftKey) insertText(ed, '\t');
    return true;
  }
  if (e.key !== 'Enter' && e.key !== 'Backspace') return false;
  if (e.key === 'Enter' && ctrl) {
    insertPageBreak(ed);
    return true;
  }
  const range = ed.range();
  if (e.key === 'Enter' && range) {
    const block = ed.blockOf(range.startContainer);
    // Lines in a cell are broken, never split; outside code blocks Shift+Enter breaks a line too.
    if (cellOf(ed, range) || (e.shiftKey && block?.tagName !== 'PRE')) {
      ed.edit(() => breakLine(ed, document.createElement('br')));
      return true;
    }
    if (block?.tagName === 'PRE') {
      ed.edit(() => (!e.shiftKey && leavesCode(ed, block) ? undefined : breakLine(ed, document.createTextNode('\n'))));
      return true;
    }
    if (!e.shiftKey && range.collapsed) {
      if (block && block.parentElement === ed.root && endsWithPlainParagraph(block) && atEndOf(block, range)) {
        ed.edit(() => paragraphAfter(ed, block));
        return true;
      }
      if (block?.tagName === 'LI' && !ownContent(block)) {
        outdent(ed);
        return true;
      }
    }
  }
  if (e.key === 'Backspace') {
    const img = ed.selectedImage();
    if (img) {
      ed.edit(() => img.remove());
      ed.hideImgBox();
      return true;
    }
  }
  return false;
}

/** Deletes a selection the engine's way, joining the blocks it spans without copies of their styles. */
function deleteSelection(ed: Editor): void {
  const range = ed.ensureSelection();
  if (range.collapsed) return;
  const note = noteJoin(ed, range, 'deleteContent');
  runCommand('delete');
  if (note) finishNote(ed, note);
}

/**
 * Breaks the line at the caret with a BR, or in a code block with a newline
 * character. The engine's own line break writes a newline into the text wherever
 * white space is preserved, as it is throughout the root, and every format that
 * reads line breaks from BR loses it; in a code block it writes a BR, which the
 * formats that read code as plain text lose.
 */
function breakLine(ed: Editor, brk: Node): void {
  deleteSelection(ed);
  ed.ensureSelection().insertNode(brk);
  const block = ed.blockOf(brk);
  // A break with nothing after it in its block needs a BR after it to show the new line.
  if (block) {
    const rest = document.createRange();
    rest.setStartAfter(brk);
    rest.setEnd(block, block.childNodes.length);
    if (rest.toString() === '' && !rest.cloneContents().querySelector('br, img')) block.append(document.createElement('br'));
  }
  const sel = document.getSelection() as Selection;
  if (brk.nodeType === Node.TEXT_NODE) sel.collapse(brk, 1);
  else sel.collapse(brk.parentNode as Node, indexOf(brk) + 1);
}

/** Enter on the empty last line of a code block leaves it for a new paragraph, taking that line away. */
function leavesCode(ed: Editor, pre: HTMLElement): boolean {
  const range = ed.ensureSelection();
  const { startContainer: node, startOffset: offset } = range;
  if (!range.collapsed || node.nodeType !== Node.TEXT_NODE || (node as Text).data[offset - 1] !== '\n' || !atEndOf(pre, range)) return false;
  (node as Text).deleteData(offset - 1, 1);
  if (hasContent(pre)) pre.querySelectorAll(':scope > br:last-child').forEach((br) => br.remove());
  else pre.innerHTML = '<br>';
  paragraphAfter(ed, pre);
  return true;
}

function paragraphAfter(ed: Editor, block: Element): void {
  const p = document.createElement('p');
  p.innerHTML = '<br>';
  block.after(p);
  ed.caretIn(p, true);
}

/** Blocks after which Enter at the end starts a plain paragraph. */
function endsWithPlainParagraph(block: Element): boolean {
  return /^(H[1-4]|BLOCKQUOTE)$/.test(block.tagName)
    || (block.tagName === 'P' && (block.classList.contains('title') || block.classList.contains('subtitle')));
}

/** Whether a list item holds text or a picture of its own, outside nested lists. */
function ownContent(li: Element): boolean {
  for (const c of li.childNodes) {
    if (c.nodeName === 'UL' || c.nodeName === 'OL') continue;
    if (c.nodeType === Node.TEXT_NODE ? (c as Text).data !== '' : c.nodeType === Node.ELEMENT_NODE && hasContent(c as Element)) return true;
  }
  return false;
}

// What the engine copies when it joins blocks

let pendingJoin: StyleNote | null = null;

/** The text block next to a block in document order. */
function adjacentBlock(ed: Editor, block: HTMLElement, forward: boolean): HTMLElement | null {
  const walker = document.createTreeWalker(ed.root, NodeFilter.SHOW_ELEMENT, {
    acceptNode: (n) => ((n as Element).matches(TEXT_BLOCK_SELECTOR) ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP),
  });
  walker.currentNode = block;
  return (forward ? walker.nextNode() : walker.previousNode()) as HTMLElement | null;
}

/** Notes the blocks that a deletion or a replaced selection may join; none when it joins nothing. */
function noteJoin(ed: Editor, range: Range, inputType: string): StyleNote | null {
  if (range.collapsed && !inputType.startsWith('delete')) return null;
  const first = ed.blockOf(range.startContainer);
  const last = ed.blockOf(range.endContainer);
  if (!first || !last) return null;
  const blocks = new Set([first, last]);
  if (range.collapsed) {
    const next = adjacentBlock(ed, first, !/Backward/.test(inputType));
    if (next) blocks.add(next);
  } else if (first === last) {
    return null;
  }
  return noteStyles(ed.root, blocks);
}

/** Takes back what the engine copied into the block at the caret. */
function finishNote(ed: Editor, note: StyleNote): void {
  const r = ed.range();
  const block = r && ed.blockOf(r.startContainer);
  if (block) dropCopiedStyles(block, note);
}

/** Called before every native edit of the engine. */
export function beforeNativeInput(ed: Editor, e: InputEvent): void {
  const range = ed.range();
  pendingJoin = range ? noteJoin(ed, range, e.inputType) : null;
}

/** Called after every native edit of the engine. */
export function afterNativeInput(ed: Editor): void {
  if (pendingJoin) finishNote(ed, pendingJoin);
  pendingJoin = null;
}

// Autoformat

interface PrefixRule {
  pattern: RegExp;
  apply: (ed: Editor, p: HTMLElement, m: RegExpMatchArray) => void;
}

/** A new list in place of the paragraph, with the caret at the start of its item. */
function listAt(ed: Editor, p: HTMLElement, kind: ListKind): HTMLElement {
  const list = listFrom(p, kind);
  ed.caretIn(list.firstElementChild as Element, true);
  return list;
}

const PREFIX_RULES: readonly PrefixRule[] = [
  { pattern: /^[-*•] $/, apply: (ed, p) => listAt(ed, p, 'ul') },
  {
    pattern: /^(\d{1,4})[.)] $/,
    apply: (ed, p, m) => {
      const start = Number(m[1]);
      if (start > 1) listAt(ed, p, 'ol').setAttribute('start', String(start));
      else listAt(ed, p, 'ol');
    },
  },
  {
    pattern: /^(#{1,4}) $/,
    apply: (ed, p, m) => ed.caretIn(retag(p, `h${m[1].length}` as BlockKey), true),
  },
  { pattern: /^> $/, apply: (ed, p) => ed.caretIn(retag(p, 'blockquote'), true) },
];

export function autoformat(ed: Editor): void {
  const range = ed.range();
  if (!range || !range.collapsed) return;
  const block = ed.blockOf(range.startContainer);
  if (!block) return;
  const upTo = document.createRange();
  upTo.setStart(block, 0);
  upTo.setEnd(range.startContainer, range.startOffset);
  const prefix = upTo.toString().replace(NBSP, ' ');

  // Two hyphens and a space become an em dash, in any text block.
  if (prefix.endsWith('-- ')) {
    const node = range.startContainer;
    const off = range.startOffset;
    if (node.nodeType === Node.TEXT_NODE && off >= 3 && (node as Text).data.slice(off - 3, off).replace(NBSP, ' ') === '-- ') {
      const sel = document.getSelection() as Selection;
      sel.setBaseAndExtent(node, off - 3, node, off);
      runCommand('insertText', '\u2014 ');
    }
    return;
  }
  if (block.tagName !== 'P' || block.parentElement !== ed.root || block.className || prefix.length > PREFIX_MAX) return;
  for (const rule of PREFIX_RULES) {
    const m = prefix.match(rule.pattern);
    if (!m) continue;
    ed.checkpoint();
    upTo.deleteContents();
    if (!hasContent(block)) block.innerHTML = '<br>';
    ed.caretIn(block, true);
    rule.apply(ed, block, m);
    ed.changed();
    return;
  }
}

// Paste and drop

/**
 * The picture files that a paste or a drop inserts: for a paste, files of the
 * listed types when no HTML comes with them; for a drop, any image file.
 */
export function imageFilesOf(data: DataTransfer, kind: 'paste' | 'drop'): File[] {
  const files = Array.from(data.files);
  if (kind === 'drop') return files.filter((f) => f.type.startsWith('image/'));
  return data.getData('text/html') ? [] : files.filter((f) => PASTE_IMAGE_TYPES.has(f.type));
}

export function onPaste(ed: Editor, e: ClipboardEvent): void {
  const data = e.clipboardData;
  if (!data) return;
  e.preventDefault();
  const images = imageFilesOf(data, 'paste');
  if (images.length) {
    void insertImageFiles(ed, images);
    return;
  }
  const html = data.getData('text/html');
  const text = data.getData('text/plain');
  if (html && !ed.plainPaste) insertHtml(ed, html);
  // A clipboard without text (a file of another kind) inserts nothing, not an empty line.
  else if (text) insertHtml(ed, textToParagraphs(text));
  ed.plainPaste = false;
}

/** Set while a drag starts inside the document, whose drop the engine moves itself. */
let internalDrag = false;

export function onDragStart(): void {
  internalDrag = true;
}

export function onDragEnd(): void {
  internalDrag = false;
}

export function onDrop(ed: Editor, e: DragEvent): void {
  const data = e.dataTransfer;
  const images = data ? imageFilesOf(data, 'drop') : [];
  const html = data?.getData('text/html') ?? '';
  const text = data?.getData('text/plain') ?? '';
  if (!images.length && (internalDrag || (!html && !text))) return;
  e.preventDefault();
  placeCaretAt(e.clientX, e.clientY);
  if (images.length) void insertImageFiles(ed, images);
  // Material dragged in from elsewhere goes through the sanitizer like a paste.
  else insertHtml(ed, html || textToParagraphs(text));
}

function placeCaretAt(x: number, y: number): void {
  const doc = document as Document & { caretPositionFromPoint?: (x: number, y: number) => { offsetNode: Node; offset: number } | null };
  const pos = doc.caretPositionFromPoint?.(x, y);
  const range = pos ? null : document.caretRangeFromPoint?.(x, y);
  const sel = document.getSelection();
  if (!sel) return;
  if (pos) sel.collapse(pos.offsetNode, pos.offset);
  else if (range) sel.collapse(range.startContainer, range.startOffset);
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

export async function insertImageFiles(ed: Editor, files: readonly File[]): Promise<void> {
  for (const file of files) {
    if (file.size > IMAGE_FILE_MAX) continue;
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

export async function insertImage(ed: Editor, source: string): Promise<void> {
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
  const maxW = g.W - g.ml - g.mr;
  const maxH = g.C - 4;
  let w = img.naturalWidth;
  let h = img.naturalHeight || 200;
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

// HTML, text and blocks

export function insertHtml(ed: Editor, html: string, sanitize = true): void {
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
    if (!el?.closest('td, th, li')) {
      insertBlocksNow(ed, clean);
      return;
    }
    insertHtmlHere(ed, Array.from(nodes.children).flatMap(linesOf).join('<br>'));
  });
  ed.caretIntoView();
}

/** Inline HTML at the caret through the engine, which merges it into the text there. */
function insertHtmlHere(ed: Editor, html: string): void {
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
  if (block.tagName === 'UL' || block.tagName === 'OL') {
    return Array.from(block.querySelectorAll('li'), (li) => {
      const own = li.cloneNode(true) as Element;
      own.querySelectorAll('ul, ol').forEach((l) => l.remove());
      return escapeText(own.textContent ?? '');
    });
  }
  return [block.innerHTML];
}

export function insertText(ed: Editor, text: string): void {
  ed.edit(() => {
    ed.ensureSelection();
    runCommand('insertText', text);
    if (text.includes('\t')) unwrapTabSpans(ed);
  });
}

/** The engine wraps every tab it inserts in a span of its own; the root's white space already keeps tabs. */
function unwrapTabSpans(ed: Editor): void {
  const r = ed.range();
  const block = r && ed.blockOf(r.startContainer);
  if (!block) return;
  const spans = Array.from(block.querySelectorAll<HTMLElement>('span[style*="white-space"]'))
    .filter((s) => s.getAttribute('style')?.replace(/[\s;]/g, '') === 'white-space:pre');
  holdingSelection(() => spans.forEach(unwrap));
}

export function insertBlocks(ed: Editor, html: string): void {
  ed.edit(() => insertBlocksNow(ed, html));
  ed.caretIntoView();
}

/** Inserts clean top-level blocks at the caret, splitting the block there. */
export function insertBlocksNow(ed: Editor, html: string): void {
  const box = document.createElement('template');
  box.innerHTML = html;
  const nodes = Array.from(box.content.childNodes);
  if (!nodes.length) return;
  // The engine's delete joins the blocks a selection spans, and empties a whole-document selection into one paragraph.
  deleteSelection(ed);
  const range = ed.ensureSelection();
  const top = ed.topOf(range.startContainer);
  if (top && /^(P|H[1-4]|BLOCKQUOTE)$/.test(top.tagName)) {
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
}

function isOnlyBreak(el: Element): boolean {
  return el.childNodes.length === 1 && el.firstChild?.nodeName === 'BR';
}

export function insertPageBreak(ed: Editor): void {
  insertBlocks(ed, '<hr class="pb">');
}

export function insertRule(ed: Editor): void {
  insertBlocks(ed, '<hr>');
}

// Links

export function linkAt(ed: Editor): HTMLAnchorElement | null {
  const r = ed.range();
  const a = r ? caretElement(r)?.closest('a') : null;
  return a && ed.root.contains(a) ? (a as HTMLAnchorElement) : null;
}

export function insertLink(ed: Editor, address: string, text: string): void {
  ed.edit(() => {
    const range = ed.ensureSelection();
    const link = linkAt(ed);
    if (link) {
      link.setAttribute('href', address);
      if (text && text !== link.textContent) {
        link.textContent = text;
        (document.getSelection() as Selection).collapse(link.parentNode as Node, indexOf(link) + 1);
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

export function removeLink(ed: Editor): void {
  const link = linkAt(ed);
  if (!link) return;
  ed.edit(() => holdingSelection(() => unwrap(link)));
}
