// A paragraph's own properties as CSS: alignment, indents, line height and the
// space around it.
import { TWIPS_PER_PX } from './docx-paragraph';
import { attr, child, childVal, numAttr, type XmlNode } from './docx-read-xml';

const ALIGN: ReadonlyMap<string, string> = new Map([
  ['center', 'center'], ['right', 'right'], ['end', 'right'], ['both', 'justify'], ['distribute', 'justify'],
]);

const px = (twips: number) => Math.round(twips / TWIPS_PER_PX);

/** The declarations of a paragraph's properties; auto spacing, right indents, keep options and tabs are not read. */
export function paragraphCss(pPr: XmlNode | undefined): string[] {
  const css: string[] = [];
  if (!pPr) return css;
  const align = ALIGN.get(childVal(pPr, 'jc') ?? '');
  if (align) css.push(`text-align: ${align}`);
  // A numbered paragraph's indents belong to its numbering level.
  const numbered = !!child(pPr, 'numPr');
  const ind = child(pPr, 'ind');
  const left = attr(ind, 'left') !== undefined ? numAttr(ind, 'left') : numAttr(ind, 'start');
  if (!numbered && left > 0) css.push(`margin-left: ${px(left)}px`);
  const firstLine = numAttr(ind, 'firstLine');
  const hanging = numAttr(ind, 'hanging');
  if (firstLine > 0) css.push(`text-indent: ${px(firstLine)}px`);
  else if (!numbered && hanging > 0) css.push(`text-indent: ${-px(hanging)}px`);
  const spacing = child(pPr, 'spacing');
  const line = numAttr(spacing, 'line');
  if (line > 0) {
    const rule = attr(spacing, 'lineRule');
    css.push(rule === undefined || rule === 'auto' ? `line-height: ${Math.round((line / 240) * 100) / 100}` : `line-height: ${px(line)}px`);
  }
  const before = numAttr(spacing, 'before');
  if (before >= 0) css.push(`margin-top: ${px(before)}px`);
  const after = numAttr(spacing, 'after');
  if (after >= 0) css.push(`margin-bottom: ${px(after)}px`);
  return css;
}
