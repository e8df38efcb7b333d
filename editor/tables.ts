// Tables: inserting, moving between cells, rows and columns, the header row and shading.
import { CELL_SELECTOR, CELL_TAGS } from '../model/content';
import { appendAll } from '../model/dom';
import { holdingSelection } from './commands';
import type { Editing, Selected } from './context';
import { insertBlocks, type Inserting } from './insert';

export const TABLE_MAX_ROWS = 200;
export const TABLE_MAX_COLS = 40;

export type TableOp = 'rowAbove' | 'rowBelow' | 'colLeft' | 'colRight' | 'delRow' | 'delCol' | 'delTable' | 'headerRow';

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, Math.floor(v) || 0));
const span = (c: Element) => Math.max(1, Number(c.getAttribute('colspan')) || 1);

function emptyCell(tag: 'td' | 'th'): HTMLTableCellElement {
  const c = document.createElement(tag);
  c.innerHTML = '<br>';
  return c;
}

export function insertTable(ed: Inserting, rows: number, cols: number): void {
  const r = clamp(rows, 1, TABLE_MAX_ROWS);
  const c = clamp(cols, 1, TABLE_MAX_COLS);
  const row = `<tr>${'<td><br></td>'.repeat(c)}</tr>`;
  insertBlocks(ed, `<table><tbody>${row.repeat(r)}</tbody></table>`);
  const range = ed.range();
  const top = range && ed.topOf(range.startContainer);
  const table = top?.previousElementSibling;
  if (table?.tagName === 'TABLE') ed.caretIn(table.querySelector(CELL_SELECTOR) as Element, true);
}

/** The cell around the start of a range, when it lies in the root. */
export function cellOf(ed: Selected, range: Range | null): HTMLTableCellElement | null {
  if (!range) return null;
  const c = range.startContainer;
  const el = c.nodeType === Node.ELEMENT_NODE ? (c as Element) : c.parentElement;
  const cell = el?.closest(CELL_SELECTOR) ?? null;
  return cell && ed.root.contains(cell) ? (cell as HTMLTableCellElement) : null;
}

export function cell(ed: Selected): HTMLTableCellElement | null {
  return cellOf(ed, ed.range());
}

function cellsOf(table: HTMLTableElement): HTMLTableCellElement[] {
  return Array.from(table.querySelectorAll<HTMLTableCellElement>(':scope > * > tr > td, :scope > * > tr > th'));
}

function selectContents(el: Element): void {
  const r = document.createRange();
  r.selectNodeContents(el);
  const sel = document.getSelection() as Selection;
  sel.removeAllRanges();
  sel.addRange(r);
}

/** Moves to the next or previous cell; past the last cell a row is added first. */
export function moveCell(ed: Editing, step: 1 | -1, from: HTMLTableCellElement | null = cell(ed)): void {
  if (!from) return;
  const table = from.closest('table') as HTMLTableElement;
  let cells = cellsOf(table);
  let target = cells[cells.indexOf(from) + step];
  if (!target && step === 1) {
    tableOp(ed, 'rowBelow');
    cells = cellsOf(table);
    target = cells[cells.indexOf(from) + 1];
  }
  if (target) selectContents(target);
}

/** A cell's visual column: the sum of the spans of the cells before it in its row. */
export function colIndex(c: HTMLTableCellElement): number {
  let i = 0;
  for (let p = c.previousElementSibling; p; p = p.previousElementSibling) i += span(p);
  return i;
}

function rowsOf(table: HTMLTableElement): HTMLTableRowElement[] {
  return Array.from(table.querySelectorAll<HTMLTableRowElement>(':scope > * > tr'));
}

function widthOf(table: HTMLTableElement): number {
  return Math.max(0, ...rowsOf(table).map((r) => Array.from(r.cells).reduce((n, c) => n + span(c), 0)));
}

/** The cell of a row covering a column, walking the cells and their spans. */
function cellAt(row: HTMLTableRowElement, col: number): HTMLTableCellElement | null {
  let i = 0;
  for (const c of Array.from(row.cells)) {
    i += span(c);
    if (i > col) return c;
  }
  return null;
}

function caretToColumn(ed: Selected, row: HTMLTableRowElement, col: number): void {
  const target = row.cells[Math.min(col, row.cells.length - 1)] ?? row.cells[row.cells.length - 1];
  if (target) ed.caretIn(target, true);
}

/** New cells are header cells in the header section, plain cells elsewhere. */
const cellTag = (row: HTMLTableRowElement): 'td' | 'th' => (row.parentElement?.tagName === 'THEAD' ? 'th' : 'td');

function newRow(width: number, tag: 'td' | 'th' = 'td'): HTMLTableRowElement {
  const tr = document.createElement('tr');
  for (let i = 0; i < width; i++) tr.append(emptyCell(tag));
  return tr;
}

export function tableOp(ed: Editing, op: TableOp): void {
  const current = cell(ed);
  if (!current) return;
  const row = current.parentElement as HTMLTableRowElement;
  const table = current.closest('table') as HTMLTableElement;
  const width = widthOf(table);
  const col = colIndex(current);
  ed.edit(() => {
    switch (op) {
      case 'rowAbove':
        row.before(newRow(width, cellTag(row)));
        break;
      case 'rowBelow': {
        const tr = newRow(width, cellTag(row));
        row.after(tr);
        caretToColumn(ed, tr, col);
        break;
      }
      case 'colLeft':
      case 'colRight':
        for (const r of rowsOf(table)) {
          const tag = cellTag(r);
          const at = cellAt(r, col);
          if (!at) r.append(emptyCell(tag));
          else if (op === 'colLeft') at.before(emptyCell(tag));
          else at.after(emptyCell(tag));
        }
        break;
      case 'delRow': {
        const rows = rowsOf(table);
        const i = rows.indexOf(row);
        row.remove();
        const rest = rowsOf(table);
        if (!rest.length) removeTable(ed, table);
        else caretToColumn(ed, rest[Math.min(i, rest.length - 1)], col);
        break;
      }
      case 'delCol':
        for (const r of rowsOf(table)) {
          const at = cellAt(r, col);
          if (at && span(at) > 1) {
            const s = span(at) - 1;
            if (s > 1) at.setAttribute('colspan', String(s));
            else at.removeAttribute('colspan');
          } else at?.remove();
          if (!r.cells.length) r.remove();
        }
        if (!cellsOf(table).length) removeTable(ed, table);
        else ed.caretIn(cellsOf(table)[0], true);
        break;
      case 'delTable':
        removeTable(ed, table);
        break;
      case 'headerRow':
        holdingSelection(() => toggleHeaderRow(table));
        break;
    }
  });
}

function retagCells(row: HTMLTableRowElement, tag: 'td' | 'th'): void {
  for (const c of Array.from(row.cells)) {
    const next = document.createElement(tag);
    for (const a of Array.from(c.attributes)) next.setAttribute(a.name, a.value);
    appendAll(next, Array.from(c.childNodes));
    c.replaceWith(next);
  }
}

function toggleHeaderRow(table: HTMLTableElement): void {
  const head = table.tHead;
  const first = head?.rows[0] ?? rowsOf(table)[0];
  if (!first) return;
  if (head && first.parentElement === head) {
    retagCells(first, 'td');
    let body = table.tBodies[0];
    if (!body) body = table.appendChild(document.createElement('tbody'));
    body.prepend(first);
    // Further header rows stay header rows; only an emptied head goes.
    if (!head.rows.length) head.remove();
    return;
  }
  retagCells(first, 'th');
  const thead = head ?? table.createTHead();
  thead.append(first);
}

export function removeTable(ed: Editing, table: HTMLTableElement): void {
  ed.edit(() => {
    const p = document.createElement('p');
    p.innerHTML = '<br>';
    table.replaceWith(p);
    ed.caretIn(p, true);
  });
}

export function setCellShading(ed: Editing, color: string | null): void {
  const range = ed.range();
  if (!range) return;
  let cells = ed.selectedBlocks().filter((b): b is HTMLTableCellElement => CELL_TAGS.has(b.tagName));
  if (!cells.length) {
    const c = cellOf(ed, range);
    if (!c) return;
    cells = [c];
  }
  ed.edit(() => {
    for (const c of cells) {
      if (color) c.style.backgroundColor = color;
      else c.style.removeProperty('background-color');
      if (!c.getAttribute('style')?.trim()) c.removeAttribute('style');
    }
  });
}
