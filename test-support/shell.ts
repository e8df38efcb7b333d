// Test helpers for the shell's menus and dialogs: a shell around a test editor that
// counts how often the document was marked dirty, and the open menu's rows and the
// open dialog's parts as a user finds them.
import { userEvent } from 'vitest/browser';
import type { Editor } from '../editor/editor';
import { closeMenus } from '../app/kit/menu';

export interface CountingShell {
  readonly ed: Editor;
  dirty: number;
  markDirty(): void;
}

export function countingShell(ed: Editor): CountingShell {
  const shell = { ed, dirty: 0, markDirty: () => { shell.dirty++; } };
  return shell;
}

/** A button to open menus under, as the ribbon's would be. */
export function anchor(): HTMLButtonElement {
  const el = document.createElement('button');
  el.className = 'test-anchor';
  el.textContent = 'open';
  document.body.append(el);
  return el;
}

export function menuRows(menu: Element): HTMLElement[] {
  return Array.from(menu.querySelectorAll<HTMLElement>('.menu-item'));
}

export const labels = (menu: Element): string[] => menuRows(menu).map((r) => r.textContent ?? '');
export const checkedLabels = (menu: Element): string[] =>
  menuRows(menu).filter((r) => r.getAttribute('aria-checked') === 'true').map((r) => r.textContent ?? '');

export function rowOf(menu: Element, label: string): HTMLElement {
  const row = menuRows(menu).find((r) => r.textContent === label);
  if (!row) throw new Error(`no row "${label}" in ${JSON.stringify(labels(menu))}`);
  return row;
}

/** Clicks a menu row with the mouse, as a user would. */
export const clickRow = (menu: Element, label: string) => userEvent.click(rowOf(menu, label));

/** The topmost dialog, once its first focus has happened. */
export async function openDialog(): Promise<HTMLElement> {
  await new Promise((r) => setTimeout(r, 20));
  const all = document.querySelectorAll<HTMLElement>('.dlg');
  if (!all.length) throw new Error('no dialog open');
  return all[all.length - 1];
}

export function buttonOf(dialog: Element, label: string): HTMLButtonElement {
  const b = Array.from(dialog.querySelectorAll('button')).find((x) => x.textContent === label);
  if (!b) throw new Error(`no button "${label}"`);
  return b;
}

/** A dialog's field by the text of the label around it, or by its accessible name. */
export function fieldOf<T extends HTMLElement = HTMLInputElement>(dialog: Element, label: string): T {
  const l = Array.from(dialog.querySelectorAll('label')).find((x) => x.firstChild?.textContent === label);
  const field = l?.querySelector('input, select') ?? dialog.querySelector(`[aria-label="${label}"]`);
  if (!field) throw new Error(`no field "${label}"`);
  return field as T;
}

/** Removes what menus and dialogs left in the page. */
export function clearShell(): void {
  closeMenus();
  document.querySelectorAll('.dlg-backdrop, .test-anchor, #toast').forEach((e) => e.remove());
}
