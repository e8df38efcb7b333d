// The window-wide keyboard shortcuts. The editor's own key handler runs first, since
// the key event reaches the document root before it bubbles here.
import type { Editor } from '../editor/editor';
import { PICTURES_TOO_LARGE } from './files';
import { dialogOpen } from './kit/dialog';
import { toast } from './kit/toast';
import type { BlockKey } from '../editor/blocks';
import { skipsPictures } from '../model/pictures';
import { PARAGRAPH_STYLES } from './paragraph-styles';

/** What the shortcuts ask of the shell: the editor, the file commands, the dialogs. */
export interface KeyShell {
  readonly ed: Editor;
  newDoc(): Promise<unknown>;
  open(): Promise<unknown>;
  save(): Promise<boolean>;
  saveAs(): Promise<boolean>;
  focusRibbon(): void;
  toggleRibbon(): void;
  inFocusMode(): boolean;
  openFind(withReplace: boolean): void;
  findOpen(): boolean;
  closeFind(): void;
  painterArmed(): boolean;
  stopPainter(): void;
  backstageOpen(): boolean;
  closeBackstage(): void;
  linkDialog(): void;
  wordCountDialog(): void;
  shortcutsDialog(): void;
  print(): void;
}

type Command = (app: KeyShell, e: KeyboardEvent) => void;

/** Ctrl shortcuts that work wherever the focus is. */
const GLOBAL: Record<string, Command> = {
  n: (app) => void app.newDoc(),
  o: (app) => void app.open(),
  s: (app, e) => void (e.shiftKey ? app.saveAs() : app.save()),
  f: (app) => app.openFind(false),
  h: (app) => app.openFind(true),
  p: (app) => app.print(),
  f1: (app) => app.toggleRibbon(),
  '0': (app) => app.ed.setZoom(1),
  '/': (app) => app.shortcutsDialog(),
};

/** Ctrl shortcuts that work only while the focus is in the document. */
const IN_DOCUMENT: Record<string, Command> = {
  z: (app, e) => (e.shiftKey ? app.ed.redo() : app.ed.undo()),
  y: (app) => app.ed.redo(),
  b: (app) => app.ed.exec('bold'),
  i: (app) => app.ed.exec('italic'),
  u: (app) => app.ed.exec('underline'),
  l: (app) => app.ed.setAlign('left'),
  e: (app) => app.ed.setAlign('center'),
  r: (app) => app.ed.setAlign('right'),
  j: (app) => app.ed.setAlign('justify'),
  ']': (app) => app.ed.growFont(1),
  '[': (app) => app.ed.growFont(-1),
  ' ': (app) => app.ed.clearFormatting(),
  '=': (app, e) => app.ed.exec(e.shiftKey ? 'superscript' : 'subscript'),
  '+': (app) => app.ed.exec('superscript'),
  k: (app) => app.linkDialog(),
  a: (app) => selectAll(app),
};

/** Ctrl+Shift shortcuts that work only while the focus is in the document. */
const IN_DOCUMENT_SHIFT: Record<string, Command> = {
  c: (app) => app.wordCountDialog(),
};

/** Ctrl+Alt shortcuts for paragraph styles, wherever the focus is: the style's digit. */
const STYLE_KEYS: Record<string, BlockKey> = Object.fromEntries(
  PARAGRAPH_STYLES.filter((s) => s.shortcut).map((s) => [(s.shortcut as string).slice(-1), s.key]),
);

export function bindKeys(app: KeyShell): void {
  bindPictureWarning(app);
  bindRibbonFocusKeys(app);
  document.addEventListener('keydown', (e) => {
    if (dialogOpen()) return;
    // Escape closes one thing at a time; open menus take it before it gets here.
    if (e.key === 'Escape' && app.painterArmed()) {
      run(e, () => app.stopPainter());
      return;
    }
    if (e.key === 'Escape' && app.backstageOpen()) {
      run(e, () => app.closeBackstage());
      return;
    }
    if (e.key === 'Escape' && app.findOpen()) {
      run(e, () => app.closeFind());
      return;
    }
    if (e.key === 'Escape' && app.inFocusMode()) {
      run(e, () => app.toggleRibbon());
      return;
    }
    if (e.key === 'F12') {
      e.preventDefault();
      void app.saveAs();
      return;
    }
    if (!(e.ctrlKey || e.metaKey)) return;
    const key = e.key.toLowerCase();
    const inDocument = app.ed.root.contains(document.activeElement);
    // The physical keys 7 and 8, whatever Shift makes of them on the layout in use.
    if (e.shiftKey && !e.altKey && inDocument && (e.code === 'Digit7' || e.code === 'Digit8')) {
      run(e, () => app.ed.toggleList(e.code === 'Digit7' ? 'ol' : 'ul'));
      return;
    }
    if (e.altKey) {
      const style = STYLE_KEYS[key];
      if (style) run(e, () => app.ed.setBlock(style));
      return;
    }
    if (inDocument && key === 'v' && e.shiftKey) {
      // The engine's own paste follows; the editor inserts it as plain text.
      app.ed.expectPlainPaste();
      return;
    }
    const inDocumentKeys = e.shiftKey && IN_DOCUMENT_SHIFT[key] ? IN_DOCUMENT_SHIFT : IN_DOCUMENT;
    const command = GLOBAL[key] ?? (inDocument && !e.altKey ? inDocumentKeys[key] : undefined);
    if (command) run(e, () => command(app, e));
  });
}

/** F6, or Alt pressed and released with no other key between, moves the focus
 *  between the document and the ribbon. */
function bindRibbonFocusKeys(app: KeyShell): void {
  let altAlone = false;
  document.addEventListener('keydown', (e) => {
    if (e.key !== 'Alt') altAlone = false;
    else if (!e.repeat) altAlone = !e.ctrlKey && !e.shiftKey && !e.metaKey;
    if (e.key === 'F6' && !e.ctrlKey && !e.altKey && !dialogOpen()) run(e, () => app.focusRibbon());
  });
  document.addEventListener('keyup', (e) => {
    if (e.key !== 'Alt' || !altAlone) return;
    altAlone = false;
    if (dialogOpen()) return;
    e.preventDefault();
    app.focusRibbon();
  });
  document.addEventListener('mousedown', () => {
    altAlone = false;
  }, true);
}

/** The editor skips pictures over its size limit; a paste or a drop of one says so. */
function bindPictureWarning(app: KeyShell): void {
  const warn = (data: DataTransfer | null, kind: 'paste' | 'drop') => {
    if (skipsPictures(data, kind)) toast(PICTURES_TOO_LARGE);
  };
  app.ed.root.addEventListener('paste', (e) => warn(e.clipboardData, 'paste'));
  app.ed.root.addEventListener('drop', (e) => warn(e.dataTransfer, 'drop'));
}

function run(e: KeyboardEvent, command: () => void): void {
  e.preventDefault();
  e.stopPropagation();
  command();
}

export function selectAll(app: KeyShell): void {
  app.ed.focus();
  const r = document.createRange();
  r.selectNodeContents(app.ed.wholeRoot());
  const sel = document.getSelection() as Selection;
  sel.removeAllRanges();
  sel.addRange(r);
}
