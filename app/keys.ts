// The window-wide keyboard shortcuts. The editor's own key handler runs first, since
// the key event reaches the document root before it bubbles here.
import type { Editor } from '../editor/editor';
import { PICTURES_TOO_LARGE } from './files';
import { dialogOpen } from './kit/dialog';
import { toast } from './kit/toast';
import type { BlockKey } from '../editor/blocks';
import { skipsPictures } from '../model/pictures';

/** What the shortcuts ask of the shell: the editor and the file commands. */
export interface KeyShell {
  readonly ed: Editor;
  newDoc(): Promise<void>;
  open(): Promise<void>;
  save(): Promise<boolean>;
  saveAs(): Promise<boolean>;
}

type Command = (app: KeyShell, e: KeyboardEvent) => void;

/** Ctrl shortcuts that work wherever the focus is. */
const GLOBAL: Record<string, Command> = {
  n: (app) => void app.newDoc(),
  o: (app) => void app.open(),
  s: (app, e) => void (e.shiftKey ? app.saveAs() : app.save()),
  '0': (app) => app.ed.setZoom(1),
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
  a: (app) => selectAll(app),
};

/** Ctrl+Alt shortcuts for paragraph styles, wherever the focus is. */
const STYLE_KEYS: Record<string, BlockKey> = { '0': 'p', '1': 'h1', '2': 'h2', '3': 'h3' };

export function bindKeys(app: KeyShell): void {
  bindPictureWarning(app);
  document.addEventListener('keydown', (e) => {
    if (dialogOpen()) return;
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
    const command = GLOBAL[key] ?? (inDocument && !e.altKey ? IN_DOCUMENT[key] : undefined);
    if (command) run(e, () => command(app, e));
  });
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
