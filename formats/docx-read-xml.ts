// A small, forgiving XML reader for the parts of a Word package: elements by local
// name, attributes as written, character data, and nothing else. It never
// validates, never resolves an entity other than the predefined ones and numeric
// references, and never fetches anything.
import { DocxReadError, NOT_DOCX, TOO_LARGE } from './docx-read-errors';
import { escapeXml } from './xml';

export interface XmlNode {
  /** The local name: what follows the first ":" of the qualified name. */
  readonly tag: string;
  /** All attributes by qualified name as written, values decoded. */
  readonly attrs: ReadonlyMap<string, string>;
  readonly children: readonly XmlNode[];
  /** The character data directly inside the element, concatenated. */
  readonly text: string;
  /**
   * `text` ready to stand as character data in markup: as the source wrote it when
   * that held no reference, which also means no "&" or "<"; else escaped.
   */
  readonly escapedText: string;
  /**
   * The element's source after its name, attributes and content, up to its end
   * tag: elements with the same markup read the same, so it keys what is worked
   * out from an element alone.
   */
  readonly markup: string;
  /** The decoded value of the attribute of this qualified name; of the last one when it is repeated. */
  attribute(name: string): string | undefined;
}

const NO_PAIRS: readonly string[] = Object.freeze([]);
const NO_CHILDREN: readonly XmlNode[] = Object.freeze([]);

/**
 * An element as parsed. Its attributes stay as written until first asked for:
 * most elements are never asked, and reading them all would dominate the time
 * and memory a read takes. The fields are only declared and are set by the
 * constructor: a field with an initialiser costs the engines a step of its own
 * for each of a part's tens of thousands of elements.
 */
class OpenNode implements XmlNode {
  declare readonly tag: string;
  declare children: XmlNode[];
  declare text: string;
  /** Whether every piece of `text` came straight from the source, without references or CDATA sections. */
  declare plain: boolean;
  /** Name, value, name, value...: the attributes once read. */
  declare private pairs: readonly string[] | null;
  declare private readonly source: string;
  declare private readonly from: number;
  /** Where the element's end tag starts; for an empty element, the ">" ending its tag. */
  declare end: number;

  /** The start tag's attributes begin at `from` in `source`, the whole part's text, and its end at `end`. */
  constructor(tag: string, source: string, from: number, end: number) {
    this.tag = tag;
    this.children = NO_CHILDREN as XmlNode[];
    this.text = '';
    this.plain = true;
    this.pairs = null;
    this.source = source;
    this.from = from;
    this.end = end;
  }

  get markup(): string {
    return this.source.slice(this.from, this.end);
  }

  get escapedText(): string {
    // Spares the conversion a test of every text for characters to escape: a fifth of its time.
    return this.plain ? this.text : escapeXml(this.text);
  }

  private read(): readonly string[] {
    return (this.pairs ??= readAttrs(this.source, this.from, attrsEnd(this.source, this.from)));
  }

  attribute(name: string): string | undefined {
    const pairs = this.read();
    for (let k = pairs.length - 2; k >= 0; k -= 2) if (pairs[k] === name) return pairs[k + 1];
    return undefined;
  }

  get attrs(): ReadonlyMap<string, string> {
    const pairs = this.read();
    const map = new Map<string, string>();
    for (let k = 0; k < pairs.length; k += 2) map.set(pairs[k], pairs[k + 1]);
    return map;
  }
}

/**
 * The deepest element nesting read. Real documents stay far below it; the bound
 * keeps every walk over the tree within the call stack.
 */
export const MAX_DEPTH = 256;

/** Elements one package may hold in all the parts read; bounds the memory a read takes. */
export const MAX_ELEMENTS = 2_000_000;

/** Counts the elements of every part parsed during one read. */
export interface ElementBudget {
  left: number;
}

export const newElementBudget = (): ElementBudget => ({ left: MAX_ELEMENTS });

const PREDEFINED: Readonly<Record<string, string>> = { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" };
const REFERENCE = /&(?:#(\d+)|#x([0-9a-fA-F]+)|(lt|gt|amp|quot|apos));/g;

/** Replaces the predefined entities and numeric references; any other reference stays as written. */
function decodeEntities(text: string): string {
  if (!text.includes('&')) return text;
  return text.replace(REFERENCE, (_, dec: string | undefined, hex: string | undefined, name: string | undefined) => {
    if (name) return PREDEFINED[name];
    const code = dec !== undefined ? Number(dec) : parseInt(hex!, 16);
    return code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) ? '\ufffd' : String.fromCodePoint(code);
  });
}

const isSpace = (c: number) => c === 32 || c === 9 || c === 10 || c === 13;
// Character codes the scanner compares against.
const SLASH = 47; // /
const BANG = 33; // !
const QUESTION = 63; // ?
const COLON = 58; // :
const GT = 62; // >

/** The end of a start tag: the first ">" outside quotes, or -1. */
function tagEnd(text: string, from: number): number {
  let quote = 0;
  for (let i = from; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (quote) {
      if (c === quote) quote = 0;
    } else if (c === 34 || c === 39) {
      quote = c;
    } else if (c === 62) {
      return i;
    }
  }
  return -1;
}

/** Where the attributes of the start tag they begin at end: its "/>" or ">". */
function attrsEnd(text: string, from: number): number {
  const close = tagEnd(text, from);
  return close < 0 ? text.length : text.charCodeAt(close - 1) === SLASH ? close - 1 : close;
}

/** The name = "value" pairs between `from` and `to`, as name, value, name, value...; anything else there is skipped. */
function readAttrs(text: string, from: number, to: number): readonly string[] {
  // Most elements asked have one attribute: its pair gets a list of its own size.
  let pairs: string[] | null = null;
  let firstName: string | undefined;
  let firstValue = '';
  let i = from;
  const skipSpace = () => {
    while (i < to && isSpace(text.charCodeAt(i))) i++;
  };
  while (i < to) {
    skipSpace();
    const nameStart = i;
    while (i < to && !isSpace(text.charCodeAt(i)) && text[i] !== '=') i++;
    const name = text.slice(nameStart, i);
    skipSpace();
    if (text[i] !== '=') {
      if (i === nameStart) i++;
      continue;
    }
    i++;
    skipSpace();
    const quote = text[i];
    if (quote !== '"' && quote !== "'") continue;
    const close = text.indexOf(quote, i + 1);
    const valueEnd = close < 0 || close > to ? to : close;
    if (name) {
      const value = decodeEntities(text.slice(i + 1, valueEnd));
      if (pairs) {
        pairs.push(name, value);
      } else if (firstName === undefined) {
        firstName = name;
        firstValue = value;
      } else {
        pairs = [firstName, firstValue, name, value];
      }
    }
    i = valueEnd + 1;
  }
  return pairs ?? (firstName === undefined ? NO_PAIRS : [firstName, firstValue]);
}

/** Local names seen in a part, by a hash of their characters: a part repeats a few dozen names. */
type TagNames = (string | undefined)[];
const TAG_SLOTS = 256;

/** The local name between `from` and `to`: the same string as the last one of its hash slot when equal, so that a part's many elements do not each make their own. */
function knownTag(names: TagNames, text: string, from: number, to: number, hash: number): string {
  const slot = hash & (TAG_SLOTS - 1);
  const known = names[slot];
  if (known !== undefined && known.length === to - from) {
    // Compared here: a name is a few characters, fewer than a call into the engine costs.
    let k = 0;
    while (k < known.length && known.charCodeAt(k) === text.charCodeAt(from + k)) k++;
    if (k === known.length) return known;
  }
  return (names[slot] = text.slice(from, to));
}

/** Appends character data to an element's text. */
function addText(node: OpenNode, data: string, plain: boolean): void {
  if (!data) return;
  node.text += data;
  node.plain &&= plain;
}

/**
 * Skips the comment, declaration or instruction at `lt`, adding the text of a CDATA
 * section to `top`; the offset after it, or -1 when it runs to the end.
 */
function skipMarkup(text: string, lt: number, top: OpenNode): number {
  if (text.startsWith('<!--', lt)) {
    const close = text.indexOf('-->', lt + 4);
    return close < 0 ? -1 : close + 3;
  }
  if (text.startsWith('<![CDATA[', lt)) {
    const close = text.indexOf(']]>', lt + 9);
    addText(top, text.slice(lt + 9, close < 0 ? text.length : close), false);
    return close < 0 ? -1 : close + 3;
  }
  if (/^<!doctype/i.test(text.slice(lt, lt + 9))) throw new DocxReadError(NOT_DOCX);
  const close = text.indexOf('>', lt + 2);
  return close < 0 ? -1 : close + 1;
}

/**
 * Parses XML text into its document element (or an unnamed root when there is
 * none). Fails on a "<" not followed by a name, on a document type declaration
 * (packages may not carry one, and its entities could expand without bound), on
 * nesting deeper than `MAX_DEPTH`, and when `budget` runs out of elements.
 */
export function parseXml(text: string, budget: ElementBudget = newElementBudget()): XmlNode {
  const root = new OpenNode('', '', 0, 0);
  const names: TagNames = new Array(TAG_SLOTS);
  const stack: OpenNode[] = [root];
  let top = root;
  let i = 0;
  // The next "&" at or after the data being read, or -1 when there is none: data before it has no reference.
  // No closures here: engines compile a loop that captures per-call state over again on every call.
  let amp = text.indexOf('&');
  while (i < text.length) {
    const found = text.indexOf('<', i);
    const lt = found < 0 ? text.length : found;
    if (lt > i) {
      if (amp >= 0 && amp < i) amp = text.indexOf('&', i);
      const plain = amp < 0 || amp >= lt;
      addText(top, plain ? text.slice(i, lt) : decodeEntities(text.slice(i, lt)), plain);
    }
    if (found < 0) break;
    const next = text.charCodeAt(lt + 1);
    if (next === SLASH) {
      stack.pop()!.end = lt;
      if (!stack.length) stack.push(root);
      top = stack[stack.length - 1];
      const close = text.indexOf('>', lt + 2);
      if (close < 0) break;
      i = close + 1;
    } else if (next === BANG || next === QUESTION) {
      const end = skipMarkup(text, lt, top);
      if (end < 0) break;
      i = end;
    } else {
      let nameEnd = lt + 1;
      let colon = -1;
      let hash = 0;
      let c = next;
      for (; nameEnd < text.length && !isSpace(c) && c !== SLASH && c !== GT; c = text.charCodeAt(++nameEnd)) {
        if (c === COLON && colon < 0) {
          colon = nameEnd;
          hash = 0;
        } else {
          hash = (hash * 31 + c) | 0;
        }
      }
      if (nameEnd === lt + 1) throw new DocxReadError(NOT_DOCX);
      // Most elements have no attributes: their tag ends right after the name.
      const close = c === GT ? nameEnd : c === SLASH && text.charCodeAt(nameEnd + 1) === GT ? nameEnd + 1 : tagEnd(text, nameEnd);
      if (close < 0) break;
      if (--budget.left < 0) throw new DocxReadError(TOO_LARGE);
      const empty = text.charCodeAt(close - 1) === SLASH;
      const tag = knownTag(names, text, colon < 0 ? lt + 1 : colon + 1, nameEnd, hash);
      const node = new OpenNode(tag, text, nameEnd, close);
      if (top.children === NO_CHILDREN) top.children = [node];
      else top.children.push(node);
      if (!empty) {
        if (stack.length > MAX_DEPTH) throw new DocxReadError(NOT_DOCX);
        stack.push(node);
        top = node;
      }
      i = close + 1;
    }
  }
  // Elements the text leaves open end with it.
  for (const node of stack) node.end = text.length;
  return root.children[0] ?? root;
}

/** "w:" and each name asked for: built once, so each lookup hashes a string it has hashed before. */
const prefixed = new Map<string, string>();

/** A WordprocessingML attribute: `w:name` when present, else `name` without prefix. */
export function attr(node: XmlNode | undefined, name: string): string | undefined {
  if (!node) return undefined;
  let w = prefixed.get(name);
  if (w === undefined) prefixed.set(name, (w = `w:${name}`));
  return node.attribute(w) ?? node.attribute(name);
}

/** The `val` attribute of the first child element of that local name. */
export const childVal = (node: XmlNode | undefined, tag: string): string | undefined => attr(child(node, tag), 'val');

export function child(node: XmlNode | undefined, tag: string): XmlNode | undefined {
  if (!node) return undefined;
  // Indexed rather than by iterator: the reader asks this several times for every element it converts.
  const children = node.children;
  for (let k = 0; k < children.length; k++) if (children[k].tag === tag) return children[k];
  return undefined;
}

export function childrenOf(node: XmlNode | undefined, tag: string): XmlNode[] {
  return node ? node.children.filter((c) => c.tag === tag) : [];
}

/** A toggle property: on when present, unless its value is "0", "false" or "off". */
export function isOn(node: XmlNode | undefined): boolean {
  if (!node) return false;
  const val = attr(node, 'val');
  return val !== '0' && val !== 'false' && val !== 'off';
}

/** An attribute read as a number, or NaN when it is missing or not one. */
export function numAttr(node: XmlNode | undefined, name: string): number {
  const value = attr(node, name)?.trim();
  return value ? Number(value) : NaN;
}
