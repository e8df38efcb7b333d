// The document's context menu: the clipboard, the picture or table under the pointer,
// links, paragraph styles and clearing the formatting. It opens at the pointer, or at
// the caret from the Menu key or Shift+F10, with the keyboard in it.
import type { Editor } from '../editor/editor';
import { caretRect } from '../editor/layout';
import { caretPointAt } from '../editor/typing';
import { orientedSize } from '../model/page';
import { pasteItems } from './clipboard';
import { focusFirst, showMenuAt, type MenuItem } from './kit/menu';
import { PARAGRAPH_STYLES } from './paragraph-styles';

/** What the context menu asks of the shell. */
export interface ContextShell {
  readonly ed: Editor;
  clip(kind: 'cut' | 'copy'): void;
  pasteFromClipboard(plain: boolean): Promise<void>;
  linkDialog(): void;
}

/** A keyboard-opened menu also raises the engine's own request a moment later: that one is ignored. */
const KEY_ECHO_MS = 500;

export function bindContextMenu(app: ContextShell): void {
  const root = app.ed.root;
  let openedByKey = 0;
  root.addEventListener('contextmenu', (e) => {
    e.preventDefault();
    const fromKeyboard = e.button !== 2;
    if (fromKeyboard && performance.now() - openedByKey < KEY_ECHO_MS) return;
    if (fromKeyboard) {
      openAtCaret(app);
      return;
    }
    if (!insideSelection(e.clientX, e.clientY)) placeCaretAt(app.ed, e.clientX, e.clientY);
    const img = e.target instanceof HTMLImageElement && root.contains(e.target) ? e.target : null;
    showMenuAt(e.clientX, e.clientY, menuItems(app, img));
  });
  root.addEventListener('keydown', (e) => {
    if (!(e.key === 'ContextMenu' || (e.key === 'F10' && e.shiftKey)) || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    e.stopPropagation();
    openedByKey = performance.now();
    openAtCaret(app);
  });
}

/** The context-menu key as the desktop program hands it over: the menu, when the keyboard is in the document. */
export function menuFromKey(app: ContextShell): void {
  if (app.ed.root.contains(document.activeElement)) openAtCaret(app);
}

function openAtCaret(app: ContextShell): void {
  const range = app.ed.range();
  const at = (range && caretRect(range)) ?? app.ed.root.getBoundingClientRect();
  focusFirst(showMenuAt(at.left, at.bottom, menuItems(app, null)));
}

function insideSelection(x: number, y: number): boolean {
  const sel = document.getSelection();
  if (!sel || sel.isCollapsed || !sel.rangeCount) return false;
  return [...sel.getRangeAt(0).getClientRects()].some((r) => x >= r.left && x <= r.right && y >= r.top && y <= r.bottom);
}

function placeCaretAt(ed: Editor, x: number, y: number): void {
  const at = caretPointAt(x, y);
  if (!at || !ed.root.contains(at[0])) return;
  ed.focus();
  document.getSelection()?.collapse(...at);
}

/** The rows of the menu for the caret as it stands, with the picture under the pointer if any. */
export function menuItems(app: ContextShell, img: HTMLImageElement | null): MenuItem[] {
  const { ed } = app;
  const state = ed.state();
  const items: MenuItem[] = [
    { label: 'Cut', icon: 'cut', shortcut: 'Ctrl+X', cmd: () => app.clip('cut') },
    { label: 'Copy', icon: 'copy', shortcut: 'Ctrl+C', cmd: () => app.clip('copy') },
    ...pasteItems((plain) => app.pasteFromClipboard(plain)),
    { sep: true },
  ];
  if (img) {
    const page = ed.page;
    const line = orientedSize(page).w - page.ml - page.mr;
    const size = (label: string, width: () => number): MenuItem => ({ label, cmd: () => ed.setImageWidth(img, width()) });
    items.push(
      { label: 'Picture size', icon: 'image', submenu: [
        size('Small (25% of line)', () => 0.25 * line),
        size('Medium (50%)', () => 0.5 * line),
        size('Large (75%)', () => 0.75 * line),
        size('Full width', () => line),
        size('Original size', () => Math.min(line, img.naturalWidth || line)),
      ] },
      { label: 'Delete picture', icon: 'trash', cmd: () => {
        ed.edit(() => img.remove());
        ed.hideImgBox();
      } },
      { sep: true },
    );
  }
  if (state.inTable) {
    const op = (label: string, icon: 'rowAbove' | 'rowBelow' | 'colLeft' | 'colRight' | 'delRow' | 'delCol' | 'delTable') =>
      ({ label, icon, cmd: () => ed.tableOp(icon) });
    items.push(
      { label: 'Insert', icon: 'table', submenu: [op('Row above', 'rowAbove'), op('Row below', 'rowBelow'), op('Column left', 'colLeft'), op('Column right', 'colRight')] },
      { label: 'Delete', icon: 'trash', submenu: [op('Row', 'delRow'), op('Column', 'delCol'), op('Table', 'delTable')] },
      { label: 'Header row', icon: 'table', cmd: () => ed.tableOp('headerRow') },
      { sep: true },
    );
  }
  const link = ed.linkAt();
  items.push({ label: link ? 'Edit link…' : 'Link…', icon: 'link', shortcut: 'Ctrl+K', cmd: () => app.linkDialog() });
  if (link) {
    items.push(
      // A new window that cannot reach back into this page.
      { label: 'Open link', cmd: () => void window.open(link.href, '_blank', 'noopener,noreferrer') },
      { label: 'Remove link', cmd: () => ed.removeLink() },
    );
  }
  items.push(
    { label: 'Paragraph style', icon: 'styles', submenu: PARAGRAPH_STYLES.map((s) => ({ label: s.label, checked: state.block === s.key, cmd: () => ed.setBlock(s.key) })) },
    { label: 'Clear formatting', icon: 'clearfmt', shortcut: 'Ctrl+Space', cmd: () => ed.clearFormatting() },
  );
  return items;
}
