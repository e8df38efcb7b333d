// The blocks of the document body, and of table cells, as HTML: paragraphs by
// style, list paragraphs as lists, rules, page breaks and tables.
import { unwrapContainers } from './docx-read-containers';
import type { ReaderContext } from './docx-read-context';
import { addListItem, closeLists, MAX_LIST_LEVEL, newListState, type ListState } from './docx-read-lists';
import { numberingFormat } from './docx-read-numbering';
import { paragraphCss } from './docx-read-paragraph';
import { hexColour, inlineToHtml, type ParagraphFlags } from './docx-read-runs';
import type { StyleKind } from './docx-read-styles';
import { tableCells } from './docx-read-tables';
import { attr, child, childVal, isOn, type XmlNode } from './docx-read-xml';
import { escapeXml } from './xml';

const BLOCKS: ReadonlySet<string> = new Set(['p', 'tbl']);
const PAGE_BREAK = '<hr class="pb">';

/** The element and class each paragraph kind becomes. */
const BLOCK_OF: Readonly<Record<StyleKind, { tag: string; cls?: string }>> = {
  '': { tag: 'p' }, h1: { tag: 'h1' }, h2: { tag: 'h2' }, h3: { tag: 'h3' }, h4: { tag: 'h4' },
  title: { tag: 'p', cls: 'title' }, subtitle: { tag: 'p', cls: 'subtitle' }, quote: { tag: 'blockquote' }, code: { tag: 'pre' },
};

const styleAttr = (css: readonly string[]) => (css.length ? ` style="${escapeXml(css.join('; '))}"` : '');

/** The HTML being written for a sequence of blocks. */
interface Flow {
  ctx: ReaderContext;
  inCell: boolean;
  out: string[];
  lists: ListState;
  /** Lines written in a cell so far. */
  lines: number;
}

/** Appends a line of a cell: cell paragraphs, empty ones too, become lines separated by line breaks. */
function appendLine(flow: Flow, html: string): void {
  if (flow.lines++) flow.out.push('<br>');
  flow.out.push(html);
}

/** A paragraph border that draws only a line under an empty paragraph: the form a horizontal rule takes. */
function isRule(pPr: XmlNode | undefined): boolean {
  const borders = child(pPr, 'pBdr');
  const bottom = child(borders, 'bottom');
  const val = attr(bottom, 'val');
  return !!bottom && !child(borders, 'top') && val !== 'none' && val !== 'nil';
}

function paragraph(p: XmlNode, flow: Flow): void {
  const { ctx, inCell, out, lists } = flow;
  const pPr = child(p, 'pPr');
  const styleId = childVal(pPr, 'pStyle') ?? '';
  const kind = ctx.styleKind.get(styleId) ?? '';
  const flags: ParagraphFlags = { pageBreakBefore: isOn(child(pPr, 'pageBreakBefore')), pageBreakAfter: false };
  const html = inlineToHtml(p, ctx, flags);
  if (inCell) {
    appendLine(flow, html);
    return;
  }
  if (flags.pageBreakBefore) {
    closeLists(lists, out);
    out.push(PAGE_BREAK);
  }
  const numPr = child(pPr, 'numPr');
  const byStyle = ctx.styleNumbering.get(styleId);
  const numId = childVal(numPr, 'numId') ?? byStyle?.numId;
  if (numId !== undefined && numId !== '0') {
    const ilvl = Number(childVal(numPr, 'ilvl') ?? byStyle?.ilvl);
    const level = Number.isInteger(ilvl) ? Math.max(0, Math.min(MAX_LIST_LEVEL, ilvl)) : 0;
    addListItem(lists, out, { numId, level, format: numberingFormat(ctx.numFmt, numId, level), css: ctx.baseCss, html });
    if (flags.pageBreakAfter) {
      closeLists(lists, out);
      out.push(PAGE_BREAK);
    }
    return;
  }
  closeLists(lists, out);
  if (!html && kind === '') {
    if (flags.pageBreakAfter) {
      out.push(PAGE_BREAK);
      return;
    }
    if (isRule(pPr)) {
      out.push('<hr>');
      return;
    }
  }
  const css = paragraphCss(pPr);
  // Pushed one by one: a spread call is slow, even of nothing, and this runs for every paragraph.
  if (kind === '' || kind === 'quote') for (const declaration of ctx.baseCss) css.push(declaration);
  const { tag, cls } = BLOCK_OF[kind];
  // In pieces rather than one string: the final join copies each once.
  out.push(`<${tag}${cls ? ` class="${cls}"` : ''}${styleAttr(css)}>`, html || '<br>', `</${tag}>`);
  if (flags.pageBreakAfter) out.push(PAGE_BREAK);
}

/** A table nested in a cell: one line per row, the texts of its cells separated by spaces. */
function nestedTable(tbl: XmlNode, flow: Flow): void {
  for (const row of tableCells(tbl)) {
    const line = row.map((cell) => blocksToHtml(cell.node.children, flow.ctx, true)).filter((html) => html).join(' ');
    if (line) appendLine(flow, line);
  }
}

/** The HTML of block-level nodes: the body's (`inCell` false) or a table cell's. */
export function blocksToHtml(nodes: readonly XmlNode[], ctx: ReaderContext, inCell: boolean): string {
  const flow: Flow = { ctx, inCell, out: [], lists: newListState(), lines: 0 };
  for (const node of unwrapContainers(nodes, BLOCKS)) {
    if (node.tag === 'tbl') {
      closeLists(flow.lists, flow.out);
      if (inCell) nestedTable(node, flow);
      else flow.out.push(tableHtml(node, ctx));
    } else if (node.tag === 'p') {
      paragraph(node, flow);
    }
  }
  closeLists(flow.lists, flow.out);
  return flow.out.join('');
}

/**
 * A cell's style: the alignment, indents and spacing of its first paragraph (the
 * cell's lines share one block on the page), then its shading; white shading is
 * the page's own and is dropped.
 */
function cellCss(tc: XmlNode): string[] {
  const first = unwrapContainers(tc.children, BLOCKS).find((n) => n.tag === 'p');
  const css = paragraphCss(child(first, 'pPr'));
  const fill = hexColour(attr(child(child(tc, 'tcPr'), 'shd'), 'fill'));
  if (fill && fill !== '#ffffff') css.push(`background-color: ${fill}`);
  return css;
}

/** A table: every row and cell as written, merged cells as spans; header rows, widths and borders are not read. */
export function tableHtml(tbl: XmlNode, ctx: ReaderContext): string {
  let html = '<table><tbody>';
  for (const row of tableCells(tbl)) {
    html += '<tr>';
    for (const cell of row) {
      if (cell.vm === 'continue') continue;
      const spans = (cell.span > 1 ? ` colspan="${cell.span}"` : '') + (cell.rowspan > 1 ? ` rowspan="${cell.rowspan}"` : '');
      // An empty cell holds a line break, as an empty block does.
      html += `<td${spans}${styleAttr(cellCss(cell.node))}>${blocksToHtml(cell.node.children, ctx, true) || '<br>'}</td>`;
    }
    html += '</tr>';
  }
  return `${html}</tbody></table>`;
}
