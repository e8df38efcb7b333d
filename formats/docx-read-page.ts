// The page setup of the body's last section: paper, orientation, margins, and the
// texts of the header and footer with their page-number fields.
import { defaultPageSetup, HEADER_FOOTER_MAX, normalizePageSetup, pageSizes, type PageSetup } from '../model/page';
import { readAlternative, ALTERNATE_CONTENT } from './docx-read-alternate';
import { fieldStateAfter, type FieldState } from './docx-read-fields';
import type { XmlNode, XmlTree } from './docx-read-xml';
import { TWIPS_PER_PX } from './docx-paragraph';

/** A paper size keeps its name when both dimensions are this close to it, in px. */
const SIZE_TOLERANCE = 4;

interface TextState {
  text: string;
  field: FieldState;
  /** The instruction of the field being read. */
  instr: string;
}

/** The placeholder a field instruction stands for: the page count, the page number, or nothing. */
function placeholderOf(instr: string): string {
  if (/\bNUMPAGES\b/.test(instr)) return '{pages}';
  return /\bPAGE\b/.test(instr) ? '{page}' : '';
}

function walkText(xml: XmlTree, node: XmlNode, st: TextState): void {
  for (let c = xml.firstChild(node); c; c = xml.nextSibling(c)) {
    switch (xml.tag(c)) {
      case 'p':
        if (st.text) st.text += ' ';
        walkText(xml, c, st);
        break;
      case 'fldChar': {
        const type = xml.attr(c, 'fldCharType');
        if (type === 'begin') st.instr = '';
        // A field may have no stored result; its instruction still counts.
        else if (type === 'separate' || (type === 'end' && st.field === 'instruction')) st.text += placeholderOf(st.instr);
        st.field = fieldStateAfter(xml, c, st.field);
        break;
      }
      case 'instrText':
        st.instr += xml.text(c);
        break;
      case 'fldSimple':
        st.text += placeholderOf(xml.attribute(c, 'w:instr') ?? '');
        break;
      case 't':
        if (st.field !== 'result') st.text += xml.text(c);
        break;
      case 'tab':
        if (st.field !== 'result') st.text += ' ';
        break;
      case ALTERNATE_CONTENT:
        // A text box is written once for each form; its text counts once.
        readAlternative(xml, c, (branch) => {
          const trial = { ...st };
          walkText(xml, branch, trial);
          return trial.text.trim() === st.text.trim() ? null : Object.assign(st, trial);
        });
        break;
      default:
        walkText(xml, c, st);
    }
  }
}

/** The plain text of a parsed header or footer part, paragraphs joined by spaces, "{page}" and "{pages}" for their fields. */
export function headerFooterText(xml: XmlTree, part: XmlNode): string {
  const st: TextState = { text: '', field: 'outside', instr: '' };
  walkText(xml, part, st);
  return st.text.trim().slice(0, HEADER_FOOTER_MAX);
}

/** The text of the header or footer a section refers to: the default one, else the first. */
function referencedText(xml: XmlTree, sectPr: XmlNode | undefined, tag: string, partFor: (id: string) => XmlNode | undefined): string {
  const refs = xml.childrenOf(sectPr, tag);
  const ref = refs.find((r) => xml.attr(r, 'type') === 'default') ?? refs[0];
  const id = xml.attribute(ref, 'r:id');
  const part = id === undefined ? undefined : partFor(id);
  return part ? headerFooterText(xml, part) : '';
}

const MARGINS = [['mt', 'top'], ['mr', 'right'], ['mb', 'bottom'], ['ml', 'left']] as const;

/**
 * The page setup of a section's properties (none gives the default page).
 * `partFor` gives the parsed part a relationship id of the main part names.
 */
export function pageSetupOf(xml: XmlTree, sectPr: XmlNode | undefined, partFor: (id: string) => XmlNode | undefined): PageSetup {
  const page = defaultPageSetup();
  const pgSz = xml.child(sectPr, 'pgSz');
  const w = xml.numAttr(pgSz, 'w') / TWIPS_PER_PX;
  const h = xml.numAttr(pgSz, 'h') / TWIPS_PER_PX;
  if (w > 0 && h > 0) {
    page.landscape = xml.attr(pgSz, 'orient') === 'landscape' || w > h;
    page.width = page.landscape ? h : w;
    page.height = page.landscape ? w : h;
    const near = (a: number, b: number) => Math.abs(a - b) < SIZE_TOLERANCE;
    page.size = pageSizes.find((s) => near(s.width, page.width) && near(s.height, page.height))?.name ?? 'Custom';
  }
  const pgMar = xml.child(sectPr, 'pgMar');
  for (const [field, name] of MARGINS) {
    const twips = xml.numAttr(pgMar, name);
    if (twips >= 0) page[field] = twips / TWIPS_PER_PX;
  }
  page.header = referencedText(xml, sectPr, 'headerReference', partFor);
  page.footer = referencedText(xml, sectPr, 'footerReference', partFor);
  // A footer or header holding only the page number is the automatic page number.
  if (page.footer === '{page}') {
    page.footer = '';
    page.pageNumbers = 'bottom-center';
  } else if (page.header === '{page}') {
    page.header = '';
    page.pageNumbers = 'top-right';
  }
  return normalizePageSetup(page);
}
