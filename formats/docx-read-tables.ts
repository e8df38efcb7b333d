// The cells of a table laid on its grid: which column each starts in, how many it
// covers, and how many rows a vertically merged cell spans.
import { unwrapContainers } from './docx-read-containers';
import type { XmlNode, XmlTree } from './docx-read-xml';

export interface CellRecord {
  node: XmlNode;
  /** The first grid column, from 0. */
  col: number;
  /** Grid columns covered. */
  span: number;
  /** Vertical merge: a merged cell's first row, a row it continues into, or none. */
  vm: 'restart' | 'continue' | '';
  rowspan: number;
}

const ROWS: ReadonlySet<string> = new Set(['tr']);
const CELLS: ReadonlySet<string> = new Set(['tc']);

/** Rows and cells may sit in content controls as paragraphs do. */
const rowsOf = (xml: XmlTree, tbl: XmlNode): XmlNode[] => unwrapContainers(xml, tbl, ROWS).filter((n) => xml.tag(n) === 'tr');

function cellsOf(xml: XmlTree, tr: XmlNode): CellRecord[] {
  let col = 0;
  return unwrapContainers(xml, tr, CELLS).filter((n) => xml.tag(n) === 'tc').map((node) => {
    const tcPr = xml.child(node, 'tcPr');
    const gridSpan = Number(xml.childVal(tcPr, 'gridSpan'));
    const span = Number.isInteger(gridSpan) && gridSpan >= 1 ? gridSpan : 1;
    const vMerge = xml.child(tcPr, 'vMerge');
    const vm = !vMerge ? '' : xml.attr(vMerge, 'val') === 'restart' ? 'restart' : 'continue';
    const cell: CellRecord = { node, col, span, vm, rowspan: 1 };
    col += span;
    return cell;
  });
}

/** The cell records of a table, row by row, with the row spans of vertically merged cells. */
export function tableCells(xml: XmlTree, tbl: XmlNode): CellRecord[][] {
  const rows = rowsOf(xml, tbl).map((tr) => cellsOf(xml, tr));
  const continuing = rows.map((cells) => new Set(cells.filter((c) => c.vm === 'continue').map((c) => c.col)));
  rows.forEach((cells, r) => {
    for (const cell of cells) {
      if (cell.vm !== 'restart') continue;
      while (r + cell.rowspan < rows.length && continuing[r + cell.rowspan].has(cell.col)) cell.rowspan++;
    }
  });
  return rows;
}
