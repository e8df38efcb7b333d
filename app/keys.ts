// The window-wide keyboard shortcuts. The editor's own key handler runs first, since
// the key event reaches the document root before it bubbles here.
import type { App } from './app';

type Command = (app: App, e: KeyboardEvent) => void;

/** Ctrl shortcuts that work wherever the focus is. */
const GLOBAL: Record<string, Command> = {
  '0': (app) => app.ed.setZoom(1),
};

/** Ctrl shortcuts that work only while the focus is in the document. */
const IN_DOCUMENT: Record<string, Command> = {
  z: (app, e) => (e.shiftKey ? app.ed.redo() : app.ed.undo()),
  y: (app) => app.ed.redo(),
  a: (app) => selectAll(app),
};

export function bindKeys(app: App): void {
  document.addEventListener('keydown', (e) => {
    if (!(e.ctrlKey || e.metaKey)) return;
    const key = e.key.toLowerCase();
    const inDocument = app.ed.root.contains(document.activeElement);
    const command = GLOBAL[key] ?? (inDocument && !e.altKey ? IN_DOCUMENT[key] : undefined);
    if (!command) return;
    e.preventDefault();
    e.stopPropagation();
    command(app, e);
  });
}

export function selectAll(app: App): void {
  app.ed.focus();
  const r = document.createRange();
  r.selectNodeContents(app.ed.root);
  const sel = document.getSelection() as Selection;
  sel.removeAllRanges();
  sel.addRange(r);
}
