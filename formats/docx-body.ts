// The body of the main document part: the document's blocks as paragraphs and
// tables, its section properties, and the header and footer parts.
import { orientedSize, type PageSetup } from '../model/page';
import { NS, RID } from './docx-names';
import { writeList, type Flow } from './docx-lists';
import { NO_NESTING } from './docx-numbering';
import { pPrXml, twips } from './docx-paragraph';
import { inlineXml, plainText, runPropsOf, textRuns } from './docx-runs';
import { codeText } from './text-blocks';
import { contentWidth, type WriterState } from './docx-state';
import { tableXml } from './docx-tables';
import { XML_DECLARATION } from './xml';

const PAGE_BREAK = '<w:p><w:r><w:br w:type="page"/></w:r></w:p>';
const RULE_BORDER = '<w:pBdr><w:bottom w:val="single" w:sz="6" w:space="1" w:color="A0A0A0"/></w:pBdr>';

const STYLE_IDS: ReadonlyMap<string, string> = new Map([
  ['H1', 'Heading1'], ['H2', 'Heading2'], ['H3', 'Heading3'], ['H4', 'Heading4'], ['BLOCKQUOTE', 'Quote'], ['PRE', 'Code'],
]);

function styleIdOf(block: Element): string | undefined {
  if (block.tagName === 'P') {
    if (block.classList.contains('title')) return 'Title';
    if (block.classList.contains('subtitle')) return 'Subtitle';
  }
  return STYLE_IDS.get(block.tagName);
}

/** A code block's lines: line break elements and newlines both end a line. */
const codeLines = (pre: Element): string[] => codeText(pre).split('\n');

function writeBlock(block: Element, width: number, flow: Flow, state: WriterState): void {
  switch (block.tagName) {
    case 'HR':
      if (block.classList.contains('pb')) {
        // Two breaks in a row make an empty page: the first becomes a paragraph of its own.
        if (flow.breakBefore) flow.xml.push(PAGE_BREAK);
        flow.breakBefore = true;
        return;
      }
      flow.xml.push(`<w:p><w:pPr>${flow.breakBefore ? '<w:pageBreakBefore/>' : ''}${RULE_BORDER}</w:pPr></w:p>`);
      break;
    case 'UL':
    case 'OL':
      writeList(block, 0, NO_NESTING, flow, state);
      return;
    case 'TABLE':
      // A table has no paragraph to carry the break.
      if (flow.breakBefore) flow.xml.push(PAGE_BREAK);
      flow.xml.push(tableXml(block, width, state));
      break;
    case 'PRE':
      for (const line of codeLines(block)) {
        flow.xml.push(`<w:p>${pPrXml(null, { style: 'Code', breakBefore: flow.breakBefore })}${textRuns(line, '')}</w:p>`);
        flow.breakBefore = false;
      }
      break;
    default: {
      const pPr = pPrXml(block, { style: styleIdOf(block), breakBefore: flow.breakBefore });
      flow.xml.push(`<w:p>${pPr}${inlineXml(block, runPropsOf(block, {}), state)}</w:p>`);
    }
  }
  flow.breakBefore = false;
}

/** The body content of the main document part for the root's blocks; fills `state`. */
export function writeDocxBody(root: Element, page: PageSetup, state: WriterState): string {
  const flow: Flow = { xml: [], breakBefore: false };
  const width = contentWidth(page);
  for (const block of root.children) writeBlock(block, width, flow, state);
  if (flow.breakBefore) flow.xml.push(PAGE_BREAK);
  return flow.xml.join('') || '<w:p/>';
}

const FIELDS: ReadonlyMap<string, string> = new Map([['{page}', 'PAGE'], ['{pages}', 'NUMPAGES']]);

const fieldXml = (name: string) => '<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
  + `<w:r><w:instrText xml:space="preserve"> ${name} </w:instrText></w:r>`
  + '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>';

/** A header or footer part: one paragraph of the text, with fields for the page placeholders. */
export function headerFooterXml(kind: 'hdr' | 'ftr', text: string, align: 'center' | 'right'): string {
  const runs = plainText(text).split(/(\{pages?\})/)
    .map((piece) => {
      const field = FIELDS.get(piece);
      return field ? fieldXml(field) : textRuns(piece, '');
    })
    .join('');
  return `${XML_DECLARATION}<w:${kind} xmlns:w="${NS.w}" xmlns:r="${NS.r}"><w:p><w:pPr><w:jc w:val="${align}"/></w:pPr>${runs}</w:p></w:${kind}>`;
}

/** The `w:sectPr` of the page, referring to the header and footer parts when there are any. */
export function sectionXml(page: PageSetup, hasHeader: boolean, hasFooter: boolean): string {
  const { w, h } = orientedSize(page);
  return '<w:sectPr>'
    + (hasHeader ? `<w:headerReference w:type="default" r:id="${RID.header}"/>` : '')
    + (hasFooter ? `<w:footerReference w:type="default" r:id="${RID.footer}"/>` : '')
    + `<w:pgSz w:w="${twips(w)}" w:h="${twips(h)}"${page.landscape ? ' w:orient="landscape"' : ''}/>`
    + `<w:pgMar w:top="${twips(page.mt)}" w:right="${twips(page.mr)}" w:bottom="${twips(page.mb)}" w:left="${twips(page.ml)}" w:header="708" w:footer="708" w:gutter="0"/>`
    + '</w:sectPr>';
}
