// The document's content model: the element vocabulary every part of the program
// shares, and the filters that decide which attributes and style declarations of
// foreign HTML survive. Tag names are upper case, as the document tree reports them.
import { tagOf } from './dom';

/** The four heading levels. */
export const HEADING_TAGS: ReadonlySet<string> = new Set(['H1', 'H2', 'H3', 'H4']);

/** Paragraphs and headings: blocks of running text. */
export const PARAGRAPH_TAGS: ReadonlySet<string> = new Set(['P', ...HEADING_TAGS]);

/** The top-level blocks that hold text directly: paragraphs, headings, quotes and code blocks. */
export const TEXT_HOLDER_TAGS: ReadonlySet<string> = new Set([...PARAGRAPH_TAGS, 'BLOCKQUOTE', 'PRE']);

export const LIST_TAGS: ReadonlySet<string> = new Set(['UL', 'OL']);

export const CELL_TAGS: ReadonlySet<string> = new Set(['TD', 'TH']);

/** List items and cells: they hold a paragraph's content and its paragraph-level style. */
export const PARAGRAPH_HOLDER_TAGS: ReadonlySet<string> = new Set(['LI', ...CELL_TAGS]);

export const BLOCK_TAGS: ReadonlySet<string> = new Set([...TEXT_HOLDER_TAGS, ...LIST_TAGS, 'TABLE', 'HR']);

export const INLINE_TAGS: ReadonlySet<string> = new Set([
  'A', 'B', 'STRONG', 'I', 'EM', 'U', 'S', 'SUB', 'SUP', 'SPAN', 'BR', 'IMG', 'CODE',
]);

/** List items and table parts; TFOOT is accepted on input and becomes TBODY. */
export const STRUCTURE_TAGS: ReadonlySet<string> = new Set([
  'LI', 'THEAD', 'TBODY', 'TFOOT', 'TR', 'TD', 'TH',
]);

/** Elements the position measure counts on entry. */
export const STRUCTURAL_TAGS: ReadonlySet<string> = new Set([
  ...TEXT_HOLDER_TAGS, ...PARAGRAPH_HOLDER_TAGS, ...LIST_TAGS, 'TABLE', 'TBODY', 'THEAD', 'TR',
]);

/** Elements that count as one unit and are never entered. */
export const ATOMIC_TAGS: ReadonlySet<string> = new Set(['BR', 'IMG', 'HR']);

/** A selector matching any element of the tag names. */
export const selectorOf = (tags: Iterable<string>): string => Array.from(tags, (t) => t.toLowerCase()).join(', ');

export const LIST_SELECTOR = selectorOf(LIST_TAGS);
export const CELL_SELECTOR = selectorOf(CELL_TAGS);
export const TEXT_HOLDER_SELECTOR = selectorOf(TEXT_HOLDER_TAGS);
export const PARAGRAPH_HOLDER_SELECTOR = selectorOf(PARAGRAPH_HOLDER_TAGS);

/** The elements block-wise operations (alignment, spacing, styles, search) work on. */
export const TEXT_BLOCK_SELECTOR = selectorOf([...TEXT_HOLDER_TAGS, ...PARAGRAPH_HOLDER_TAGS]);

export const STYLE_PROPS: ReadonlySet<string> = new Set([
  'color', 'background-color', 'font-family', 'font-size', 'font-weight', 'font-style',
  'text-decoration-line', 'vertical-align', 'width', 'height', 'list-style-type',
  'text-align', 'line-height', 'margin-left', 'margin-top', 'margin-bottom', 'text-indent',
]);

/** Paragraph-level properties, kept only on blocks, list items and cells. */
export const BLOCK_STYLE_PROPS: ReadonlySet<string> = new Set([
  'text-align', 'line-height', 'margin-left', 'margin-top', 'margin-bottom', 'text-indent',
]);

export const LIST_STYLE_TYPES: readonly string[] = Object.freeze([
  'disc', 'circle', 'square', 'decimal', 'lower-alpha', 'upper-alpha',
  'lower-roman', 'upper-roman', 'lower-latin', 'upper-latin',
]);

const SIZED_TAGS: ReadonlySet<string> = new Set(['IMG', 'TABLE', ...CELL_TAGS]);

const MAX_DECLARATIONS = 200;
const MAX_IMAGE_SRC = 30_000_000;

export function isList(node: Node | null): node is Element {
  return LIST_TAGS.has(tagOf(node));
}

export function isBlock(node: Node | null): node is Element {
  return BLOCK_TAGS.has(tagOf(node));
}

export function isStructural(node: Node | null): node is Element {
  return STRUCTURAL_TAGS.has(tagOf(node));
}

export function isAtomic(node: Node | null): node is Element {
  return ATOMIC_TAGS.has(tagOf(node));
}

/** Whether a value carries something that could fetch, run or break out of its attribute. */
export function hasForbiddenValue(value: string): boolean {
  return /url\(|expression|javascript:|var\(|calc\(|[<>]/i.test(value);
}

/**
 * Splits a style attribute into (name, value) pairs. Semicolons inside quotes or
 * parentheses belong to the value; declarations without a name are dropped.
 */
export function parseStyle(text: string): [string, string][] {
  const out: [string, string][] = [];
  let start = 0;
  let quote = 0;
  let depth = 0;
  const finish = (end: number): void => {
    const decl = text.slice(start, end);
    const colon = decl.indexOf(':');
    if (colon >= 1) out.push([decl.slice(0, colon).trim().toLowerCase(), decl.slice(colon + 1).trim()]);
  };
  for (let i = 0; i < text.length && out.length < MAX_DECLARATIONS; i++) {
    const c = text.charCodeAt(i);
    if (quote) {
      if (c === quote) quote = 0;
    } else if (c === 34 || c === 39) {
      quote = c;
    } else if (c === 40) {
      depth++;
    } else if (c === 41) {
      if (depth > 0) depth--;
    } else if (c === 59 && depth === 0) {
      finish(i);
      start = i + 1;
    }
  }
  if (out.length < MAX_DECLARATIONS && start < text.length) finish(text.length);
  return out;
}

// One detached element whose inline style serves as the browser's own CSS value
// parser; it is never attached to a document, so nothing it holds is fetched.
let scratch: HTMLElement | null = null;

/** The browser's serialisation of one declaration's value, or "" when it rejects it. */
function cssValue(prop: string, value: string): string {
  scratch ??= document.implementation.createHTMLDocument('').createElement('span');
  const style = scratch.style;
  style.cssText = '';
  style.setProperty(prop, value);
  const read = style.getPropertyValue(prop).trim();
  style.cssText = '';
  return read;
}

// Blank-separated tokens of a value, keeping function arguments such as
// "rgb(1, 2, 3)" in one token.
function tokens(value: string): string[] {
  const out: string[] = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i <= value.length; i++) {
    const c = i < value.length ? value.charCodeAt(i) : 32;
    if (c === 40) depth++;
    else if (c === 41 && depth > 0) depth--;
    else if ((c === 32 || c === 9 || c === 10 || c === 12 || c === 13) && (depth === 0 || i === value.length)) {
      if (i > start) out.push(value.slice(start, i));
      start = i + 1;
    }
  }
  return out;
}

/** The colour part of a "background" shorthand: a hex, rgb or hsl value or a colour word. */
function backgroundColour(value: string): string {
  return tokens(value).find((t) => /^(#|rgb|hsl)/i.test(t) || /^[a-z]+$/i.test(t)) ?? '';
}

const NUMBER = String.raw`\d+(?:\.\d+)?`;
const SIZE_RE = new RegExp(`^${NUMBER}(?:px|%)$`);
const LENGTH_RE = new RegExp(`^(-?)(${NUMBER})(?:px|pt|em|cm|in)$`);
const FONT_SIZE_RE = new RegExp(`^${NUMBER}(?:px|pt|em|rem|%)$`);
const LINE_HEIGHT_RE = new RegExp(`^(?:${NUMBER}(?:px|pt|%)?|normal)$`);
const NO_COLOUR = /^(?:inherit|initial|currentcolor|windowtext)$/i;
const NO_BACKGROUND = /^(?:transparent|rgba\(0,0,0,0\)|initial|inherit)$/i;

/** Removes the characters that could end a declaration or a quoted family name. */
export function cleanFontFamily(value: string): string {
  return value.replace(/"/g, "'").replace(/[\\;{}]/g, '');
}

/**
 * Tests one declaration by the rules of the content model and returns the value
 * to keep, or "" to drop it. `value` is what the browser's parser read back.
 */
function keptValue(prop: string, value: string, tag: string): string {
  if (!value || hasForbiddenValue(value)) return '';
  if (BLOCK_STYLE_PROPS.has(prop) && !BLOCK_TAGS.has(tag) && !PARAGRAPH_HOLDER_TAGS.has(tag)) return '';
  switch (prop) {
    case 'width':
    case 'height':
      return SIZED_TAGS.has(tag) && SIZE_RE.test(value) ? value : '';
    case 'list-style-type':
      return LIST_STYLE_TYPES.includes(value) ? value : '';
    case 'margin-left':
    case 'margin-top':
    case 'margin-bottom':
    case 'text-indent': {
      const m = LENGTH_RE.exec(value);
      if (!m) return '';
      return prop === 'margin-left' && (m[1] === '-' || Number(m[2]) === 0) ? '' : value;
    }
    case 'font-size':
      return FONT_SIZE_RE.test(value) ? value : '';
    case 'font-family':
      return cleanFontFamily(value);
    case 'background-color':
      return NO_BACKGROUND.test(value.replace(/\s+/g, '')) || NO_COLOUR.test(value) ? '' : value;
    case 'color':
      return NO_COLOUR.test(value) ? '' : value;
    case 'line-height':
      return LINE_HEIGHT_RE.test(value) ? value : '';
    default:
      return value;
  }
}

/**
 * Tests a declaration the program builds itself (from presentational attributes)
 * by the same rules as a declaration read from a style attribute.
 */
export function keepDeclaration(prop: string, value: string, tag: string): string {
  const kept = keptValue(prop, cssValue(prop, value), tag);
  return kept ? `${prop}: ${kept}` : '';
}

/**
 * The declarations of an element's style attribute that the content model keeps
 * for an element of `tag` (the tag after mapping), as "name: value" texts.
 */
export function styleDeclarations(el: Element, tag: string): string[] {
  const kept: string[] = [];
  let decoration: string | null = null;
  for (const [name, raw] of parseStyle(el.getAttribute('style') ?? '')) {
    if (name === 'text-decoration') decoration = raw;
    const prop = name === 'background' ? 'background-color' : name;
    if (!STYLE_PROPS.has(prop)) continue;
    if (name === 'background' && /url\(|gradient/i.test(raw)) continue;
    const value = keptValue(prop, cssValue(prop, name === 'background' ? backgroundColour(raw) : raw), tag);
    if (value) kept.push(`${prop}: ${value}`);
  }
  if (decoration !== null && !kept.some((d) => d.startsWith('text-decoration-line:'))) {
    const words = ['underline', 'line-through'].filter((w) => decoration!.toLowerCase().includes(w));
    if (words.length) kept.push(`text-decoration-line: ${words.join(' ')}`);
  }
  return kept;
}

/** The filtered style text of an element, declarations joined by "; "; possibly empty. */
export function cleanStyle(el: Element, tag: string): string {
  return styleDeclarations(el, tag).join('; ');
}

/** A link target worth keeping: web, mail and in-document links only. */
export function safeHref(href: string): string | null {
  const t = href.trim();
  if (/^(?:https?:|mailto:|#)/i.test(t)) return t;
  if (/^www\./i.test(t)) return `https://${t}`;
  return null;
}

const IMAGE_SRC_RE = /^data:image\/(?:png|jpeg|jpg|gif|webp|bmp);base64,[A-Za-z0-9+/=\s]+$/i;

/** An embedded raster image, white space removed; images that refer elsewhere give none. */
export function safeImageSrc(src: string): string | null {
  const t = src.trim();
  if (t.length > MAX_IMAGE_SRC || !IMAGE_SRC_RE.test(t)) return null;
  return t.replace(/\s+/g, '');
}
