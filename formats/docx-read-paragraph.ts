// What a paragraph's properties make of it: its kind of block, its place in a
// list, a page break before it, and its alignment, indents, line height and the
// space around it as CSS.
import { TWIPS_PER_PX } from './docx-paragraph';
import type { ReaderContext } from './docx-read-context';
import type { ParagraphForm } from './docx-read-forms';
import { MAX_LIST_LEVEL, type ListPlace } from './docx-read-lists';
import { numberingFormat } from './docx-read-numbering';
import type { StyleKind } from './docx-read-styles';
import type { XmlNode, XmlTree } from './docx-read-xml';
import { escapeXml } from './xml';

/** The element and class each paragraph kind becomes. */
const BLOCK_OF: Readonly<Record<StyleKind, { tag: string; cls?: string }>> = {
  '': { tag: 'p' }, h1: { tag: 'h1' }, h2: { tag: 'h2' }, h3: { tag: 'h3' }, h4: { tag: 'h4' },
  title: { tag: 'p', cls: 'title' }, subtitle: { tag: 'p', cls: 'subtitle' }, quote: { tag: 'blockquote' }, code: { tag: 'pre' },
};

/** Declarations as a style attribute, with its leading space; nothing for none. */
export const styleAttr = (css: readonly string[]) => (css.length ? ` style="${escapeXml(css.join('; '))}"` : '');

const ALIGN: ReadonlyMap<string, string> = new Map([
  ['center', 'center'], ['right', 'right'], ['end', 'right'], ['both', 'justify'], ['distribute', 'justify'],
]);

const px = (twips: number) => Math.round(twips / TWIPS_PER_PX);

/** The declarations of a paragraph's properties; auto spacing, right indents, keep options and tabs are not read. */
export function paragraphCss(xml: XmlTree, pPr: XmlNode | undefined): string[] {
  const css: string[] = [];
  if (!pPr) return css;
  const align = ALIGN.get(xml.childVal(pPr, 'jc') ?? '');
  if (align) css.push(`text-align: ${align}`);
  // A numbered paragraph's indents belong to its numbering level.
  const numbered = !!xml.child(pPr, 'numPr');
  const ind = xml.child(pPr, 'ind');
  const left = xml.attr(ind, 'left') !== undefined ? xml.numAttr(ind, 'left') : xml.numAttr(ind, 'start');
  if (!numbered && left > 0) css.push(`margin-left: ${px(left)}px`);
  const firstLine = xml.numAttr(ind, 'firstLine');
  const hanging = xml.numAttr(ind, 'hanging');
  if (firstLine > 0) css.push(`text-indent: ${px(firstLine)}px`);
  else if (!numbered && hanging > 0) css.push(`text-indent: ${-px(hanging)}px`);
  const spacing = xml.child(pPr, 'spacing');
  const line = xml.numAttr(spacing, 'line');
  if (line > 0) {
    const rule = xml.attr(spacing, 'lineRule');
    css.push(rule === undefined || rule === 'auto' ? `line-height: ${Math.round((line / 240) * 100) / 100}` : `line-height: ${px(line)}px`);
  }
  const before = xml.numAttr(spacing, 'before');
  if (before >= 0) css.push(`margin-top: ${px(before)}px`);
  const after = xml.numAttr(spacing, 'after');
  if (after >= 0) css.push(`margin-bottom: ${px(after)}px`);
  return css;
}

/** A paragraph border that draws only a line under an empty paragraph: the form a horizontal rule takes. */
function isRule(xml: XmlTree, pPr: XmlNode | undefined): boolean {
  const borders = xml.child(pPr, 'pBdr');
  const bottom = xml.child(borders, 'bottom');
  const val = xml.attr(bottom, 'val');
  return !!bottom && !xml.child(borders, 'top') && val !== 'none' && val !== 'nil';
}

/** The list level of a paragraph numbered by its own properties or by its style's. */
function listPlace(pPr: XmlNode | undefined, styleId: string, ctx: ReaderContext): ListPlace | null {
  const xml = ctx.xml;
  const numPr = xml.child(pPr, 'numPr');
  const byStyle = ctx.styleNumbering.get(styleId);
  const numId = xml.childVal(numPr, 'numId') ?? byStyle?.numId;
  if (numId === undefined || numId === '0') return null;
  const ilvl = Number(xml.childVal(numPr, 'ilvl') ?? byStyle?.ilvl);
  const level = Number.isInteger(ilvl) ? Math.max(0, Math.min(MAX_LIST_LEVEL, ilvl)) : 0;
  return { numId, level, format: numberingFormat(xml, ctx.numFmt, numId, level), style: styleAttr(ctx.baseCss) };
}

/** The form of a paragraph with these properties (none when `pPr` is undefined). */
export function paragraphForm(pPr: XmlNode | undefined, ctx: ReaderContext): ParagraphForm {
  const xml = ctx.xml;
  const styleId = xml.childVal(pPr, 'pStyle') ?? '';
  const kind = ctx.styleKind.get(styleId) ?? '';
  const css = paragraphCss(xml, pPr);
  if (kind === '' || kind === 'quote') css.push(...ctx.baseCss);
  const { tag, cls } = BLOCK_OF[kind];
  return {
    kind,
    pageBreakBefore: xml.isOn(xml.child(pPr, 'pageBreakBefore')),
    item: listPlace(pPr, styleId, ctx),
    rule: isRule(xml, pPr),
    open: `<${tag}${cls ? ` class="${cls}"` : ''}${styleAttr(css)}>`,
    close: `</${tag}>`,
  };
}
