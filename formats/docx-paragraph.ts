// Paragraph properties: style, page break, numbering and the block's own spacing,
// indents and alignment.
import { cssLengthToPx, styleOf } from './css-values';

export interface ParaOptions {
  style?: string;
  breakBefore?: boolean;
  num?: { id: number; level: number };
}

export const TWIPS_PER_PX = 15;

const JC: ReadonlyMap<string, string> = new Map([['center', 'center'], ['right', 'right'], ['justify', 'both'], ['left', 'left']]);

/** A length in px as twentieths of a point. */
export const twips = (px: number): number => Math.round(px * TWIPS_PER_PX);
const lengthTwips = (value: string | undefined): number | null => {
  const px = value === undefined ? null : cssLengthToPx(value);
  return px === null ? null : twips(px);
};

/** `w:line` and `w:lineRule` for a line height: proportional for a number or percentage, exact for a length. */
function lineSpacing(value: string): string {
  const v = value.trim();
  let line: number | null;
  let rule = 'auto';
  if (/^\d+(?:\.\d+)?$/.test(v)) line = Math.round(Number(v) * 240);
  else if (/^\d+(?:\.\d+)?%$/.test(v)) line = Math.round((parseFloat(v) / 100) * 240);
  else {
    line = lengthTwips(v);
    rule = 'exact';
  }
  return line && line > 0 ? ` w:line="${line}" w:lineRule="${rule}"` : '';
}

function spacingXml(style: Map<string, string>): string {
  // Word keeps no negative space between paragraphs and takes a negative value for a
  // damaged file; the nearest it can show is none.
  const before = lengthTwips(style.get('margin-top'));
  const after = lengthTwips(style.get('margin-bottom'));
  let attrs = '';
  if (before !== null) attrs += ` w:before="${Math.max(0, before)}"`;
  if (after !== null) attrs += ` w:after="${Math.max(0, after)}"`;
  const lineHeight = style.get('line-height');
  if (lineHeight !== undefined) attrs += lineSpacing(lineHeight);
  return attrs && `<w:spacing${attrs}/>`;
}

function indentXml(style: Map<string, string>, numbered: boolean): string {
  // A numbered paragraph takes its left indent from the numbering level.
  const left = numbered ? null : lengthTwips(style.get('margin-left'));
  const first = lengthTwips(style.get('text-indent'));
  let attrs = '';
  if (left) attrs += ` w:left="${left}"`;
  if (first) attrs += first > 0 ? ` w:firstLine="${first}"` : ` w:hanging="${-first}"`;
  return attrs && `<w:ind${attrs}/>`;
}

/** The `w:pPr` of a paragraph for the element (or none) and the options; "" when nothing applies. */
export function pPrXml(el: Element | null, opts: ParaOptions): string {
  let x = '';
  if (opts.style) x += `<w:pStyle w:val="${opts.style}"/>`;
  if (opts.breakBefore) x += '<w:pageBreakBefore/>';
  if (opts.num) x += `<w:numPr><w:ilvl w:val="${opts.num.level}"/><w:numId w:val="${opts.num.id}"/></w:numPr>`;
  if (el) {
    const style = styleOf(el);
    x += spacingXml(style) + indentXml(style, !!opts.num);
    const jc = JC.get(style.get('text-align')?.trim().toLowerCase() ?? '');
    if (jc) x += `<w:jc w:val="${jc}"/>`;
  }
  return x && `<w:pPr>${x}</w:pPr>`;
}
