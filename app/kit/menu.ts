// Menus and popups: one stack of open boxes, placed inside the window, closed by a
// press outside them or by Escape, and usable from the keyboard.
import { iconSvg } from '../icons';
import { keepSelection, makeElement } from './element';

export interface MenuItem {
  sep?: boolean;
  label?: string;
  icon?: string;
  shortcut?: string;
  checked?: boolean;
  disabled?: boolean;
  submenu?: MenuItem[];
  cmd?: () => void;
}

interface OpenMenu {
  el: HTMLElement;
  depth: number;
}

const open: OpenMenu[] = [];
/** Where the keyboard focus goes back to when a menu that held it closes. */
let returnFocus: Element | null = null;

const MENU_FIELDS = 'input[type="text"], input:not([type]), input[type="number"], input[type="search"], select, textarea';

function onOutsidePress(e: MouseEvent): void {
  if (!open.some((m) => m.el.contains(e.target as Node))) closeMenus();
}

function onEscape(e: KeyboardEvent): void {
  if (e.key !== 'Escape' || !open.length) return;
  e.stopPropagation();
  e.preventDefault();
  closeMenus();
}

function installHandlers(): void {
  document.addEventListener('mousedown', onOutsidePress, true);
  document.addEventListener('keydown', onEscape, true);
}

export function closeMenus(): void {
  const focusInside = open.some((m) => m.el.contains(document.activeElement));
  for (const m of open.splice(0)) m.el.remove();
  document.removeEventListener('mousedown', onOutsidePress, true);
  document.removeEventListener('keydown', onEscape, true);
  if (focusInside && returnFocus instanceof HTMLElement) returnFocus.focus({ preventScroll: true });
  returnFocus = null;
}

function closeDeeperThan(depth: number): void {
  for (let i = open.length - 1; i >= 0; i--) {
    if (open[i].depth > depth) open.splice(i, 1)[0].el.remove();
  }
}

/** Puts a box at (x, y), inside the window; `fallback` is where a submenu opens leftwards. */
export function place(el: HTMLElement, x: number, y: number, fallback?: number): void {
  el.style.left = '0px';
  el.style.top = '0px';
  const w = el.offsetWidth;
  const h = el.offsetHeight;
  const W = window.innerWidth;
  const H = window.innerHeight;
  let left = x;
  if (x + w > W - 4) left = fallback !== undefined ? fallback - w + 2 : W - w - 4;
  let top = y;
  if (y + h > H - 4) top = Math.max(4, H - h - 4);
  el.style.left = `${Math.max(2, left)}px`;
  el.style.top = `${Math.max(2, top)}px`;
}

function rows(menu: HTMLElement): HTMLElement[] {
  return Array.from(menu.querySelectorAll<HTMLElement>(':scope > .menu-item:not(.disabled)'));
}

function buildMenu(items: readonly MenuItem[], depth: number): HTMLElement {
  const menu = makeElement('div', { class: 'menu', role: 'menu', tabindex: '-1' });
  menu.addEventListener('contextmenu', (e) => e.preventDefault());
  keepSelection(menu, MENU_FIELDS);
  for (const item of items) {
    if (item.sep) {
      menu.append(makeElement('div', { class: 'menu-sep', role: 'separator' }));
      continue;
    }
    const iconHtml = item.checked ? iconSvg('check', 14) : item.icon ? iconSvg(item.icon, 16) : '';
    const row = makeElement('div', {
      class: `menu-item${item.disabled ? ' disabled' : ''}`,
      role: item.checked !== undefined ? 'menuitemcheckbox' : 'menuitem',
      'aria-checked': item.checked !== undefined ? String(!!item.checked) : null,
      'aria-disabled': item.disabled ? 'true' : null,
      'aria-haspopup': item.submenu ? 'menu' : null,
      tabindex: '-1',
    },
    makeElement('span', { class: 'mi-icon', html: iconHtml }),
    makeElement('span', { class: 'mi-label' }, item.label ?? ''),
    makeElement('span', { class: 'mi-key' }, item.shortcut ?? ''),
    makeElement('span', { class: 'mi-sub', html: item.submenu ? iconSvg('right', 10) : '' }));
    const openSub = () => {
      closeDeeperThan(depth);
      if (!item.submenu || item.disabled) return null;
      const r = row.getBoundingClientRect();
      const sub = buildMenu(item.submenu, depth + 1);
      document.body.append(sub);
      place(sub, r.right - 2, r.top - 4, r.left);
      open.push({ el: sub, depth: depth + 1 });
      return sub;
    };
    row.addEventListener('mouseenter', () => {
      openSub();
    });
    row.addEventListener('click', (e) => {
      if (item.disabled || item.submenu) return;
      e.stopPropagation();
      closeMenus();
      item.cmd?.();
    });
    row.addEventListener('keydown', (e) => {
      if ((e.key === 'ArrowRight' || e.key === 'Enter' || e.key === ' ') && item.submenu) {
        e.preventDefault();
        rows(openSub() as HTMLElement)[0]?.focus();
      } else if (e.key === 'Enter' || e.key === ' ') {
        e.preventDefault();
        row.click();
      }
    });
    menu.append(row);
  }
  menu.addEventListener('keydown', (e) => {
    const list = rows(menu);
    const at = list.indexOf(document.activeElement as HTMLElement);
    const move = (i: number) => list[(i + list.length) % list.length]?.focus();
    if (e.key === 'ArrowDown') move(at + 1);
    else if (e.key === 'ArrowUp') move(at < 0 ? -1 : at - 1);
    else if (e.key === 'Home') move(0);
    else if (e.key === 'End') move(-1);
    else if (e.key === 'ArrowLeft' && depth > 0) {
      closeDeeperThan(depth - 1);
      const parent = open[open.length - 1]?.el;
      (parent?.querySelector('[aria-haspopup]:focus, [aria-haspopup]') as HTMLElement | null)?.focus();
    } else if (e.key === 'Tab') {
      e.preventDefault();
      move(at + (e.shiftKey ? -1 : 1));
      return;
    } else return;
    e.preventDefault();
    e.stopPropagation();
  });
  return menu;
}

export function showMenuAt(x: number, y: number, items: readonly MenuItem[]): HTMLElement {
  const focus = document.activeElement;
  closeMenus();
  returnFocus = focus;
  const menu = buildMenu(items, 0);
  document.body.append(menu);
  place(menu, x, y);
  open.push({ el: menu, depth: 0 });
  installHandlers();
  return menu;
}

export function showMenu(anchor: Element, items: readonly MenuItem[]): HTMLElement {
  const r = anchor.getBoundingClientRect();
  return showMenuAt(r.left, r.bottom, items);
}

/** Moves the keyboard focus into an open menu, for menus opened from the keyboard. */
export function focusFirst(menu: HTMLElement): void {
  rows(menu)[0]?.focus();
}

export function showPopup(anchor: Element, content: HTMLElement): HTMLElement {
  const focus = document.activeElement;
  closeMenus();
  returnFocus = focus;
  const box = makeElement('div', { class: 'menu popup', role: 'dialog' }, content);
  keepSelection(box, MENU_FIELDS);
  document.body.append(box);
  const r = anchor.getBoundingClientRect();
  place(box, r.left, r.bottom);
  open.push({ el: box, depth: 0 });
  installHandlers();
  return box;
}

/** Whether any menu or popup is open. */
export function menusOpen(): boolean {
  return open.length > 0;
}
