// What the editor takes over from the engine as the user types: the keys it handles
// itself, the engine's native input before and after, autoformat of typed prefixes,
// and paste and drop.
import { CELL_SELECTOR, HEADING_TAGS, isList } from '../model/content';
import { childIndex } from '../model/dom';
import { picturesOf } from '../model/pictures';
import { textToParagraphs } from '../model/sanitize';
import { indent, listFrom, outdent, retag, type BlockKey, type ListKind } from './blocks';
import { runCommand } from './native';
import type { Steps } from './context';
import { finishNote, noteJoin, type StyleNote } from './engine-styles';
import {
  atEndOf, caretElement, deleteSelection, insertHtml, insertImageFiles, insertPageBreak, insertText, type Inserting,
} from './insert';
import { cellOf, moveCell } from './tables';

/** What typing asks of the editor. */
export interface Typist extends Inserting, Steps {
  selectedImage(): HTMLImageElement | null;
  hideImgBox(): void;
}

/** How long after Ctrl+Shift+V the engine's paste counts as the plain one it asked for. */
const PLAIN_PASTE_MS = 500;
const PREFIX_MAX = 6;
const NBSP = /\u00a0/g;

const hasContent = (el: Element) => (el.textContent ?? '') !== '' || el.querySelector('img') !== null;

/** Blocks after which Enter at the end starts a plain paragraph. */
function endsWithPlainParagraph(block: Element): boolean {
  return HEADING_TAGS.has(block.tagName) || block.tagName === 'BLOCKQUOTE'
    || (block.tagName === 'P' && (block.classList.contains('title') || block.classList.contains('subtitle')));
}

/** Whether a list item holds text or a picture of its own, outside nested lists. */
function ownContent(li: Element): boolean {
  for (const c of li.childNodes) {
    if (isList(c)) continue;
    if (c.nodeType === Node.TEXT_NODE ? (c as Text).data !== '' : c.nodeType === Node.ELEMENT_NODE && hasContent(c as Element)) return true;
  }
  return false;
}

/**
 * Breaks the line at the caret with a BR, or in a code block with a newline
 * character. The engine's own line break writes a newline into the text wherever
 * white space is preserved, as it is throughout the root, and every format that
 * reads line breaks from BR loses it; in a code block it writes a BR, which the
 * formats that read code as plain text lose.
 */
function breakLine(ed: Typist, brk: Node): void {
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
  else sel.collapse(brk.parentNode as Node, childIndex(brk) + 1);
}

/** Enter on the empty last line of a code block leaves it for a new paragraph, taking that line away. */
function leavesCode(ed: Typist, pre: HTMLElement): boolean {
  const range = ed.ensureSelection();
  const { startContainer: node, startOffset: offset } = range;
  if (!range.collapsed || node.nodeType !== Node.TEXT_NODE || (node as Text).data[offset - 1] !== '\n' || !atEndOf(pre, range)) return false;
  (node as Text).deleteData(offset - 1, 1);
  if (hasContent(pre)) pre.querySelectorAll(':scope > br:last-child').forEach((br) => br.remove());
  else pre.innerHTML = '<br>';
  paragraphAfter(ed, pre);
  return true;
}

function paragraphAfter(ed: Typist, block: Element): void {
  const p = document.createElement('p');
  p.innerHTML = '<br>';
  block.after(p);
  ed.caretIn(p, true);
}

/** Handles the keys the editor takes over; answers whether it did. */
function handleKey(ed: Typist, e: KeyboardEvent): boolean {
  const ctrl = e.ctrlKey || e.metaKey;
  if (e.key === 'Tab' && !ctrl && !e.altKey) {
    const range = ed.ensureSelection();
    const el = caretElement(range);
    const cell = el?.closest(CELL_SELECTOR);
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

// Autoformat

interface PrefixRule {
  pattern: RegExp;
  apply: (ed: Typist, p: HTMLElement, m: RegExpMatchArray) => void;
}

/** A new list in place of the paragraph, with the caret at the start of its item. */
function listAt(ed: Typist, p: HTMLElement, kind: ListKind): HTMLElement {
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

/** The caret position under a point, asked the way the engine answers. */
export function caretPointAt(x: number, y: number): [Node, number] | null {
  const doc = document as Document & { caretPositionFromPoint?: (x: number, y: number) => { offsetNode: Node; offset: number } | null };
  const pos = doc.caretPositionFromPoint?.(x, y);
  if (pos) return [pos.offsetNode, pos.offset];
  const range = document.caretRangeFromPoint?.(x, y);
  return range ? [range.startContainer, range.startOffset] : null;
}

/** Moves the caret to the point under the pointer. */
function placeCaretAt(x: number, y: number): void {
  const at = caretPointAt(x, y);
  if (at) document.getSelection()?.collapse(...at);
}

export class Typing {
  /** The blocks a native deletion may join, noted before it. */
  private pendingJoin: StyleNote | null = null;
  /** Set while a drag starts inside the document, whose drop the engine moves itself. */
  private internalDrag = false;
  /** Until when a paste inserts plain text. */
  private plainUntil = 0;

  constructor(private readonly ed: Typist) {}

  onKey(e: KeyboardEvent): void {
    // A handled key keeps travelling to the window's shortcut handler.
    if (handleKey(this.ed, e)) e.preventDefault();
  }

  /** Called before every native edit of the engine. */
  beforeNativeInput(e: InputEvent): void {
    const range = this.ed.range();
    this.pendingJoin = range ? noteJoin(this.ed, range, e.inputType) : null;
  }

  /** Called after every native edit of the engine: takes back what it copied into joined blocks. */
  afterNativeInput(): void {
    if (this.pendingJoin) finishNote(this.ed, this.pendingJoin);
    this.pendingJoin = null;
  }

  /** Turns a typed prefix ("- ", "1. ", "## ", "> ") or two hyphens into what they stand for. */
  autoformat(): void {
    const ed = this.ed;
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
      // A step of its own, which undo takes back to the typed prefix; typing goes on in it.
      ed.checkpoint();
      upTo.deleteContents();
      if (!hasContent(block)) block.innerHTML = '<br>';
      ed.caretIn(block, true);
      rule.apply(ed, block, m);
      ed.changed();
      return;
    }
  }

  /** The engine's paste that follows soon inserts plain text (Ctrl+Shift+V). */
  expectPlainPaste(): void {
    this.plainUntil = performance.now() + PLAIN_PASTE_MS;
  }

  onPaste(e: ClipboardEvent): void {
    const data = e.clipboardData;
    if (!data) return;
    e.preventDefault();
    const plain = performance.now() < this.plainUntil;
    this.plainUntil = 0;
    const images = picturesOf(data, 'paste');
    if (images.length) {
      void insertImageFiles(this.ed, images);
      return;
    }
    const html = data.getData('text/html');
    const text = data.getData('text/plain');
    if (html && !plain) insertHtml(this.ed, html);
    // A clipboard without text (a file of another kind) inserts nothing, not an empty line.
    else if (text) insertHtml(this.ed, textToParagraphs(text));
  }

  onDragStart(): void {
    this.internalDrag = true;
  }

  onDragEnd(): void {
    this.internalDrag = false;
  }

  onDrop(e: DragEvent): void {
    const data = e.dataTransfer;
    const images = data ? picturesOf(data, 'drop') : [];
    const html = data?.getData('text/html') ?? '';
    const text = data?.getData('text/plain') ?? '';
    if (!images.length && (this.internalDrag || (!html && !text))) return;
    e.preventDefault();
    placeCaretAt(e.clientX, e.clientY);
    if (images.length) void insertImageFiles(this.ed, images);
    // Material dragged in from elsewhere goes through the sanitizer like a paste.
    else insertHtml(this.ed, html || textToParagraphs(text));
  }
}
