// The one application shell: owns the editor and the open document's state, builds
// the window chrome and ties user events to editor operations and file commands.
import { defaultPageSetup, type PageSetup } from '../model/page';
import { Editor } from '../editor/editor';
import type { HostBridge } from './bridge';
import { Autosave, checkRecovery } from './autosave';
import { initWindow } from './chrome';
import { insertContents } from './contents';
import { FindBar } from './find';
import * as files from './files';
import { pasteFromClipboard } from './clipboard';
import { bindContextMenu, menuFromKey } from './context-menu';
import { bindKeys, selectAll } from './keys';
import { Looks } from './looks';
import { Studio } from './studio';
import type { Look } from '../appearance/looks';
import type { WallpaperEngine } from '../appearance/wallpaper';
import { isolateFromLook } from '../appearance/variables';
import type { Control, TabDef } from './kit/controls';
import { toast } from './kit/toast';
import { aboutDialog, shortcutsDialog, wordCountDialog } from './info-dialogs';
import { backstageOpen, closeBackstage, openBackstage } from './backstage';
import { linkDialog } from './link-dialog';
import { Outline } from './outline';
import { print } from './print';
import { FormatPainter } from './painter';
import { bindRibbon, buildTabs, initialColors, renderTabs, toggleRibbonFocus, type ColorState } from './ribbon';
import { readSetting, writeSetting } from './settings';
import type { FormatState } from '../editor/state';
import { runCommand } from '../editor/native';
import { StatusBar } from './status';
import type { HostWindow } from './window';
import { titleOf, untitledDocument, type DocFormat, type DocumentState } from './document';

const FIRST_FOCUS_MS = 50;

export class App {
  untitledCount = 1;
  doc: DocumentState = untitledDocument(1);
  readonly ed: Editor;
  ctls: Control[] = [];
  readonly tabs: readonly TabDef[];
  activeTab = 'home';
  readonly colorState: ColorState = initialColors();
  /** The formatting state at the caret, as the last refresh of the ribbon read it. */
  fmt: FormatState;
  readonly el: {
    app: HTMLElement; title: HTMLElement; tabs: HTMLElement; ribbon: HTMLElement; canvas: HTMLElement; side: HTMLElement;
    sideList: HTMLElement; status: HTMLElement; backstage: HTMLElement; findBar: HTMLElement;
  };
  stUpdate = 0;
  dirtySinceAutosave = false;
  readonly status: StatusBar;
  readonly findBar: FindBar;
  readonly outline: Outline;
  readonly autosave: Autosave;
  /** Start-up: the window set-up, then the recovery offer and the command line's document. */
  readonly started: Promise<void>;
  readonly painter: FormatPainter;
  readonly looks: Looks;
  /** The appearance panel. */
  readonly studio: Studio;
  /** The host window, once known; null in browser mode. */
  private hostWindow: HostWindow | null = null;

  /** The desktop program's bridge or the browser's, chosen at start-up. */
  readonly host: HostBridge;

  /** `look` is the look already on the page. */
  constructor(host: HostBridge, look: Look) {
    this.host = host;
    const byId = (id: string) => document.getElementById(id) as HTMLElement;
    this.el = {
      app: byId('app'), title: byId('doc-title'), tabs: byId('tabs'), ribbon: byId('ribbon'), canvas: byId('canvas'), side: byId('sidebar'),
      sideList: byId('outline-list'), status: byId('statusbar'), backstage: byId('backstage'), findBar: byId('findbar'),
    };
    this.looks = new Looks(this, look);
    this.studio = new Studio(this);
    this.ed = new Editor(this.el.canvas, defaultPageSetup());
    isolateFromLook(this.ed.root);
    this.status = new StatusBar(this, this.el.status);
    this.findBar = new FindBar(this.ed, this.el.findBar);
    this.outline = new Outline(this);
    this.painter = new FormatPainter(this);
    this.ed.onChange = () => this.onChange();
    this.ed.onSelection = () => this.scheduleUi();
    this.ed.onLayout = () => {
      this.status.update();
      this.outline.laidOut();
    };
    this.el.side.hidden = readSetting('wendra.outline') !== '1';
    this.fmt = this.ed.state();
    this.tabs = buildTabs(this);
    bindRibbon(this);
    renderTabs(this);
    this.installRibbonWheel();
    bindKeys(this);
    bindContextMenu(this);
    this.outline.render();
    this.autosave = new Autosave(this);
    this.updateTitle();
    this.scheduleUi();
    this.started = initWindow(this);
    setTimeout(() => this.ed.focus(), FIRST_FOCUS_MS);
  }

  private onChange(): void {
    if (!this.doc.dirty) {
      this.doc.dirty = true;
      this.updateTitle();
    }
    this.dirtySinceAutosave = true;
    this.scheduleUi();
    this.outline.schedule();
    this.findBar.documentChanged();
  }

  /** For changes that do not pass through the editor's change notification. */
  markDirty(): void {
    this.doc.dirty = true;
    this.dirtySinceAutosave = true;
    this.updateTitle();
  }

  useWindow(win: HostWindow): void {
    this.hostWindow = win;
    this.updateTitle();
    // The desktop program hands over the context-menu keys before its toolkit opens a menu of its own.
    void win.onMenuKey(() => menuFromKey(this));
  }

  updateTitle(): void {
    const title = titleOf(this.doc);
    this.el.title.textContent = title;
    document.title = title;
    this.status.showSaved();
    this.hostWindow?.setTitle(title).catch(() => {});
  }

  /** Coalesces the refreshes of one frame into one. */
  scheduleUi(): void {
    cancelAnimationFrame(this.stUpdate);
    this.stUpdate = requestAnimationFrame(() => {
      this.stUpdate = 0;
      this.updateUi();
    });
  }

  /** Every control shows the state at the caret, all read from one fresh copy of it. */
  updateUi(): void {
    this.fmt = this.ed.state();
    for (const c of this.ctls) c.update?.();
    this.status.update();
  }

  /** F6 and a lone Alt: the ribbon's active tab, or back to the document. */
  focusRibbon(): void { toggleRibbonFocus(this); }

  // Commands of the ribbon and the keyboard

  selectAll(): void { selectAll(this); }

  clip(kind: 'cut' | 'copy'): void {
    this.ed.focus();
    if (kind === 'cut') this.ed.checkpoint();
    if (!runCommand(kind)) toast(kind === 'cut' ? 'Use Ctrl+X to cut.' : 'Use Ctrl+C to copy.');
  }

  pasteFromClipboard(plain: boolean): Promise<void> { return pasteFromClipboard(this.ed, plain); }

  /** Focus mode: the ribbon hidden; a tab click or Escape brings it back. */
  toggleRibbon(): void {
    this.el.app.classList.toggle('no-ribbon');
    this.ed.scheduleLayout();
  }

  inFocusMode(): boolean { return this.el.app.classList.contains('no-ribbon'); }

  toggleSpell(): void {
    const root = this.ed.root;
    root.spellcheck = !root.spellcheck;
    writeSetting('wendra.spell', root.spellcheck ? '1' : '0');
    // Setting the markup again makes the engine redraw or drop its marks at once; the
    // content is unchanged, so neither the history nor the saved state moves.
    const sel = this.ed.saveSel();
    this.ed.setHtml(this.ed.getHtml(), false);
    this.ed.restoreSel(sel);
    this.scheduleUi();
  }

  // The look

  get look(): Look { return this.looks.look; }
  setLook(look: Look): void { this.looks.set(look); }
  setDark(dark: boolean): void {
    this.looks.setDark(dark);
    this.studio.refresh();
  }
  isDark(): boolean { return this.looks.dark; }
  onStudio(open: boolean): void { this.looks.onStudio(open); }
  applyLookImage(): void { this.looks.applyImage(); }
  get wallpaper(): WallpaperEngine { return this.looks.wallpaper; }
  studioOpen(): boolean { return this.studio.isOpen; }
  toggleStudio(): void { this.studio.toggle(); }
  showStudio(): void { this.studio.show(); }

  // Find, the navigation pane and the status bar

  openFind(withReplace: boolean): void { this.findBar.open(withReplace); }
  closeFind(): void { this.findBar.close(); }
  findOpen(): boolean { return this.findBar.isOpen; }
  toggleOutline(): void { this.outline.toggle(); }
  gotoPage(): Promise<void> { return this.status.gotoPage(); }

  /** A document was loaded in place of the last one. */
  documentLoaded(): void {
    if (this.findBar.isOpen) this.findBar.close();
    this.outline.render();
  }

  // The format painter and the table of contents

  formatPainter(): void { this.painter.toggle(); }
  stopPainter(): void { this.painter.stop(); }
  painterArmed(): boolean { return this.painter.armed; }
  insertToc(): void { insertContents(this.ed); }
  print(): Promise<void> { return print(this, this.hostWindow); }

  // Autosave and recovery

  /** Offers back the document an earlier run left unsaved: true when it was recovered. */
  checkRecovery(): Promise<boolean> { return checkRecovery(this); }
  /** The window is closing with the user's agreement: no copy is written after this. */
  stopAutosave(): void { this.autosave.stop(); }

  // Menus and dialogs the keyboard opens

  linkDialog(): void { linkDialog(this); }
  wordCountDialog(): void { wordCountDialog(this); }
  shortcutsDialog(): void { shortcutsDialog(); }
  aboutDialog(): void { aboutDialog(); }

  // The File view

  openBackstage(page = 'info'): void { openBackstage(this, page); }
  closeBackstage(): void { closeBackstage(this); }
  backstageOpen(): boolean { return backstageOpen(this); }

  // File commands

  confirmDiscard(): Promise<boolean> { return files.confirmDiscard(this); }
  newDoc(): Promise<boolean> { return files.newDoc(this); }
  loadContent(html: string, page: PageSetup, doc: DocumentState): void { files.loadContent(this, html, page, doc); }
  open(): Promise<boolean> { return files.open(this); }
  openPath(path: string, alreadyAsked: boolean): Promise<void> { return files.openPath(this, path, alreadyAsked); }
  openBytes(fileName: string, path: string | null, bytes: Uint8Array): Promise<void> { return files.openBytes(this, fileName, path, bytes); }
  encode(format: DocFormat): Uint8Array { return files.encode(this, format); }
  cleanRoot(): HTMLElement { return files.cleanCopy(this.ed.contentCopy()); }
  save(): Promise<boolean> { return files.save(this); }
  saveAs(format?: DocFormat): Promise<boolean> { return files.saveAs(this, format); }
  writeTo(path: string, format: DocFormat): Promise<boolean> { return files.writeTo(this, path, format); }
  exportAs(ext: Exclude<DocFormat, 'wendra'>): Promise<boolean> { return files.exportAs(this, ext); }
  pickImage(): void { files.pickImage(this); }

  /** A vertical wheel over an overflowing ribbon scrolls it sideways. */
  private installRibbonWheel(): void {
    const ribbon = this.el.ribbon;
    ribbon.addEventListener('wheel', (e) => {
      if (ribbon.scrollWidth <= ribbon.clientWidth || Math.abs(e.deltaY) <= Math.abs(e.deltaX)) return;
      if ((e.target as Element).closest?.('.styles-gal')) return;
      ribbon.scrollLeft += e.deltaY;
      e.preventDefault();
    }, { passive: false });
  }
}
