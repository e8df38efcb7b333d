// What the reader takes from the styles part: the kind of block each paragraph
// style makes, and the document's default font and size.
import type { XmlNode, XmlTree } from './docx-read-xml';

export type StyleKind = 'h1' | 'h2' | 'h3' | 'h4' | 'title' | 'subtitle' | 'quote' | 'code' | '';

/** A numbering a paragraph style gives the paragraphs that use it. */
export interface StyleNumbering {
  numId: string;
  /** The level the style names; a paragraph's own level wins. */
  ilvl: string | undefined;
}

export interface DocumentStyles {
  /** Style id → kind. */
  kinds: ReadonlyMap<string, StyleKind>;
  /** Style id → the list numbering of an ordinary paragraph style ("List Bullet", say), own or inherited. */
  numbering: ReadonlyMap<string, StyleNumbering>;
  /** Declarations for the default font and size of ordinary paragraphs, list items and quotes. */
  baseCss: readonly string[];
}

export const NO_STYLES: DocumentStyles = { kinds: new Map(), numbering: new Map(), baseCss: [] };

/** How many `basedOn` steps are followed to classify a style. */
const MAX_BASED_ON = 10;

const KIND_BY_NAME: ReadonlyMap<string, StyleKind> = new Map([
  ['title', 'title'], ['subtitle', 'subtitle'], ['quote', 'quote'], ['intense quote', 'quote'],
  ['code', 'code'], ['html preformatted', 'code'], ['source code', 'code'],
]);

const headingKind = (level: number) => `h${Math.min(4, level)}` as StyleKind;

/** The kind of one style, by its name, its outline level, or the style it is based on. */
export function styleKindOf(xml: XmlTree, style: XmlNode, byId: ReadonlyMap<string, XmlNode>): StyleKind {
  let s: XmlNode | undefined = style;
  for (let step = 0; s && step <= MAX_BASED_ON; step++) {
    const name = (xml.childVal(s, 'name') ?? '').toLowerCase();
    const heading = /^heading ([1-9])$/.exec(name);
    if (heading) return headingKind(Number(heading[1]));
    const named = KIND_BY_NAME.get(name);
    if (named) return named;
    const outline = xml.childVal(xml.child(s, 'pPr'), 'outlineLvl')?.trim() ?? '';
    if (/^\d+$/.test(outline) && Number(outline) < 9) return headingKind(Number(outline) + 1);
    const base = xml.childVal(s, 'basedOn');
    s = base === undefined ? undefined : byId.get(base);
  }
  return '';
}

/**
 * The numbering of a style: the first `numPr` along its `basedOn` chain. Many
 * programs make lists by style alone ("List Bullet", "List Number"); a heading
 * style's numbering (numbered headings) is left to the heading.
 */
function styleNumberingOf(xml: XmlTree, style: XmlNode, byId: ReadonlyMap<string, XmlNode>): StyleNumbering | undefined {
  let s: XmlNode | undefined = style;
  for (let step = 0; s && step <= MAX_BASED_ON; step++) {
    const numPr = xml.child(xml.child(s, 'pPr'), 'numPr');
    const numId = xml.childVal(numPr, 'numId');
    if (numId !== undefined) return numId === '0' ? undefined : { numId, ilvl: xml.childVal(numPr, 'ilvl') };
    const base = xml.childVal(s, 'basedOn');
    s = base === undefined ? undefined : byId.get(base);
  }
  return undefined;
}

/** A font name a declaration can hold in single quotes. */
const quotable = (font: string) => !/[;{}<>"']/.test(font);

/** The document's default font and size as declarations; Calibri 11 pt, the editor's own, gives none. */
function baseCssOf(xml: XmlTree, styles: XmlNode): string[] {
  const defaults = xml.child(xml.child(xml.child(styles, 'docDefaults'), 'rPrDefault'), 'rPr');
  const defaultStyle = xml.childrenOf(styles, 'style').find((s) => {
    const isDefault = xml.attribute(s, 'w:default');
    return xml.attr(s, 'type') === 'paragraph' && (isDefault === '1' || isDefault === 'true');
  });
  const own = xml.child(defaultStyle, 'rPr');
  const fontOf = (rPr: XmlNode | undefined) => {
    const fonts = xml.child(rPr, 'rFonts');
    return xml.attr(fonts, 'ascii') ?? xml.attr(fonts, 'hAnsi');
  };
  const css: string[] = [];
  const font = fontOf(own) ?? fontOf(defaults);
  if (font && font.toLowerCase() !== 'calibri' && quotable(font)) css.push(`font-family: '${font}'`);
  const size = Number(xml.childVal(own, 'sz') ?? xml.childVal(defaults, 'sz')) / 2;
  if (size > 0 && size !== 11) css.push(`font-size: ${size}pt`);
  return css;
}

/** The kinds and base CSS of a parsed styles part. */
export function readStyles(xml: XmlTree, styles: XmlNode): DocumentStyles {
  const byId = new Map<string, XmlNode>();
  for (const style of xml.childrenOf(styles, 'style')) {
    const id = xml.attr(style, 'styleId') ?? '';
    if (!byId.has(id)) byId.set(id, style);
  }
  const kinds = new Map<string, StyleKind>();
  const numbering = new Map<string, StyleNumbering>();
  for (const [id, style] of byId) {
    const kind = styleKindOf(xml, style, byId);
    kinds.set(id, kind);
    const numbered = kind === '' ? styleNumberingOf(xml, style, byId) : undefined;
    if (numbered) numbering.set(id, numbered);
  }
  return { kinds, numbering, baseCss: baseCssOf(xml, styles) };
}
