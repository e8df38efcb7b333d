// The drop-down menus and pickers of the ribbon and the status bar. Each reads the
// editor when it opens, keeps no state, and passes the choice to one editor
// operation or to `updatePage`. Each returns its box, so that a caller opening it
// from the keyboard can move the focus into it.
import type { ListKind } from '../editor/blocks';
import { marginPresets, pageSizes, type PageNumbers } from '../model/page';
import { iconSvg } from './icons';
import { promptBox, showDialog } from './kit/dialog';
import { makeElement } from './kit/element';
import { closeMenus, showMenu, showPopup, type MenuItem } from './kit/menu';
import { toast } from './kit/toast';
import { fitPage, pageSetupDialog, updatePage, type MenuShell } from './page-setup';

/** The first marker of each kind is the default one, which a list carries as no style at all. */
const LIST_MARKERS: Readonly<Record<ListKind, readonly (readonly [string, string])[]>> = {
  ul: [['disc', '● Filled circle'], ['circle', '○ Hollow circle'], ['square', '■ Square']],
  ol: [['decimal', '1. 2. 3.'], ['lower-alpha', 'a. b. c.'], ['upper-alpha', 'A. B. C.'], ['lower-roman', 'i. ii. iii.'], ['upper-roman', 'I. II. III.']],
};

const LINE_HEIGHTS: readonly (readonly [number, string])[] = [
  [1, 'Single (1.0)'], [1.15, '1.15'], [1.5, '1.5'], [2, 'Double (2.0)'], [2.5, '2.5'], [3, '3'],
];
/** The space the spacing menu adds before or after a paragraph, in px. */
const PARAGRAPH_SPACE = 16;

const TABLE_PICKER_ROWS = 8;
const TABLE_PICKER_COLS = 10;
const TABLE_DIALOG_MAX_ROWS = 200;
const TABLE_DIALOG_MAX_COLS = 40;

const SYMBOLS = Array.from(
  '©®™°±×÷≠≤≥≈∞µ¶§†‡•…–—‘’“”«»€£¥¢₹←↑→↓↔⇒✓✔✗★☆♥☐☑αβγδεθλπσφωΩΔΣ½¼¾¹²³‰√∑∫∂∆∇∈∉∩∪⊂⊃∀∃¬∧∨',
);

const ZOOM_STEPS: readonly number[] = [50, 75, 90, 100, 125, 150, 200];

const NUMBER_TEXT = /^\d{1,6}$/;
const NOT_IN_LIST = 'Put the cursor in a numbered list first.';

/** A row and its description, as the page menus show them. */
const described = (name: string, desc: string) => `${name}  \u2014  ${desc}`;

export function listMenu(app: MenuShell, anchor: Element, kind: ListKind): HTMLElement {
  const ed = app.ed;
  const rows: MenuItem[] = LIST_MARKERS[kind].map(([key, label], i) => ({ label, cmd: () => ed.toggleList(kind, i === 0 ? '' : key) }));
  const last: MenuItem = kind === 'ol'
    ? { label: 'Restart numbering at\u2026', cmd: () => void restartNumbering(app) }
    : { label: 'Remove list', disabled: ed.state().list !== 'ul', cmd: () => ed.toggleList('ul') };
  return showMenu(anchor, [...rows, { sep: true }, last]);
}

export async function restartNumbering(app: MenuShell): Promise<void> {
  const ed = app.ed;
  const start = ed.ensureSelection().startContainer;
  const list = (start instanceof Element ? start : start.parentElement)?.closest('ol');
  if (!list || !ed.root.contains(list)) {
    toast(NOT_IN_LIST);
    return;
  }
  const text = await promptBox('Set Numbering Value', 'Start at:', list.getAttribute('start') ?? '1',
    (t) => (NUMBER_TEXT.test(t.trim()) ? null : 'Enter a whole number.'));
  if (text === null || !list.isConnected) return;
  const n = Number(text.trim());
  ed.edit(() => {
    if (n === 1) list.removeAttribute('start');
    else list.setAttribute('start', String(n));
  });
}

export function spacingMenu(app: MenuShell, anchor: Element): HTMLElement {
  const ed = app.ed;
  const current = ed.state().lineHeight;
  return showMenu(anchor, [
    ...LINE_HEIGHTS.map(([value, label]) => ({ label, checked: current === value, cmd: () => ed.setLineHeight(value) })),
    { label: 'Default', checked: current === 0, cmd: () => ed.setLineHeight(null) },
    { sep: true },
    { label: 'Add space before paragraph', cmd: () => ed.setSpacing(PARAGRAPH_SPACE, null) },
    { label: 'Remove space before paragraph', cmd: () => ed.setSpacing(0, null) },
    { label: 'Add space after paragraph', cmd: () => ed.setSpacing(null, PARAGRAPH_SPACE) },
    { label: 'Remove space after paragraph', cmd: () => ed.setSpacing(null, 0) },
  ]);
}

export function tablePicker(app: MenuShell, anchor: Element): HTMLElement {
  const label = makeElement('div', { class: 'tp-label' }, 'Insert Table');
  const grid = makeElement('div', { class: 'tp-grid', role: 'grid' });
  const cells: HTMLButtonElement[] = [];
  const point = (rows: number, cols: number) => {
    for (const cell of cells) cell.classList.toggle('on', Number(cell.dataset.row) <= rows && Number(cell.dataset.col) <= cols);
    label.textContent = `${cols} \u00d7 ${rows} Table`;
  };
  for (let r = 1; r <= TABLE_PICKER_ROWS; r++) {
    for (let c = 1; c <= TABLE_PICKER_COLS; c++) {
      const cell = makeElement('button', {
        type: 'button', class: 'tp-cell', 'data-row': r, 'data-col': c, 'aria-label': `${c} \u00d7 ${r}`,
        onMouseenter: () => point(r, c),
        onFocus: () => point(r, c),
        onClick: () => {
          closeMenus();
          app.ed.insertTable(r, c);
        },
      });
      cells.push(cell);
    }
  }
  grid.append(...cells);
  grid.addEventListener('keydown', (e) => {
    const at = cells.indexOf(document.activeElement as HTMLButtonElement);
    const step = { ArrowRight: 1, ArrowLeft: -1, ArrowDown: TABLE_PICKER_COLS, ArrowUp: -TABLE_PICKER_COLS }[e.key];
    if (at < 0 || step === undefined) return;
    e.preventDefault();
    cells[Math.min(cells.length - 1, Math.max(0, at + step))].focus();
  });
  const more = makeElement('button', {
    type: 'button', class: 'menu-item',
    onClick: () => {
      closeMenus();
      tableDialog(app);
    },
  }, makeElement('span', { class: 'mi-icon', html: iconSvg('table', 16) }), makeElement('span', { class: 'mi-label' }, 'Insert Table\u2026'));
  return showPopup(anchor, makeElement('div', { class: 'tp' }, label, grid, makeElement('div', { class: 'menu-sep' }), more));
}

export function tableDialog(app: MenuShell): void {
  const field = (max: number) => makeElement('input', { type: 'number', class: 'txt num', value: '3', min: '1', max: String(max) });
  const cols = field(TABLE_DIALOG_MAX_COLS);
  const rows = field(TABLE_DIALOG_MAX_ROWS);
  showDialog({
    title: 'Insert Table',
    width: 300,
    content: makeElement('div', { class: 'form' },
      makeElement('label', null, 'Number of columns:', cols), makeElement('label', null, 'Number of rows:', rows)),
    buttons: [
      // The editor keeps the counts within its limits; an empty or zero field means one.
      { label: 'OK', primary: true, onClick: () => app.ed.insertTable(Number(rows.value) || 1, Number(cols.value) || 1) },
      { label: 'Cancel' },
    ],
  });
}

/** "U+" and the code point in upper-case hexadecimal, at least four digits. */
function codePointName(symbol: string): string {
  return `U+${(symbol.codePointAt(0) ?? 0).toString(16).toUpperCase().padStart(4, '0')}`;
}

export function symbolPicker(app: MenuShell, anchor: Element): HTMLElement {
  const grid = makeElement('div', { class: 'sym-grid' }, SYMBOLS.map((symbol) => makeElement('button', {
    type: 'button', class: 'sym', title: codePointName(symbol),
    onClick: () => {
      closeMenus();
      app.ed.insertText(symbol);
    },
  }, symbol)));
  return showPopup(anchor, grid);
}

/** The six forms of the date menu, all of one moment, in the user's locale and time zone. */
function dateForms(now: Date): string[] {
  const two = (n: number) => String(n).padStart(2, '0');
  const longDate: Intl.DateTimeFormatOptions = { day: 'numeric', month: 'long', year: 'numeric' };
  return [
    now.toLocaleDateString(),
    now.toLocaleDateString(undefined, longDate),
    now.toLocaleDateString(undefined, { weekday: 'long', ...longDate }),
    `${String(now.getFullYear()).padStart(4, '0')}-${two(now.getMonth() + 1)}-${two(now.getDate())}`,
    now.toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' }),
    now.toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' }),
  ];
}

export function dateMenu(app: MenuShell, anchor: Element): HTMLElement {
  // Read once: rows read one by one around midnight could show two different days.
  return showMenu(anchor, dateForms(new Date()).map((text) => ({ label: text, cmd: () => app.ed.insertText(text) })));
}

export function pageNumMenu(app: MenuShell, anchor: Element): HTMLElement {
  const current = app.ed.page.pageNumbers;
  const row = (label: string, value: PageNumbers): MenuItem => ({
    label, checked: current === value, cmd: () => updatePage(app, { pageNumbers: value }),
  });
  return showMenu(anchor, [
    row('Bottom of page, center', 'bottom-center'),
    row('Bottom of page, right', 'bottom-right'),
    row('Top of page, right', 'top-right'),
    { sep: true },
    { label: 'Remove page numbers', disabled: current === 'none', cmd: () => updatePage(app, { pageNumbers: 'none' }) },
  ]);
}

export function marginsMenu(app: MenuShell, anchor: Element): HTMLElement {
  const page = app.ed.page;
  return showMenu(anchor, [
    ...marginPresets.map(({ name, desc, m: [mt, mr, mb, ml] }) => ({
      label: described(name, desc),
      checked: page.mt === mt && page.mr === mr && page.mb === mb && page.ml === ml,
      cmd: () => updatePage(app, { mt, mr, mb, ml }),
    })),
    { sep: true },
    { label: 'Custom Margins\u2026', cmd: () => pageSetupDialog(app, 'page') },
  ]);
}

export function sizeMenu(app: MenuShell, anchor: Element): HTMLElement {
  const page = app.ed.page;
  return showMenu(anchor, [
    ...pageSizes.map(({ name, width, height, label }) => ({
      label: described(name, label),
      checked: page.size === name,
      cmd: () => updatePage(app, { size: name, width, height }),
    })),
    { sep: true },
    { label: 'More Paper Sizes\u2026', cmd: () => pageSetupDialog(app, 'page') },
  ]);
}

export function zoomMenu(app: MenuShell, anchor: Element): HTMLElement {
  const ed = app.ed;
  const current = Math.round(ed.zoom * 100);
  return showMenu(anchor, [
    ...ZOOM_STEPS.map((n) => ({ label: `${n}%`, checked: current === n, cmd: () => ed.setZoom(n / 100) })),
    { sep: true },
    { label: 'Page width', cmd: () => ed.fitWidth() },
    { label: 'Whole page', cmd: () => fitPage(app) },
  ]);
}
