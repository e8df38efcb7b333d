// The one editor: owns the document tree inside the editable root, its history and
// its page layout. Operations live in one module per concern, each given a small
// view of the editor (context.ts); this class holds the state they share, routes the
// root's events and delegates.
import { TEXT_BLOCK_SELECTOR } from '../model/content';
import { samePage, type PageSetup } from '../model/page';
import { parseForeign } from '../model/sanitize';
import * as blocks from './blocks';
import { ChangeTracker, PerChild, type Changes } from './changes';
import { exec } from './commands';
import type { Editing, Steps } from './context';
import { blockOf, blocksInRange, caretIn, rangeIn, restoreSelection, saveSelection, topOf, type SavedSelection } from './core';
import {
  clearHistory, inputKind, popRedo, popUndo, pushCheckpoint, startsStep, type HistoryState, type InputKind, type Snapshot,
} from './history';
import * as inline from './inline';
import * as insert from './insert';
import { caretRect, PageView } from './layout';
import { Loader } from './loading';
import { markupOf } from './markup';
import { Matches } from './matches';
import { ensureContent } from './normalise';
import { Paginator } from './paginate';
import { parseInert, patchContent } from './patch';
import { Positions } from './positions';
import { Pushes } from './pushes';
import * as search from './search';
import { formatState, type FormatState } from './state';
import * as tables from './tables';
import { Typing } from './typing';

/** Ctrl+wheel multiplies or divides the zoom by this. */
const WHEEL_ZOOM_STEP = 1.1;
/** A press this close above the bottom margin's top still counts as below the text. */
const BELOW_TEXT_SLACK = 4;

export class Editor implements Editing, Steps {
  /** Typed prefixes ("- ", "1. ", "## ") turn into lists and headings. */
  autoFormat = true;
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

  private readonly history: HistoryState = { undoStack: [], redoStack: [], undoBytes: 0 };
  /** When native typing last took or joined an undo step (`Date.now()`), and its kind. */
  private lastTypeTime = 0;
  private lastInputType: InputKind = '';
  /** The selection as it was when the root last held it. */
  private lastSel: SavedSelection | null = null;
  /** How many `edit` frames are running: nested ones join the outer step. */
  private editDepth = 0;
  /** The user's last key, as `performance.now()`. */
  private lastInputAt = 0;
  private readonly tracker: ChangeTracker;
  private readonly normalised: Changes;
  private readonly positions: Positions;
  private readonly view: PageView;
  private readonly typing: Typing;
  private readonly loader: Loader;
  private readonly matches: Matches;
  /** The counts and the markup of each child of the root, kept until it changes. */
  private readonly counts: PerChild<search.Stats>;
  private readonly markup: PerChild<string>;
  /** Ends every listener the editor added. */
  private readonly listening = new AbortController();

  constructor(canvas: HTMLElement, page: PageSetup) {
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
    this.sizer.append(this.host);
    this.scroller.append(this.sizer);

    this.tracker = new ChangeTracker(this.root);
    this.normalised = this.tracker.reader();
    this.positions = new Positions(this.root, this.tracker.reader());
    this.matches = new Matches(this.root, this.scroller, this.tracker.reader(), this.listening.signal);
    this.counts = new PerChild(this.root, this.tracker.reader(), (child) => search.stats([child]));
    this.markup = new PerChild(this.root, this.tracker.reader(), markupOf);
    const paginator = new Paginator(this.root, this.tracker.reader(), this.pushes);
    this.view = new PageView({
      root: this.root,
      range: () => this.range(),
      focus: () => this.focus(),
      caretIn: (el, atStart) => this.caretIn(el, atStart),
      edit: (action) => this.edit(action),
      checkpoint: () => this.checkpoint(),
      changed: () => this.changed(),
      endTyping: () => this.endTyping(),
      laidOut: () => {
        this.matches.schedulePaint();
        this.onLayout();
      },
    }, this, paginator, page);
    this.typing = new Typing(this);
    this.loader = new Loader({
      root: this.root,
      added: (edge) => {
        this.ensureContent();
        if (edge) this.scheduleLayout(true);
      },
      settle: () => this.layout(),
      lastInput: () => this.lastInputAt,
    });
    try {
      document.execCommand('defaultParagraphSeparator', false, 'p');
    } catch {
      // Older engines lack the command; their default separator is normalised afterwards.
    }
    this.bind(paginator);
    this.setHtml('');
    this.view.applyPage();
  }

  /** Stops everything the editor runs and takes its column out of the canvas. */
  destroy(): void {
    this.clearFind();
    this.listening.abort();
    this.tracker.disconnect();
    this.loader.cancel();
    this.view.destroy();
    this.sizer.remove();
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
    return this.markup.values().join('') + this.loader.pendingHtml();
  }

  /** The markup of the whole document in pieces, joined its `getHtml`: a piece stays the same string while its part does not change. */
  htmlPieces(): string[] {
    const pieces = this.markup.values();
    const pending = this.loader.pendingHtml();
    if (pending) pieces.push(pending);
    return pieces;
  }

  /** A copy of the root holding the whole document, a part still to go in included. */
  contentCopy(): HTMLElement {
    const copy = this.root.cloneNode(true) as HTMLElement;
    copy.append(...this.loader.pendingNodes());
    return copy;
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

  private ensureContent(): void {
    ensureContent(this.root, { complete: !this.loader.loading, changes: this.normalised });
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
    return this.positions.posOf(node, offset);
  }

  nodeAt(position: number): [Node, number] {
    return this.positions.nodeAt(position);
  }

  saveSel(): SavedSelection | null {
    return saveSelection(this.root, this.positions);
  }

  restoreSel(saved: SavedSelection | null): void {
    restoreSelection(this.positions, saved);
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

  /** The whole document, the selection and the page setup, as an undo step holds them. */
  snapshot(): Snapshot {
    return { html: this.getHtml(), sel: this.saveSel(), page: { ...this.view.page } };
  }

  checkpoint(): void {
    pushCheckpoint(this.history, this.snapshot());
  }

  canUndo(): boolean {
    return this.history.undoStack.length > 0;
  }

  canRedo(): boolean {
    return this.history.redoStack.length > 0;
  }

  undo(): void {
    const entry = popUndo(this.history, this.snapshot());
    if (entry) this.apply(entry);
  }

  redo(): void {
    const entry = popRedo(this.history, this.snapshot());
    if (entry) this.apply(entry);
  }

  private apply(snap: Snapshot): void {
    // A snapshot holds the whole document, including any part still to go in.
    this.loader.cancel();
    if (!samePage(snap.page, this.view.page)) this.view.setPage(snap.page);
    patchContent(this.root, snap.html);
    this.focus();
    this.restoreSel(snap.sel);
    this.endTyping();
    this.changed();
    this.caretIntoView();
  }

  clearHistory(): void {
    clearHistory(this.history);
  }

  /** The frame of every programmatic change: one undo step, then normalise, lay out, report. An edit inside another joins its step. */
  edit(action: () => void): void {
    if (this.editDepth) {
      action();
      return;
    }
    this.focus();
    this.checkpoint();
    this.editDepth++;
    try {
      action();
    } finally {
      this.editDepth--;
    }
    this.endTyping();
    this.changed();
  }

  endTyping(): void {
    this.lastTypeTime = 0;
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

  /** The engine's paste that follows soon inserts plain text (Ctrl+Shift+V). */
  expectPlainPaste(): void { this.typing.expectPlainPaste(); }
  insertImageFiles(files: readonly File[]): Promise<void> { return insert.insertImageFiles(this, files); }
  insertImage(src: string): Promise<void> { return insert.insertImage(this, src); }
  insertHtml(html: string, sanitize = true): void { insert.insertHtml(this, html, sanitize); }
  insertText(text: string): void { insert.insertText(this, text); }
  insertBlocks(html: string): void { insert.insertBlocks(this, html); }
  insertPageBreak(): void { insert.insertPageBreak(this); }
  insertRule(): void { insert.insertRule(this); }
  insertLink(address: string, text: string): void { insert.insertLink(this, address, text); }
  linkAt(): HTMLAnchorElement | null { return insert.linkAt(this); }
  removeLink(): void { insert.removeLink(this); }

  // Inline formatting

  exec(name: string, value?: string): void { exec(this, name, value); }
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

  setBlock(key: blocks.BlockKey): void { blocks.setBlock(this, key); }
  setAlign(align: blocks.Align): void { blocks.setAlign(this, align); }
  setLineHeight(value: number | null): void { blocks.setLineHeight(this, value); }
  setSpacing(before: number | null, after: number | null): void { blocks.setSpacing(this, before, after); }
  indent(): void { blocks.indent(this); }
  outdent(): void { blocks.outdent(this); }
  toggleList(kind: blocks.ListKind, marker?: string): void { blocks.toggleList(this, kind, marker); }

  // Tables

  insertTable(rows: number, cols: number): void { tables.insertTable(this, rows, cols); }
  cell(): HTMLTableCellElement | null { return tables.cell(this); }
  moveCell(from: HTMLTableCellElement | null, step: 1 | -1): void { tables.moveCell(this, step, from); }
  tableOp(op: tables.TableOp): void { tables.tableOp(this, op); }
  setCellShading(color: string | null): void { tables.setCellShading(this, color); }

  // Search and statistics

  /**
   * Every occurrence of `text` in document order, painted near the view; a part
   * still to go in is put in first. The same search again looks only at what changed.
   */
  find(text: string, options: search.SearchOptions): search.Match[] {
    this.wholeRoot();
    return this.matches.find(text, options);
  }

  clearFind(): void { this.matches.clear(); }
  /** Paints one occurrence as the current one, above the others. */
  markCurrent(match: search.Match | null): void { this.matches.markCurrent(match); }

  /** Replaces every range, as `find` gave them, with `text` as one undo step. */
  replaceAll(ranges: readonly search.Match[], text: string): void {
    this.edit(() => search.replaceRanges(ranges, text));
  }

  /** Counts the whole document; a part still to go in is counted where it waits. */
  stats(): search.Stats { return search.totalStats(this.counts.values(), this.loader.pendingNodes()); }
  headings(): HTMLElement[] { return search.headings(this.root); }
  headingPages(): search.HeadingEntry[] { return search.headingPages(this.root, (el) => this.view.pageOf(el)); }

  // Layout, zoom, caret tracking and the picture box

  get page(): PageSetup { return this.view.page; }
  get zoom(): number { return this.view.zoom; }
  get pageCount(): number { return this.view.pageCount; }
  setPage(page: PageSetup): void { this.view.setPage(page); }
  setZoom(factor: number): void { this.view.setZoom(factor); }
  fitWidth(): void { this.view.fitWidth(); }
  scheduleLayout(immediate = false): void { this.view.scheduleLayout(immediate); }
  layout(): void { this.view.layout(); }
  drawPages(): void { this.view.drawPages(); }
  caretPage(): number { return this.view.caretPage(); }
  caretRect(range: Range): DOMRect | null { return caretRect(range); }
  caretIntoView(): void { this.view.caretIntoView(); }
  scrollToPage(n: number): void { this.view.scrollToPage(n); }
  scrollToEl(el: HTMLElement): void { this.view.scrollToEl(el); }
  hideImgBox(): void { this.view.hideImgBox(); }
  selectedImage(): HTMLImageElement | null { return this.view.selectedImage(); }
  setImageWidth(img: HTMLImageElement, width: number): void { this.view.setImageWidth(img, width); }

  // Events

  private bind(paginator: Paginator): void {
    const root = this.root;
    const signal = this.listening.signal;
    const on = <K extends keyof HTMLElementEventMap>(target: HTMLElement, type: K, handler: (e: HTMLElementEventMap[K]) => void, capture = false) =>
      target.addEventListener(type, handler, { signal, capture });
    on(root, 'beforeinput', (e) => this.onBeforeInput(e));
    on(root, 'input', (e) => this.onInput(e as InputEvent));
    on(root, 'paste', (e) => this.typing.onPaste(e));
    on(root, 'load', (e) => {
      paginator.touch(e.target as Node);
      this.scheduleLayout();
    }, true);
    document.fonts?.ready.then(() => {
      if (signal.aborted) return;
      paginator.measureAll();
      this.scheduleLayout(true);
    });
    on(root, 'drop', (e) => this.typing.onDrop(e));
    on(root, 'dragstart', () => this.typing.onDragStart());
    on(root, 'dragend', () => this.typing.onDragEnd());
    on(root, 'keydown', (e) => {
      this.lastInputAt = performance.now();
      this.typing.onKey(e);
    });
    on(root, 'click', (e) => this.onClick(e));
    on(root, 'blur', () => {
      if (this.range()) this.lastSel = this.saveSel();
    });
    document.addEventListener('selectionchange', () => {
      if (!this.range()) return;
      this.lastSel = this.saveSel();
      this.onSelection();
    }, { signal });
    this.scroller.addEventListener('wheel', (e) => {
      if (!e.ctrlKey) return;
      e.preventDefault();
      this.setZoom(e.deltaY < 0 ? this.zoom * WHEEL_ZOOM_STEP : this.zoom / WHEEL_ZOOM_STEP);
    }, { passive: false, signal });
    on(this.scroller, 'mousedown', (e) => this.onCanvasPress(e));
    on(this.imgBox, 'mousedown', (e) => this.view.startImageDrag(e));
  }

  private onBeforeInput(e: InputEvent): void {
    if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') {
      e.preventDefault();
      if (e.inputType === 'historyUndo') this.undo();
      else this.redo();
      return;
    }
    this.typing.beforeNativeInput(e);
    const kind = inputKind(e.inputType);
    const now = Date.now();
    if (startsStep(kind, now, this.lastTypeTime, this.lastInputType)) this.checkpoint();
    this.lastTypeTime = now;
    this.lastInputType = kind;
  }

  private onInput(e: InputEvent): void {
    this.hideImgBox();
    this.typing.afterNativeInput();
    if (e.inputType === 'insertText' && e.data?.endsWith(' ') && this.autoFormat) queueMicrotask(() => this.typing.autoformat());
    this.changed();
  }

  private onClick(e: MouseEvent): void {
    const target = e.target as Element;
    if (target instanceof HTMLImageElement) this.view.showImgBox(target);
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
    const bottom = this.root.getBoundingClientRect().bottom - this.page.mb * this.zoom - BELOW_TEXT_SLACK;
    if (e.clientY > bottom) this.caretIn(this.root.lastElementChild ?? this.root, false);
  }
}

function div(id: string, className = ''): HTMLDivElement {
  const el = document.createElement('div');
  if (id) el.id = id;
  if (className) el.className = className;
  return el;
}
