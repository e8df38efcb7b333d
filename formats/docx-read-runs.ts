// A paragraph's inline content: runs with their formatting, fields, breaks,
// symbols, pictures and links.
import { ALTERNATE_CONTENT, readAlternative } from './docx-read-alternate';
import { byMarkup, type ReaderContext } from './docx-read-context';
import { fieldStateAfter, type FieldState } from './docx-read-fields';
import type { RunFormat } from './docx-read-forms';
import { styleAttr } from './docx-read-paragraph';
import { pictureHtml } from './docx-read-picture';
import { Pieces } from './docx-read-pieces';
import type { XmlNode, XmlTree } from './docx-read-xml';
import { escapeXml } from './xml';

/** The sixteen highlight names and the backgrounds they read as. */
export const highlightColors: ReadonlyMap<string, string> = new Map([
  ['yellow', '#ffff00'], ['green', '#00ff00'], ['cyan', '#00ffff'], ['magenta', '#ff00ff'],
  ['blue', '#0000ff'], ['red', '#ff0000'], ['darkGray', '#808080'], ['black', '#000000'],
  ['darkBlue', '#000080'], ['darkCyan', '#008080'], ['darkGreen', '#008000'], ['darkMagenta', '#800080'],
  ['darkRed', '#800000'], ['darkYellow', '#808000'], ['lightGray', '#c0c0c0'], ['white', '#ffffff'],
]);

export interface ParagraphFlags {
  /** Set when a page break occurs among the paragraph's runs. */
  pageBreakAfter: boolean;
}

/** A colour of six hex digits as CSS, lower case; none for "auto" or anything else. */
export const hexColour = (value: string | undefined): string | undefined =>
  value !== undefined && /^[0-9a-f]{6}$/i.test(value) ? `#${value.toLowerCase()}` : undefined;

/** Puts `format` inside one more element. */
function wrap(format: RunFormat, tag: string, attrs = ''): void {
  format.open = `<${tag}${attrs}>${format.open}`;
  format.close += `</${tag}>`;
}

/** The tags and style of a run's properties, as the markup around its text. */
function runFormat(rPr: XmlNode, { xml }: ReaderContext): RunFormat {
  const format: RunFormat = { open: '', close: '' };
  if (xml.isOn(xml.child(rPr, 'b'))) wrap(format, 'b');
  if (xml.isOn(xml.child(rPr, 'i'))) wrap(format, 'i');
  const u = xml.child(rPr, 'u');
  if (u && xml.attr(u, 'val') !== 'none') wrap(format, 'u');
  if (xml.isOn(xml.child(rPr, 'strike')) || xml.isOn(xml.child(rPr, 'dstrike'))) wrap(format, 's');
  const va = xml.childVal(rPr, 'vertAlign');
  if (va === 'superscript') wrap(format, 'sup');
  else if (va === 'subscript') wrap(format, 'sub');

  const css: string[] = [];
  const color = hexColour(xml.childVal(rPr, 'color'));
  if (color) css.push(`color: ${color}`);
  const background = highlightColors.get(xml.childVal(rPr, 'highlight') ?? '') ?? hexColour(xml.attr(xml.child(rPr, 'shd'), 'fill'));
  if (background) css.push(`background-color: ${background}`);
  const fonts = xml.child(rPr, 'rFonts');
  const font = (xml.attr(fonts, 'ascii') ?? xml.attr(fonts, 'hAnsi') ?? '').replace(/'/g, '');
  if (font && !/[;{}<>"]/.test(font)) css.push(`font-family: '${font}'`);
  const size = Number(xml.childVal(rPr, 'sz')) / 2;
  if (size > 0) css.push(`font-size: ${size}pt`);
  if (css.length) wrap(format, 'span', styleAttr(css));
  return format;
}

/**
 * The state of a paragraph's conversion; a field never continues into the next
 * paragraph. One serves all the paragraphs of the body and its table cells,
 * cleared for each: a long document has thousands of paragraphs and cells, and
 * records made for each are memory the engine must take and collect.
 */
export interface InlineState {
  ctx: ReaderContext;
  flags: ParagraphFlags;
  field: FieldState;
  /** The paragraph's markup. */
  out: Pieces;
  names: InlineNames;
}

export const newInlineState = (ctx: ReaderContext): InlineState =>
  ({ ctx, flags: { pageBreakAfter: false }, field: 'outside', out: new Pieces(), names: inlineNames(ctx.xml) });

/** The numbers in the read's tree of the names the walk over every run compares. */
type InlineNames = ReturnType<typeof inlineNames>;

const inlineNames = (xml: XmlTree) => ({
  r: xml.idOf('r'), rPr: xml.idOf('rPr'), hyperlink: xml.idOf('hyperlink'), alternate: xml.idOf(ALTERNATE_CONTENT),
  t: xml.idOf('t'), fldChar: xml.idOf('fldChar'), tab: xml.idOf('tab'), br: xml.idOf('br'), cr: xml.idOf('cr'),
  noBreakHyphen: xml.idOf('noBreakHyphen'), sym: xml.idOf('sym'), drawing: xml.idOf('drawing'), pict: xml.idOf('pict'),
});

/** Elements whose children are read in their place; their text stays (a simple field shows its stored result). */
const INLINE_CONTAINERS: ReadonlySet<string> = new Set([
  'smartTag', 'sdt', 'sdtContent', 'ins', 'customXml', 'fldSimple', 'bdo', 'dir',
  // The new place of moved text: read as inserted text is, while its old place is dropped as deleted text is.
  'moveTo',
]);

/**
 * Starts a stretch of a run's text: with properties, a place for the markup that
 * opens their formatting, filled in when the stretch ends holding something.
 */
function openStretch(out: Pieces, rPr: XmlNode | undefined): number {
  if (rPr) out.push('');
  return out.length;
}

function closeStretch(out: Pieces, start: number, rPr: XmlNode | undefined, ctx: ReaderContext): void {
  if (!rPr) return;
  if (out.length === start) {
    out.cut(start - 1);
    return;
  }
  const { open, close } = byMarkup(ctx.runFormats, rPr, runFormat, ctx);
  out.set(start - 1, open);
  out.push(close);
}

/** The character of a `w:sym`: a code in the symbol fonts' private area maps to the plain one. */
function symbolChar(code: string | undefined): string {
  if (!code || !/^[0-9a-f]{1,6}$/i.test(code)) return '';
  let c = parseInt(code, 16);
  if (c >= 0xf000) c -= 0xf000;
  return c > 0 && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff) ? String.fromCodePoint(c) : '';
}

/**
 * Runs `read` on a copy of the state, writing where the state does, and takes
 * the copy's state over when it wrote something; true then.
 */
function tryOn(st: InlineState, read: (trial: InlineState) => void): true | null {
  const trial: InlineState = { ...st, flags: { ...st.flags } };
  const before = st.out.length;
  read(trial);
  if (st.out.length === before) return null;
  st.field = trial.field;
  Object.assign(st.flags, trial.flags);
  return true;
}

function runContent(parent: XmlNode, rPr: XmlNode | undefined, st: InlineState): void {
  const { ctx, out, names } = st;
  const xml = ctx.xml;
  let start = openStretch(out, rPr);
  for (let c = xml.firstChild(parent); c; c = xml.nextSibling(c)) {
    const id = xml.id(c);
    if (id === names.t) {
      if (st.field !== 'instruction') {
        const text = xml.escapedText(c);
        if (text) out.push(text);
      }
    } else if (id === names.fldChar) {
      st.field = fieldStateAfter(xml, c, st.field);
    } else if (id === names.tab) {
      out.push('\t');
    } else if (id === names.br || id === names.cr) {
      if (xml.attr(c, 'type') === 'page') {
        closeStretch(out, start, rPr, ctx);
        st.flags.pageBreakAfter = true;
        start = openStretch(out, rPr);
      } else {
        out.push('<br>');
      }
    } else if (id === names.noBreakHyphen) {
      out.push('\u2011');
    } else if (id === names.sym) {
      const char = symbolChar(xml.attr(c, 'char'));
      if (char) out.push(escapeXml(char));
    } else if (id === names.drawing || id === names.pict) {
      closeStretch(out, start, rPr, ctx);
      const picture = pictureHtml(c, ctx);
      if (picture) out.push(picture);
      start = openStretch(out, rPr);
    } else if (id === names.alternate) {
      closeStretch(out, start, rPr, ctx);
      alternativeRunContent(c, rPr, st);
      start = openStretch(out, rPr);
    }
  }
  closeStretch(out, start, rPr, ctx);
}

// The alternatives are read by functions of their own: a function that makes a
// closure keeps its variables in a scope object made on every call, and the two
// above run for every run.
function alternativeRunContent(c: XmlNode, rPr: XmlNode | undefined, st: InlineState): void {
  readAlternative(st.ctx.xml, c, (branch) => tryOn(st, (trial) => runContent(branch, rPr, trial)));
}

function alternativeInlineContent(node: XmlNode, st: InlineState): void {
  readAlternative(st.ctx.xml, node, (branch) => tryOn(st, (trial) => inlineContent(branch, trial)));
}

function link(node: XmlNode, st: InlineState): void {
  const xml = st.ctx.xml;
  const id = xml.attribute(node, 'r:id');
  const rel = id === undefined ? undefined : st.ctx.rels.get(id);
  const anchor = xml.attribute(node, 'w:anchor');
  const target = rel?.external ? rel.target : anchor !== undefined ? `#${anchor}` : undefined;
  if (target === undefined || !/^(?:https?:|mailto:|#)/i.test(target)) {
    inlineContent(node, st);
    return;
  }
  st.out.push(`<a href="${escapeXml(target)}">`);
  inlineContent(node, st);
  st.out.push('</a>');
}

function inlineContent(parent: XmlNode, st: InlineState): void {
  const xml = st.ctx.xml;
  const { names } = st;
  for (let node = xml.firstChild(parent); node; node = xml.nextSibling(node)) {
    const id = xml.id(node);
    if (id === names.r) runContent(node, xml.childById(node, names.rPr), st);
    else if (id === names.hyperlink) link(node, st);
    else if (id === names.alternate) alternativeInlineContent(node, st);
    else if (INLINE_CONTAINERS.has(xml.tag(node))) inlineContent(node, st);
  }
}

/**
 * The inline markup of a paragraph, in pieces, none of them empty; sets
 * `st.flags.pageBreakAfter` when its runs hold a page break. The pieces are the
 * state's own, valid until the next paragraph.
 */
export function inlineToHtml(p: XmlNode, st: InlineState): Pieces {
  st.flags.pageBreakAfter = false;
  st.field = 'outside';
  st.out.cut(0);
  inlineContent(p, st);
  return st.out;
}
