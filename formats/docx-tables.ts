// Tables with fixed layout and equal columns across the text column.
import { CELL_TAGS, LIST_TAGS } from '../model/content';
import { cssColorToHex, styleOf } from './css-values';
import { writeList, type Flow } from './docx-lists';
import { NO_NESTING } from './docx-numbering';
import { pPrXml, TWIPS_PER_PX } from './docx-paragraph';
import { inlineXml, runPropsOf } from './docx-runs';
import type { WriterState } from './docx-state';

const BORDER = 'w:val="single" w:sz="4" w:space="0" w:color="808080"';
const BORDERS = ['top', 'left', 'bottom', 'right', 'insideH', 'insideV'].map((side) => `<w:${side} ${BORDER}/>`).join('');

// The largest spans the page's own table model honours.
const MAX_COLSPAN = 1000;
const MAX_ROWSPAN = 65534;

/** A span attribute as a whole number from 1 to `max`; 1 when missing or not one. */
function spanOf(cell: Element, name: string, max: number): number {
  const n = Number(cell.getAttribute(name));
  return Number.isInteger(n) && n >= 1 ? Math.min(n, max) : 1;
}

/** Rows in table order: the header section's first. */
function rowsOf(table: Element): Element[] {
  return [
    ...table.querySelectorAll(':scope > thead > tr'),
    ...table.querySelectorAll(':scope > tbody > tr, :scope > tfoot > tr, :scope > tr'),
  ];
}

const cellsOf = (row: Element) => [...row.children].filter((c) => CELL_TAGS.has(c.tagName));

const widthXml = (w: number, span: number) => `<w:tcW w:w="${w}" w:type="dxa"/>${span > 1 ? `<w:gridSpan w:val="${span}"/>` : ''}`;

function cellXml(cell: Element, w: number, span: number, restart: boolean, state: WriterState): string {
  const fill = cssColorToHex(styleOf(cell).get('background-color') ?? '');
  const tcPr = widthXml(w, span) + (restart ? '<w:vMerge w:val="restart"/>' : '')
    + (fill ? `<w:shd w:val="clear" w:color="auto" w:fill="${fill}"/>` : '');
  // A header cell is bold unless its own style says otherwise, as on the page.
  const props = runPropsOf(cell, cell.tagName === 'TH' ? { b: true } : {});
  const lists: Flow = { xml: [], breakBefore: false };
  for (const child of cell.children) if (LIST_TAGS.has(child.tagName)) writeList(child, 0, NO_NESTING, lists, state);
  return `<w:tc><w:tcPr>${tcPr}</w:tcPr><w:p>${pPrXml(cell, {})}${inlineXml(cell, props, state)}</w:p>${lists.xml.join('')}</w:tc>`;
}

/** The `w:tbl` of a table across `width` px; "" for a table without cells. */
export function tableXml(table: Element, width: number, state: WriterState): string {
  const rows = rowsOf(table);
  const cols = rows.reduce((most, r) => Math.max(most, cellsOf(r).reduce((sum, c) => sum + spanOf(c, 'colspan', MAX_COLSPAN), 0)), 0);
  if (!cols) return '';
  const g = Math.floor((width * TWIPS_PER_PX) / cols);
  let x = `<w:tbl><w:tblPr><w:tblW w:w="${g * cols}" w:type="dxa"/><w:tblBorders>${BORDERS}</w:tblBorders>`
    + '<w:tblLayout w:type="fixed"/><w:tblCellMar><w:left w:w="100" w:type="dxa"/><w:right w:w="100" w:type="dxa"/></w:tblCellMar></w:tblPr>'
    + `<w:tblGrid>${`<w:gridCol w:w="${g}"/>`.repeat(cols)}</w:tblGrid>`;
  // Per column: rows a cell above still covers, and how many columns it spans.
  const merges = Array.from({ length: cols }, () => ({ left: 0, span: 1 }));
  for (const row of rows) {
    x += `<w:tr>${row.parentElement?.tagName === 'THEAD' ? '<w:trPr><w:tblHeader/></w:trPr>' : ''}`;
    const cells = cellsOf(row);
    let next = 0;
    for (let c = 0; c < cols;) {
      const merge = merges[c];
      if (merge.left > 0) {
        x += `<w:tc><w:tcPr>${widthXml(g * merge.span, merge.span)}<w:vMerge/></w:tcPr><w:p/></w:tc>`;
        merge.left--;
        c += merge.span;
        continue;
      }
      const cell = cells[next++];
      if (!cell) {
        x += `<w:tc><w:tcPr>${widthXml(g, 1)}</w:tcPr><w:p/></w:tc>`;
        c++;
        continue;
      }
      const span = Math.min(spanOf(cell, 'colspan', MAX_COLSPAN), cols - c);
      const rowSpan = spanOf(cell, 'rowspan', MAX_ROWSPAN);
      if (rowSpan > 1) merges[c] = { left: rowSpan - 1, span };
      x += cellXml(cell, g * span, span, rowSpan > 1, state);
      c += span;
    }
    x += '</w:tr>';
  }
  return `${x}</w:tbl>`;
}
