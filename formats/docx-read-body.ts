// The blocks of the document body, and of table cells, as HTML: paragraphs by
// style, list paragraphs as lists, rules, page breaks and tables.
import { unwrapContainers } from './docx-read-containers';
import { byMarkup, type ReaderContext } from './docx-read-context';
import { addListItem, closeLists, newListState, type ListState } from './docx-read-lists';
import { paragraphCss, paragraphForm, styleAttr } from './docx-read-paragraph';
import { Pieces } from './docx-read-pieces';
import { hexColour, inlineToHtml, newInlineState, type InlineState } from './docx-read-runs';
import { tableCells } from './docx-read-tables';
import type { XmlNode, XmlTree } from './docx-read-xml';

const BLOCKS: ReadonlySet<string> = new Set(['p', 'tbl']);
const PAGE_BREAK = '<hr class="pb">';

/** The HTML being written for a sequence of blocks. */
interface Flow {
  ctx: ReaderContext;
  inCell: boolean;
  out: Pieces;
  lists: ListState;
  /** Lines written in a cell so far. */
  lines: number;
  inline: InlineState;
}

/** Starts a line of a cell: cell paragraphs, empty ones too, become lines separated by line breaks. */
function newLine(flow: Flow): void {
  if (flow.lines++) flow.out.push('<br>');
}

function paragraph(p: XmlNode, flow: Flow): void {
  const { ctx, inCell, out, lists } = flow;
  const form = byMarkup(ctx.paragraphForms, ctx.xml.child(p, 'pPr'), paragraphForm, ctx);
  const pieces = inlineToHtml(p, flow.inline);
  const { flags } = flow.inline;
  if (inCell) {
    newLine(flow);
    out.append(pieces);
    return;
  }
  if (form.pageBreakBefore) {
    closeLists(lists, out);
    out.push(PAGE_BREAK);
  }
  if (form.item) {
    addListItem(lists, out, form.item, pieces);
    if (flags.pageBreakAfter) {
      closeLists(lists, out);
      out.push(PAGE_BREAK);
    }
    return;
  }
  closeLists(lists, out);
  if (!pieces.length && form.kind === '') {
    if (flags.pageBreakAfter) {
      out.push(PAGE_BREAK);
      return;
    }
    if (form.rule) {
      out.push('<hr>');
      return;
    }
  }
  out.push(form.open);
  out.append(pieces, '<br>');
  out.push(form.close);
  if (flags.pageBreakAfter) out.push(PAGE_BREAK);
}

/** A table nested in a cell: one line per row, the texts of its cells separated by spaces. */
function nestedTable(tbl: XmlNode, flow: Flow): void {
  for (const row of tableCells(flow.ctx.xml, tbl)) {
    const line = row.map((cell) => blocksToHtml(cell.node, flow.ctx, true)).filter((html) => html).join(' ');
    if (line) {
      newLine(flow);
      flow.out.push(line);
    }
  }
}

/**
 * Writes the HTML of the blocks in the body (`inCell` false) or in a table cell
 * into `out`; the body and its cells share one inline state.
 */
function blocksInto(parent: XmlNode, inline: InlineState, inCell: boolean, out: Pieces): void {
  const { ctx } = inline;
  const xml = ctx.xml;
  const flow: Flow = { ctx, inCell, out, lists: newListState(), lines: 0, inline };
  const blocks = unwrapContainers(xml, parent, BLOCKS);
  // Indexed: JavaScriptCore runs a loop over an array's iterator several times slower until it has optimised it.
  for (let k = 0; k < blocks.length; k++) {
    const node = blocks[k];
    const tag = xml.tag(node);
    if (tag === 'tbl') {
      closeLists(flow.lists, out);
      if (inCell) nestedTable(node, flow);
      else table(node, inline, out);
    } else if (tag === 'p') {
      paragraph(node, flow);
    }
  }
  closeLists(flow.lists, out);
}

/** The HTML of the blocks in the body (`inCell` false) or in a table cell. */
export function blocksToHtml(parent: XmlNode, ctx: ReaderContext, inCell: boolean): string {
  const out = new Pieces();
  blocksInto(parent, newInlineState(ctx), inCell, out);
  return out.join();
}

/**
 * A cell's style: the alignment, indents and spacing of its first paragraph (the
 * cell's lines share one block on the page), then its shading; white shading is
 * the page's own and is dropped.
 */
function cellCss(xml: XmlTree, tc: XmlNode): string[] {
  const first = unwrapContainers(xml, tc, BLOCKS).find((n) => xml.tag(n) === 'p');
  const css = paragraphCss(xml, xml.child(first, 'pPr'));
  const fill = hexColour(xml.attr(xml.child(xml.child(tc, 'tcPr'), 'shd'), 'fill'));
  if (fill && fill !== '#ffffff') css.push(`background-color: ${fill}`);
  return css;
}

/** A table: every row and cell as written, merged cells as spans; header rows, widths and borders are not read. */
function table(tbl: XmlNode, inline: InlineState, out: Pieces): void {
  const { ctx } = inline;
  out.push('<table><tbody>');
  for (const row of tableCells(ctx.xml, tbl)) {
    out.push('<tr>');
    for (const cell of row) {
      if (cell.vm === 'continue') continue;
      const spans = (cell.span > 1 ? ` colspan="${cell.span}"` : '') + (cell.rowspan > 1 ? ` rowspan="${cell.rowspan}"` : '');
      out.push(`<td${spans}${styleAttr(cellCss(ctx.xml, cell.node))}>`);
      const start = out.length;
      blocksInto(cell.node, inline, true, out);
      // An empty cell holds a line break, as an empty block does.
      if (out.length === start) out.push('<br>');
      out.push('</td>');
    }
    out.push('</tr>');
  }
  out.push('</tbody></table>');
}
