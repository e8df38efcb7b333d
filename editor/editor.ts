// The one editor: owns the document tree inside the editable root, its history and
// its page layout. Operations live in one module per concern; this class holds the
// state and delegates.
import type { PageSetup } from '../model/page';
import { TEXT_BLOCK_SELECTOR } from '../model/content';
import { parseForeign } from '../model/sanitize';
import {
  blockOf, blocksInRange, caretIn, rangeIn, restoreSelection, saveSelection, topOf,
  type SavedSelection,
} from './core';
import {
  clearHistory, inputKind, popRedo, popUndo, pushCheckpoint, startsStep, type Snapshot,
} from './history';
import * as blocks from './blocks';
import { exec } from './commands';
import * as inline from './inline';
import * as layout from './layout';
import * as tables from './tables';
import * as typing from './typing';
import { markAllChanged, markChanged } from './paginate';
import { Pushes } from './pushes';
import { nodeAt, posOf } from './positions';
import { Loader } from './loading';
import { parseInert, patchContent } from './patch';
import { ensureContent } from './normalise';
import { formatState, type FormatState } from './state';

export class Editor {
  page: PageSetup;
  zoom = 1;
  pageCount = 1;
  undoStack: Snapshot[] = [];
  redoStack: Snapshot[] = [];
  undoBytes = 0;
  lastTypeTime = 0;
  /** The user's last key or input, as `performance.now()`. */
  private lastInputAt = 0;
  lastInputType = '';
  layoutTimer = 0;
  selImg: HTMLImageElement | null = null;
  lastPageSig = '';
  lastSel: SavedSelection | null = null;
  autoFormat = true;
  plainPaste = false;
  onChange: () => void = () => {};
  onSelection: () => void = () => {};
  onLayout: () => void = () => {};

  readonly scroller: HTMLElement;
  readonly sizer: HTMLDivElement;
  readonly host: HTMLDivElement;
  readonly pagesLayer: HTMLDivElement;
  readonly root: HTMLDivElement;
  readonly imgBox: HTMLDivElement;
  /** The space pagination adds above blocks, outside the content. */
  readonly pushes = new Pushes();
  /** Puts a long document in a part at a time. */
  private readonly loader: Loader;

  constructor(canvas: HTMLElement, page: PageSetup) {
    this.page = page;
    this.scroller = canvas;
    this.sizer = div('sizer');
    this.host = div('host');
    this.pagesLayer = div('pages');
    this.root = div('doc');
    this.root.contentEditable = 'true';
    this.root.spellcheck = true;
    this.root.setAttribute('role', 'textbox');
    this.root.setAttribute('aria-multiline', 'true');
    this.root.setAttribute('aria-label', 'Document');
    this.imgBox = div('img-box');
    this.imgBox.hidden = true;
    for (const corner of ['se', 'sw', 'ne', 'nw']) this.imgBox.append(div('', `h ${corner}`));
    this.imgBox.append(div('', 'img-size'));
    this.host.append(this.pagesLayer, this.root, this.imgBox);
    this.loader = new Loader({
      root: this.root,
      added: (edge) => {
        this.ensureContent();
        if (edge) this.scheduleLayout(true);
      },
      settle: () => this.layout(),
      lastInput: () => this.lastInputAt,
    });
    this.sizer.append(this.host);
    this.scroller.append(this.sizer);
    try {
      document.execCommand('defaultParagraphSeparator', false, 'p');
    } catch {
      // Older engines lack the command; their default separator is normalised afterwards.
    }
    this.bind();
    this.setHtml('');
    this.applyPage();
  }

  // Content

  /** Replaces the content; HTML from outside goes through the sanitizer unless `sanitize` is false. */
  setHtml(html: string, sanitize = true): void {
    this.loadHtml(html, sanitize);
    this.loader.finish();
  }

  /** As `setHtml`, but a long document is shown from its first pages while the rest goes in (see loading.ts). */
  loadHtml(html: string, sanitize = true): void {
    this.lastSel = null;
    this.hideImgBox();
    this.loader.start(sanitize ? parseForeign(html) : parseInert(html), sanitize);
  }

  getHtml(): string {
    return this.wholeRoot().innerHTML;
  }

  /** Whether parts of the document are still to go in. */
  get loading(): boolean {
    return this.loader.loading;
  }

  /** The root, with every part of a document still going in put in. */
  wholeRoot(): HTMLElement {
    this.loader.finish();
    return this.root;
  }

  ensureContent(): void {
    ensureContent(this.root, !this.loader.loading);
  }

  // Focus and selection

  focus(): void {
    if (document.activeElement === this.root) return;
    const wasInside = this.range() !== null;
    this.root.focus({ preventScroll: true });
    if (!wasInside && this.lastSel) this.restoreSel(this.lastSel);
  }

  range(): Range | null {
    return rangeIn(this.root);
  }

  ensureSelection(): Range {
    let r = this.range();
    if (!r && this.lastSel) {
      this.focus();
      this.restoreSel(this.lastSel);
      r = this.range();
    }
    if (!r) {
      this.focus();
      r = document.createRange();
      r.setStart(this.root.querySelector(TEXT_BLOCK_SELECTOR) ?? this.root, 0);
      r.collapse(true);
      const sel = document.getSelection() as Selection;
      sel.removeAllRanges();
      sel.addRange(r);
    }
    return r;
  }

  caretIn(el: Node, atStart: boolean): void {
    caretIn(el, atStart);
  }

  posOf(node: Node, offset: number): number {
    return posOf(this.root, node, offset);
  }

  nodeAt(position: number): [Node, number] {
    return nodeAt(this.root, position);
  }

  saveSel(): SavedSelection | null {
    return saveSelection(this.root);
  }

  restoreSel(saved: SavedSelection | null): void {
    restoreSelection(this.root, saved);
  }

  selectedBlocks(): HTMLElement[] {
    return blocksInRange(this.root, this.ensureSelection());
  }

  blockOf(node: Node | null): HTMLElement | null {
    return blockOf(this.root, node);
  }

  topOf(node: Node | null): HTMLElement | null {
    return topOf(this.root, node);
  }

  // History

  snapshot(): Snapshot {
    return { html: this.root.innerHTML + this.loader.pendingHtml(), sel: this.saveSel() };
  }

  checkpoint(): void {
    pushCheckpoint(this, this.snapshot());
  }

  canUndo(): boolean {
    return this.undoStack.length > 0;
  }

  canRedo(): boolean {
    return this.redoStack.length > 0;
  }

  undo(): void {
    const entry = popUndo(this, this.snapshot());
    if (entry) this.apply(entry);
  }

  redo(): void {
    const entry = popRedo(this, this.snapshot());
    if (entry) this.apply(entry);
  }

  apply(snap: Snapshot): void {
    // A snapshot holds the whole document, including any part still to go in.
    this.loader.cancel();
    patchContent(this.root, snap.html);
    this.focus();
    this.restoreSel(snap.sel);
    this.lastTypeTime = 0;
    this.changed();
    this.caretIntoView();
  }

  clearHistory(): void {
    clearHistory(this);
  }

  /** The frame of every programmatic change: one undo step, then normalise, lay out, report. */
  edit(action: () => void): void {
    this.focus();
    this.checkpoint();
    action();
    this.lastTypeTime = 0;
    this.changed();
  }

  changed(): void {
    this.ensureContent();
    this.scheduleLayout();
    this.onChange();
  }

  state(): FormatState {
    return formatState(this.root);
  }

  // Typing and insertion

  atEndOf(block: Element, range: Range): boolean { return typing.atEndOf(block, range); }
  autoformat(): void { typing.autoformat(this); }
  insertImageFiles(files: readonly File[]): Promise<void> { return typing.insertImageFiles(this, files); }
  insertImage(src: string): Promise<void> { return typing.insertImage(this, src); }
  insertHtml(html: string, sanitize = true): void { typing.insertHtml(this, html, sanitize); }
  insertText(text: string): void { typing.insertText(this, text); }
  insertBlocks(html: string): void { typing.insertBlocks(this, html); }
  insertBlocksNow(html: string): void { typing.insertBlocksNow(this, html); }
  insertPageBreak(): void { typing.insertPageBreak(this); }
  insertRule(): void { typing.insertRule(this); }
  insertLink(address: string, text: string): void { typing.insertLink(this, address, text); }
  linkAt(): HTMLAnchorElement | null { return typing.linkAt(this); }
  removeLink(): void { typing.removeLink(this); }

  // Inline formatting

  exec(name: string, value?: string): void { exec(this, name, value); }
  styleSelection(property: 'font-family' | 'font-size', value: string): void { inline.styleSelection(this, property, value); }
  setFontSize(pt: number): void { inline.setFontSize(this, pt); }
  setFont(family: string): void { inline.setFont(this, family); }
  growFont(direction: number): void { inline.growFont(this, direction); }
  setColor(color: string | null): void { inline.setColor(this, color); }
  setHighlight(color: string | null): void { inline.setHighlight(this, color); }
  changeCase(mode: inline.CaseMode): void { inline.changeCase(this, mode); }
  copyFormat(): inline.CopiedFormat { return inline.copyFormat(this); }
  pasteFormat(format: inline.CopiedFormat): void { inline.pasteFormat(this, format); }
  clearFormatting(): void { inline.clearFormatting(this); }

  // Block formatting and lists

  retag(el: HTMLElement, key: blocks.BlockKey): HTMLElement { return blocks.retag(el, key); }
  setBlock(key: blocks.BlockKey): void { blocks.setBlock(this, key); }
  splitListAt(item: HTMLElement, replacement: HTMLElement): void { blocks.splitListAt(item, replacement); }
  setAlign(align: blocks.Align): void { blocks.setAlign(this, align); }
  setLineHeight(value: number | null): void { blocks.setLineHeight(this, value); }
  setSpacing(before: number | null, after: number | null): void { blocks.setSpacing(this, before, after); }
  indent(): void { blocks.indent(this); }
  outdent(): void { blocks.outdent(this); }
  fixBlockquoteIndent(): void { blocks.fixBlockquoteIndent(this); }
  toggleList(kind: 'ul' | 'ol', marker?: string): void { blocks.toggleList(this, kind, marker); }
  cleanListSpans(): void { blocks.cleanListSpans(this); }

  // Tables

  insertTable(rows: number, cols: number): void { tables.insertTable(this, rows, cols); }
  cell(): HTMLTableCellElement | null { return tables.cell(this); }
  moveCell(from: HTMLTableCellElement | null, step: 1 | -1): void { tables.moveCell(this, step, from); }
  colIndex(c: HTMLTableCellElement): number { return tables.colIndex(c); }
  tableOp(op: tables.TableOp): void { tables.tableOp(this, op); }
  removeTable(table: HTMLTableElement): void { tables.removeTable(this, table); }
  setCellShading(color: string | null): void { tables.setCellShading(this, color); }

  // Layout, zoom, caret tracking and the picture box

  setPage(page: PageSetup): void { layout.setPage(this, page); }
  applyPage(): void { layout.applyPage(this); }
  setZoom(factor: number): void { layout.setZoom(this, factor); }
  fitWidth(): void { layout.fitWidth(this); }
  sizeSizer(): void { layout.sizeSizer(this); }
  scheduleLayout(immediate = false): void { layout.scheduleLayout(this, immediate); }
  layout(): void { layout.layout(this); }
  drawPages(): void { layout.drawPages(this); }
  caretPage(): number { return layout.caretPage(this); }
  caretRect(range: Range): DOMRect | null { return layout.caretRect(range); }
  caretIntoView(): void { layout.caretIntoView(this); }
  scrollToPage(n: number): void { layout.scrollToPage(this, n); }
  scrollToEl(el: HTMLElement): void { layout.scrollToEl(this, el); }
  showImgBox(img: HTMLImageElement): void { layout.showImgBox(this, img); }
  hideImgBox(): void { layout.hideImgBox(this); }
  selectedImage(): HTMLImageElement | null { return layout.selectedImage(this); }
  placeImgBox(): void { layout.placeImgBox(this); }
  setImageWidth(img: HTMLImageElement, width: number): void { layout.setImageWidth(this, img, width); }

  // Events

  private bind(): void {
    const root = this.root;
    root.addEventListener('beforeinput', (e) => this.onBeforeInput(e));
    root.addEventListener('input', (e) => this.onInput(e as InputEvent));
    root.addEventListener('paste', (e) => typing.onPaste(this, e));
    root.addEventListener('load', (e) => {
      markChanged(this, e.target as Node);
      this.scheduleLayout();
    }, true);
    document.fonts?.ready.then(() => {
      markAllChanged(this);
      this.scheduleLayout(true);
    });
    root.addEventListener('drop', (e) => typing.onDrop(this, e));
    root.addEventListener('dragstart', typing.onDragStart);
    root.addEventListener('dragend', typing.onDragEnd);
    root.addEventListener('keydown', (e) => {
      this.lastInputAt = performance.now();
      typing.onKey(this, e);
    });
    root.addEventListener('click', (e) => this.onClick(e));
    root.addEventListener('blur', () => {
      if (this.range()) this.lastSel = this.saveSel();
    });
    document.addEventListener('selectionchange', () => {
      if (!this.range()) return;
      this.lastSel = this.saveSel();
      this.onSelection();
    });
    this.scroller.addEventListener('wheel', (e) => {
      if (!e.ctrlKey) return;
      e.preventDefault();
      this.setZoom(e.deltaY < 0 ? this.zoom * 1.1 : this.zoom / 1.1);
    }, { passive: false });
    this.scroller.addEventListener('mousedown', (e) => this.onCanvasPress(e));
    this.imgBox.addEventListener('mousedown', (e) => layout.startImageDrag(this, e));
  }

  private onBeforeInput(e: InputEvent): void {
    if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') {
      e.preventDefault();
      if (e.inputType === 'historyUndo') this.undo();
      else this.redo();
      return;
    }
    typing.beforeNativeInput(this, e);
    const kind = inputKind(e.inputType);
    const now = Date.now();
    if (startsStep(kind, now, this.lastTypeTime, this.lastInputType)) this.checkpoint();
    this.lastTypeTime = now;
    this.lastInputType = kind;
  }

  private onInput(e: InputEvent): void {
    this.hideImgBox();
    typing.afterNativeInput(this);
    if (e.inputType === 'insertText' && e.data?.endsWith(' ') && this.autoFormat) queueMicrotask(() => this.autoformat());
    this.changed();
  }

  private onClick(e: MouseEvent): void {
    const target = e.target as Element;
    if (target instanceof HTMLImageElement) this.showImgBox(target);
    else this.hideImgBox();
    const link = target.closest?.('a');
    if (!link || !this.root.contains(link) || !(e.ctrlKey || e.metaKey)) return;
    const href = link.getAttribute('href');
    if (!href) return;
    e.preventDefault();
    if (href.startsWith('#')) return;
    window.open(href, '_blank', 'noopener');
  }

  /** A press in the grey area around the pages focuses the document, not the scroller. */
  private onCanvasPress(e: MouseEvent): void {
    const t = e.target as Node;
    if (t !== this.scroller && t !== this.sizer && t !== this.host && !this.pagesLayer.contains(t)) return;
    e.preventDefault();
    this.focus();
    const bottom = this.root.getBoundingClientRect().bottom - this.page.mb * this.zoom - 4;
    if (e.clientY > bottom) this.caretIn(this.root.lastElementChild ?? this.root, false);
  }
}

function div(id: string, className = ''): HTMLDivElement {
  const el = document.createElement('div');
  if (id) el.id = id;
  if (className) el.className = className;
  return el;
}
