// Ribbon controls. Each is a record of its element and an `update` that brings the
// element in line with the state at the caret; the ribbon refreshes them once a frame.
import { iconSvg } from '../icons';
import { keepSelection, makeElement } from './element';

export interface Control {
  el: HTMLElement;
  update?: () => void;
}

export interface ButtonOptions {
  label?: string;
  /** The icon's size in px; 16 when not given. */
  iconSize?: number;
  menu?: boolean;
  active?: () => boolean;
  enabled?: () => boolean;
}

const RIBBON_FIELDS = 'input, select';

function stateUpdate(button: HTMLButtonElement, { active, enabled }: ButtonOptions): (() => void) | undefined {
  if (!active && !enabled) return undefined;
  return () => {
    if (active) {
      const on = active();
      button.classList.toggle('on', on);
      button.setAttribute('aria-pressed', String(on));
    }
    if (enabled) button.disabled = !enabled();
  };
}

function button(cls: string, tooltip: string, action: (b: HTMLButtonElement) => void, ...children: (Node | string | null)[]): HTMLButtonElement {
  const b = makeElement('button', { type: 'button', class: cls, title: tooltip, 'aria-label': tooltip }, ...children);
  keepSelection(b, RIBBON_FIELDS);
  b.addEventListener('click', () => action(b));
  return b;
}

const caret = () => makeElement('span', { class: 'rb-caret', html: iconSvg('down', 8) });

export function bigButton(icon: string, label: string, tooltip: string, action: (b: HTMLButtonElement) => void, options: ButtonOptions = {}): Control {
  const b = button('rb big', tooltip, action,
    makeElement('span', { class: 'rb-icon', html: iconSvg(icon, 30) }),
    makeElement('span', { class: 'rb-label' }, label, options.menu ? caret() : null));
  if (options.menu) b.setAttribute('aria-haspopup', 'menu');
  return { el: b, update: stateUpdate(b, options) };
}

export function smallButton(icon: string, tooltip: string, action: (b: HTMLButtonElement) => void, options: ButtonOptions = {}): Control {
  const b = button(options.label ? 'rb small wide' : 'rb small', tooltip, action,
    makeElement('span', { class: 'rb-icon', html: iconSvg(icon, options.iconSize ?? 16) }),
    options.label ? makeElement('span', { class: 'rb-label' }, options.label) : null,
    options.menu ? caret() : null);
  if (options.menu) b.setAttribute('aria-haspopup', 'menu');
  return { el: b, update: stateUpdate(b, options) };
}

export interface SplitOptions {
  active?: () => boolean;
  swatch?: () => string;
}

export function splitButton(icon: string, tooltip: string, main: () => void, more: (group: HTMLElement) => void, options: SplitOptions = {}): Control {
  const mainButton = button('rb small sp-main', tooltip, () => main(), makeElement('span', { class: 'rb-icon', html: iconSvg(icon, 16) }));
  const group = makeElement('div', { class: 'split', role: 'group', 'aria-label': tooltip });
  const arrow = button('rb small sp-arrow', `${tooltip} options`, () => more(group), makeElement('span', { html: iconSvg('down', 8) }));
  arrow.setAttribute('aria-haspopup', 'menu');
  group.append(mainButton, arrow);
  const activeUpdate = stateUpdate(mainButton, { active: options.active });
  const update = activeUpdate || options.swatch ? () => {
    activeUpdate?.();
    if (options.swatch) {
      const color = options.swatch();
      for (const part of mainButton.querySelectorAll<SVGElement>('.a')) {
        part.style.stroke = color;
        part.style.fill = color;
      }
    }
  } : undefined;
  return { el: group, update };
}

export interface ComboOptions {
  renderItem?: (value: string) => Node;
}

/** An editable box with a list; a typed value counts only once confirmed with Enter. */
export function comboBox(width: number, tooltip: string, items: () => string[], commit: (value: string) => void, current: () => string, options: ComboOptions = {}): Control {
  const input = makeElement('input', {
    type: 'text', class: 'combo-in', title: tooltip, 'aria-label': tooltip, spellcheck: 'false',
    role: 'combobox', 'aria-expanded': 'false', 'aria-autocomplete': 'list', style: { width: `${width}px` },
  });
  const arrow = makeElement('button', { type: 'button', class: 'combo-arrow', tabindex: '-1', 'aria-label': `${tooltip} list`, html: iconSvg('down', 8) });
  const box = makeElement('div', { class: 'combo' }, input, arrow);
  keepSelection(box, RIBBON_FIELDS);
  let list: HTMLElement | null = null;

  const closeList = () => {
    list?.remove();
    list = null;
    input.setAttribute('aria-expanded', 'false');
    document.removeEventListener('mousedown', onOutside, true);
  };
  const onOutside = (e: MouseEvent) => {
    if (!list?.contains(e.target as Node) && !box.contains(e.target as Node)) closeList();
  };
  const choose = (value: string) => {
    closeList();
    commit(value);
  };
  const openList = () => {
    const r = box.getBoundingClientRect();
    const now = current();
    list = makeElement('div', {
      class: 'menu combo-menu', role: 'listbox', 'aria-label': tooltip,
      style: { left: `${r.left}px`, top: `${r.bottom}px`, minWidth: `${r.width}px`, maxHeight: `${Math.max(160, window.innerHeight - r.bottom - 8)}px` },
    });
    for (const value of items()) {
      const row = makeElement('div', { class: value === now ? 'menu-item sel' : 'menu-item', role: 'option', 'aria-selected': String(value === now) },
        options.renderItem ? options.renderItem(value) : value);
      row.addEventListener('mousedown', (e) => e.preventDefault());
      row.addEventListener('click', () => choose(value));
      list.append(row);
    }
    document.body.append(list);
    input.setAttribute('aria-expanded', 'true');
    const sel = list.querySelector<HTMLElement>('.sel');
    if (sel) list.scrollTop = sel.offsetTop - list.clientHeight / 2 + sel.offsetHeight / 2;
    document.addEventListener('mousedown', onOutside, true);
  };
  const toggle = () => (list ? closeList() : openList());

  arrow.addEventListener('click', toggle);
  input.addEventListener('focus', () => input.select());
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      choose(input.value.trim());
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      closeList();
      input.value = current();
      input.blur();
    } else if (e.key === 'ArrowDown' && e.altKey) {
      e.preventDefault();
      toggle();
    }
  });
  input.addEventListener('blur', () => {
    setTimeout(() => {
      if (!list && document.activeElement !== input) input.value = current();
    }, 150);
  });
  return {
    el: box,
    update: () => {
      if (document.activeElement !== input) input.value = current();
    },
  };
}

export interface Group {
  label: string;
  rows: 'big' | 'stack';
  ctls: (Control | Control[])[];
}

/** A ribbon tab; `groups` builds fresh controls each time it is called. */
export interface TabDef {
  id: string;
  label: string;
  groups: () => Group[];
}

/** Fills the ribbon with a tab's groups; returns every control in the order added. */
export function renderGroups(ribbon: HTMLElement, tab: TabDef): Control[] {
  ribbon.replaceChildren();
  const all: Control[] = [];
  for (const g of tab.groups()) {
    const body = makeElement('div', { class: `grp-body ${g.rows}` });
    for (const entry of g.ctls) {
      if (Array.isArray(entry)) {
        body.append(makeElement('div', { class: 'grp-row' }, entry.map((c) => c.el)));
        all.push(...entry);
      } else {
        body.append(entry.el);
        all.push(entry);
      }
    }
    ribbon.append(makeElement('div', { class: 'grp', role: 'group', 'aria-label': g.label }, body, makeElement('div', { class: 'grp-lbl' }, g.label)));
  }
  return all;
}
