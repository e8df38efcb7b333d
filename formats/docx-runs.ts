// Inline content as WordprocessingML runs: the formatting a run inherits from the
// elements above it, text, line breaks, links and pictures.
import { cssColorToHex, cssFontSizeToPt, styleOf } from './css-values';
import { REL } from './docx-names';
import { pictureXml } from './docx-picture';
import { addRelationship, type WriterState } from './docx-state';
import { escapeXmlText } from './xml';

/** The formatting a run inherits; every field is optional. */
export interface RunProps {
  b?: boolean;
  i?: boolean;
  u?: boolean;
  s?: boolean;
  va?: 'superscript' | 'subscript';
  code?: boolean;
  /** Six upper-case hex digits. */
  color?: string;
  /** Text background, written as shading. */
  shd?: string;
  font?: string;
  /** Font size in pt. */
  sz?: number;
}

const LINK_COLOR = '0563C1';

/** Formatting each element kind sets. */
const KIND_PROPS: Readonly<Record<string, RunProps>> = {
  B: { b: true }, STRONG: { b: true }, I: { i: true }, EM: { i: true }, U: { u: true }, S: { s: true },
  SUB: { va: 'subscript' }, SUP: { va: 'superscript' }, CODE: { code: true }, A: { u: true },
};

/** Blocks, items and cells: their background is not a text background. */
const NO_TEXT_BACKGROUND: ReadonlySet<string> = new Set(['P', 'LI', 'TD', 'TH', 'H1', 'H2', 'H3', 'H4', 'BLOCKQUOTE', 'PRE']);

/** The formatting of an element's runs: its parent's, changed by its kind and then its own style. */
export function runPropsOf(el: Element, parent: RunProps): RunProps {
  const p: RunProps = { ...parent, ...KIND_PROPS[el.tagName] };
  if (el.tagName === 'A' && !p.color) p.color = LINK_COLOR;
  const style = styleOf(el);
  const weight = style.get('font-weight')?.toLowerCase();
  if (weight !== undefined) {
    const n = Number(weight);
    if (weight === 'bold' || (weight !== '' && n >= 600)) p.b = true;
    else if (weight === 'normal' || (weight !== '' && n < 600)) p.b = false;
  }
  const fontStyle = style.get('font-style')?.toLowerCase();
  if (fontStyle === 'italic') p.i = true;
  else if (fontStyle === 'normal') p.i = false;
  const decoration = (style.get('text-decoration-line') ?? style.get('text-decoration'))?.toLowerCase() ?? '';
  if (decoration.includes('underline')) p.u = true;
  if (decoration.includes('line-through')) p.s = true;
  const align = style.get('vertical-align')?.toLowerCase();
  if (align === 'super') p.va = 'superscript';
  else if (align === 'sub') p.va = 'subscript';
  const color = cssColorToHex(style.get('color') ?? '');
  if (color) p.color = color;
  if (!NO_TEXT_BACKGROUND.has(el.tagName)) {
    const shd = cssColorToHex(style.get('background-color') ?? '');
    if (shd) p.shd = shd;
  }
  const font = (style.get('font-family') ?? '').split(',')[0].replace(/["']/g, '').trim();
  if (font) p.font = font;
  const sz = cssFontSizeToPt(style.get('font-size') ?? '', p.sz ?? 11);
  if (sz !== null) p.sz = sz;
  return p;
}

/** The `w:rPr` of runs with the formatting, or "" when none is set. */
export function rPrXml(p: RunProps): string {
  let x = '';
  if (p.code) x += '<w:rFonts w:ascii="Consolas" w:hAnsi="Consolas" w:cs="Consolas"/>';
  else if (p.font) {
    const f = escapeXmlText(p.font);
    x += `<w:rFonts w:ascii="${f}" w:hAnsi="${f}" w:cs="${f}" w:eastAsia="${f}"/>`;
  }
  if (p.b) x += '<w:b/><w:bCs/>';
  if (p.i) x += '<w:i/><w:iCs/>';
  if (p.s) x += '<w:strike/>';
  if (p.color) x += `<w:color w:val="${p.color}"/>`;
  if (p.sz !== undefined) {
    const half = Math.min(3276, Math.max(2, Math.round(p.sz * 2)));
    x += `<w:sz w:val="${half}"/><w:szCs w:val="${half}"/>`;
  }
  if (p.u) x += '<w:u w:val="single"/>';
  if (p.shd) x += `<w:shd w:val="clear" w:color="auto" w:fill="${p.shd}"/>`;
  if (p.va) x += `<w:vertAlign w:val="${p.va}"/>`;
  return x && `<w:rPr>${x}</w:rPr>`;
}

/** Text as runs: tabs and line feeds each in a run of their own, every run with the full formatting. */
export function textRuns(text: string, rPr: string): string {
  let x = '';
  for (const piece of text.split(/(\t|\n)/)) {
    if (!piece) continue;
    const content = piece === '\t' ? '<w:tab/>' : piece === '\n' ? '<w:br/>' : `<w:t xml:space="preserve">${escapeXmlText(piece)}</w:t>`;
    x += `<w:r>${rPr}${content}</w:r>`;
  }
  return x;
}

/** Text as the document holds it, with no-break spaces and carriage returns made plain. */
export function plainText(text: string): string {
  return text.replace(/\u00a0/g, ' ').replace(/\r\n?/g, '\n');
}

/** Lists and tables: block content inside an item or cell, written apart from its runs. */
const NOT_INLINE: ReadonlySet<string> = new Set(['UL', 'OL', 'TABLE']);

function showsSomething(node: Node): boolean {
  if (node.nodeType === Node.TEXT_NODE) return (node as Text).data !== '';
  if (node.nodeType !== Node.ELEMENT_NODE) return false;
  const tag = (node as Element).tagName;
  if (NOT_INLINE.has(tag)) return false;
  return tag === 'BR' || tag === 'IMG' || [...node.childNodes].some(showsSomething);
}

// A line break ends a line only when something of the holder's inline content
// follows it, however deep it is nested; the last one is the placeholder that keeps
// an empty or ending line open on the page.
function breaksLine(br: Element, holder: Element): boolean {
  for (let n: Node = br; n !== holder && n.parentNode; n = n.parentNode) {
    for (let s = n.nextSibling; s; s = s.nextSibling) if (showsSomething(s)) return true;
  }
  return false;
}

/** The runs of a block's, item's or cell's inline content, starting from its own formatting. */
export function inlineXml(holder: Element, props: RunProps, state: WriterState): string {
  return contentXml(holder, holder, props, state);
}

function contentXml(parent: Element, holder: Element, props: RunProps, state: WriterState): string {
  let x = '';
  for (const node of parent.childNodes) {
    if (node.nodeType === Node.TEXT_NODE) {
      x += textRuns(plainText((node as Text).data), rPrXml(props));
      continue;
    }
    if (node.nodeType !== Node.ELEMENT_NODE) continue;
    const el = node as Element;
    if (NOT_INLINE.has(el.tagName)) continue;
    if (el.tagName === 'BR') {
      if (breaksLine(el, holder)) x += '<w:r><w:br/></w:r>';
    } else if (el.tagName === 'IMG') {
      x += pictureXml(el, state);
    } else if (el.tagName === 'A') {
      x += linkXml(el, holder, runPropsOf(el, props), state);
    } else {
      x += contentXml(el, holder, runPropsOf(el, props), state);
    }
  }
  return x;
}

function linkXml(a: Element, holder: Element, props: RunProps, state: WriterState): string {
  const href = (a.getAttribute('href') ?? '').trim();
  if (!href || href.startsWith('#')) return contentXml(a, holder, props, state);
  // The link's relationship comes before those of pictures inside it: ids follow first appearance.
  let rid = state.links.get(href);
  if (!rid) {
    rid = addRelationship(state, REL.hyperlink, href, true);
    state.links.set(href, rid);
  }
  return `<w:hyperlink r:id="${rid}">${contentXml(a, holder, props, state)}</w:hyperlink>`;
}
