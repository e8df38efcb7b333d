// A small, forgiving XML reader for the parts of a Word package: elements by local
// name, attributes as written, character data, and nothing else. It never
// validates, never resolves an entity other than the predefined ones and numeric
// references, and never fetches anything.
import { DocxReadError, NOT_DOCX, TOO_LARGE } from './docx-read-errors';
import { escapeXml } from './xml';

declare const row: unique symbol;

/** An element of an `XmlTree`: its row there, from 1, so that an element is never falsy. */
export type XmlNode = number & { readonly [row]: true };

/**
 * The deepest element nesting read. Real documents stay far below it; the bound
 * keeps every walk over the tree within the call stack.
 */
export const MAX_DEPTH = 256;

/** Elements one package may hold in all the parts read; bounds the memory a read takes. */
export const MAX_ELEMENTS = 2_000_000;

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
const LT = 60; // <
const EQUALS = 61; // =

/** The end of a start tag: the first ">" outside quotes, or -1. */
function tagEnd(text: string, from: number): number {
  let quote = 0;
  for (let i = from; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (quote) {
      if (c === quote) quote = 0;
    } else if (c === 34 || c === 39) {
      quote = c;
    } else if (c === GT) {
      return i;
    }
  }
  return -1;
}

/**
 * The value of the last attribute named `name` among the name = "value" pairs
 * between `from` and `to`; anything else there is skipped.
 */
function attributeIn(text: string, from: number, to: number, name: string): string | undefined {
  let found: string | undefined;
  let i = from;
  while (i < to) {
    while (i < to && isSpace(text.charCodeAt(i))) i++;
    const nameStart = i;
    while (i < to && !isSpace(text.charCodeAt(i)) && text.charCodeAt(i) !== EQUALS) i++;
    const nameEnd = i;
    while (i < to && isSpace(text.charCodeAt(i))) i++;
    if (text.charCodeAt(i) !== EQUALS || i >= to) {
      if (i === nameStart) i++;
      continue;
    }
    i++;
    while (i < to && isSpace(text.charCodeAt(i))) i++;
    const quote = text[i];
    if (quote !== '"' && quote !== "'") continue;
    const close = text.indexOf(quote, i + 1);
    const valueEnd = close < 0 || close > to ? to : close;
    if (nameEnd - nameStart === name.length && text.startsWith(name, nameStart)) found = decodeEntities(text.slice(i + 1, valueEnd));
    i = valueEnd + 1;
  }
  return found;
}

const CDATA = '<![CDATA[';

/**
 * The offset after the comment, CDATA section, declaration or instruction at
 * `lt`, or -1 when it runs to the end.
 */
function markupEnd(text: string, lt: number): number {
  let close: number;
  if (text.startsWith('<!--', lt)) {
    close = text.indexOf('-->', lt + 4);
    if (close >= 0) close += 2;
  } else if (text.startsWith(CDATA, lt)) {
    close = text.indexOf(']]>', lt + CDATA.length);
    if (close >= 0) close += 2;
  } else {
    close = text.indexOf('>', lt + 2);
  }
  return close < 0 ? -1 : close + 1;
}

/**
 * Character data as written between elements: references decoded, CDATA sections
 * taken as they are, comments and instructions dropped. A "<" of anything else is
 * where the parse stopped, an unfinished tag, and ends it.
 */
function decodeContent(raw: string): string {
  let out = '';
  for (let i = 0; i < raw.length;) {
    const lt = raw.indexOf('<', i);
    out += decodeEntities(raw.slice(i, lt < 0 ? raw.length : lt));
    if (lt < 0) break;
    const c = raw.charCodeAt(lt + 1);
    if (c !== BANG && c !== QUESTION) break;
    const end = markupEnd(raw, lt);
    if (raw.startsWith(CDATA, lt)) out += raw.slice(lt + CDATA.length, end < 0 ? raw.length : end - 3);
    if (end < 0) break;
    i = end;
  }
  return out;
}

/** Local names seen in a part, by a hash of their characters: a part repeats a few dozen names. */
const NAME_SLOTS = 256;

/** The rows a tree makes room for at first. */
const FIRST_ROWS = 1024;

/**
 * Characters of XML per element in a long part, about: each part's rows are made
 * room for at once, since a column grown step by step leaves its old copies to the
 * collector. A part denser than this doubles its columns as it fills them.
 */
const CHARS_PER_ELEMENT = 32;

/**
 * The elements of every part parsed during one read, as columns of numbers: where
 * each lies in its part's text, its name, and the elements around it. As objects,
 * the tens of thousands of elements of a long document took several times the
 * memory, and making and collecting them took most of a read's time. Attributes
 * and character data stay in the text until asked for; most never are.
 */
export class XmlTree {
  /** The text of each part, in the order parsed. */
  private readonly sources: string[] = [];
  /** Local names by number, and the number of each. */
  private readonly names: string[] = [];
  private readonly numbers = new Map<string, number>();
  /** The last name met in each hash slot, and its number: spares a lookup for almost every element. */
  private readonly slotNames: (string | undefined)[] = new Array(NAME_SLOTS);
  private readonly slotNumbers = new Int32Array(NAME_SLOTS);
  private rows = 1;
  // One entry per row; row 0 stands for none.
  private part = new Int32Array(FIRST_ROWS);
  private name = new Int32Array(FIRST_ROWS);
  /** Where the attributes start: right after the qualified name. */
  private from = new Int32Array(FIRST_ROWS);
  /** The ">" that ends the start tag. */
  private open = new Int32Array(FIRST_ROWS);
  /** Where the end tag starts; `open` for an empty element. */
  private end = new Int32Array(FIRST_ROWS);
  /** The row after the element's last descendant. */
  private after = new Int32Array(FIRST_ROWS);
  /** The row of the next element with the same parent, or 0. */
  private next = new Int32Array(FIRST_ROWS);
  /** 1 for an element holding character data alone, without references, comments or sections: its text is its source. */
  private plain = new Uint8Array(FIRST_ROWS);

  /** `maxElements` is shared by all the parts parsed into the tree. */
  constructor(private readonly maxElements = MAX_ELEMENTS) {}

  /**
   * Parses a part's XML text into the tree and gives its document element, or
   * none when it holds no element. Fails on a "<" not followed by a name, on a
   * document type declaration, on nesting deeper than `MAX_DEPTH`, and when the
   * tree's elements pass `maxElements`.
   */
  parse(text: string): XmlNode | undefined {
    const part = this.sources.push(text) - 1;
    const first = this.rows;
    this.reserve(first + Math.ceil(text.length / CHARS_PER_ELEMENT));
    // The open elements, and the last child so far at each depth; depth 0 is outside the document element.
    const stack = new Int32Array(MAX_DEPTH + 1);
    const lastChild = new Int32Array(MAX_DEPTH + 1);
    let depth = 0;
    let i = 0;
    // The next "&" at or after the data being read, or -1 when there is none: data before it has no reference.
    let amp = text.indexOf('&');
    while (i < text.length) {
      // Tags mostly follow one another without data between: no search for those.
      const lt = text.charCodeAt(i) === LT ? i : text.indexOf('<', i);
      if (lt < 0) break;
      const c0 = text.charCodeAt(lt + 1);
      if (c0 === SLASH) {
        if (depth > 0) {
          const closed = stack[depth--];
          this.end[closed] = lt;
          this.after[closed] = this.rows;
          // Read straight from its start tag to here: nothing but character data between.
          if (i === this.open[closed] + 1 && this.rows === closed + 1) {
            if (amp >= 0 && amp < i) amp = text.indexOf('&', i);
            this.plain[closed] = amp < 0 || amp >= lt ? 1 : 0;
          }
        }
        let close = lt + 2;
        while (close < text.length && text.charCodeAt(close) !== GT) close++;
        if (close === text.length) break;
        i = close + 1;
        continue;
      }
      if (c0 === BANG || c0 === QUESTION) {
        // Packages may not carry a document type declaration, and its entities could expand without bound.
        if (c0 === BANG && /^<!doctype/i.test(text.slice(lt, lt + 9))) throw new DocxReadError(NOT_DOCX);
        i = markupEnd(text, lt);
        if (i < 0) break;
        continue;
      }
      let nameEnd = lt + 1;
      let colon = -1;
      let hash = 0;
      let c = c0;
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
      const empty = text.charCodeAt(close - 1) === SLASH;
      if (!empty && depth >= MAX_DEPTH) throw new DocxReadError(NOT_DOCX);
      const node = this.rows;
      if (node > this.maxElements) throw new DocxReadError(TOO_LARGE);
      if (node === this.part.length) this.reserve(node * 2);
      this.rows = node + 1;
      this.part[node] = part;
      this.name[node] = this.nameNumber(text, colon < 0 ? lt + 1 : colon + 1, nameEnd, hash);
      this.from[node] = nameEnd;
      this.open[node] = close;
      this.next[node] = 0;
      this.plain[node] = empty ? 1 : 0;
      if (lastChild[depth]) this.next[lastChild[depth]] = node;
      lastChild[depth] = node;
      if (empty) {
        this.end[node] = close;
        this.after[node] = node + 1;
      } else {
        stack[++depth] = node;
        lastChild[depth] = 0;
      }
      i = close + 1;
    }
    // Elements the text leaves open end with it.
    for (; depth > 0; depth--) {
      this.end[stack[depth]] = text.length;
      this.after[stack[depth]] = this.rows;
    }
    return first < this.rows ? (first as XmlNode) : undefined;
  }

  /** The number of the local name between `from` and `to`. */
  private nameNumber(text: string, from: number, to: number, hash: number): number {
    const slot = hash & (NAME_SLOTS - 1);
    const known = this.slotNames[slot];
    if (known !== undefined && known.length === to - from) {
      // Compared here: a name is a few characters, fewer than a call into the engine costs.
      let k = 0;
      while (k < known.length && known.charCodeAt(k) === text.charCodeAt(from + k)) k++;
      if (k === known.length) return this.slotNumbers[slot];
    }
    const name = text.slice(from, to);
    const number = this.idOf(name);
    this.slotNames[slot] = name;
    this.slotNumbers[slot] = number;
    return number;
  }

  /** Makes room for `rows` rows in all, or as many as the tree may hold. */
  private reserve(rows: number): void {
    rows = Math.min(rows, this.maxElements + 1);
    if (rows <= this.part.length) return;
    const columns = ['part', 'name', 'from', 'open', 'end', 'after', 'next'] as const;
    for (const column of columns) {
      const wider = new Int32Array(rows);
      wider.set(this[column]);
      this[column] = wider;
    }
    const plain = new Uint8Array(rows);
    plain.set(this.plain);
    this.plain = plain;
  }

  /** The local name: what follows the first ":" of the qualified name. */
  tag(node: XmlNode): string {
    return this.names[this.name[node]];
  }

  /**
   * The number of a local name in this tree, the same in every part; a name not
   * met yet is given one now. The walks over a long part compare these numbers,
   * which costs less than comparing names.
   */
  idOf(name: string): number {
    let id = this.numbers.get(name);
    if (id === undefined) {
      id = this.names.push(name) - 1;
      this.numbers.set(name, id);
    }
    return id;
  }

  /** The number of the element's local name. */
  id(node: XmlNode): number {
    return this.name[node];
  }

  firstChild(node: XmlNode | undefined): XmlNode | undefined {
    return node && node + 1 < this.after[node] ? ((node + 1) as XmlNode) : undefined;
  }

  nextSibling(node: XmlNode): XmlNode | undefined {
    return (this.next[node] || undefined) as XmlNode | undefined;
  }

  /** The first child element of that local name. */
  child(node: XmlNode | undefined, tag: string): XmlNode | undefined {
    for (let c = this.firstChild(node); c; c = this.nextSibling(c)) if (this.tag(c) === tag) return c;
    return undefined;
  }

  /** The first child element whose local name has that number. */
  childById(node: XmlNode | undefined, id: number): XmlNode | undefined {
    for (let c = this.firstChild(node); c; c = this.nextSibling(c)) if (this.name[c] === id) return c;
    return undefined;
  }

  childrenOf(node: XmlNode | undefined, tag: string): XmlNode[] {
    const out: XmlNode[] = [];
    for (let c = this.firstChild(node); c; c = this.nextSibling(c)) if (this.tag(c) === tag) out.push(c);
    return out;
  }

  /** The decoded value of the attribute of this qualified name; of the last one when it is repeated. */
  attribute(node: XmlNode | undefined, name: string): string | undefined {
    if (!node) return undefined;
    const source = this.sources[this.part[node]];
    const open = this.open[node];
    return attributeIn(source, this.from[node], source.charCodeAt(open - 1) === SLASH ? open - 1 : open, name);
  }

  /** A WordprocessingML attribute: `w:name` when present, else `name` without prefix. */
  attr(node: XmlNode | undefined, name: string): string | undefined {
    let w = prefixed.get(name);
    if (w === undefined) prefixed.set(name, (w = `w:${name}`));
    return this.attribute(node, w) ?? this.attribute(node, name);
  }

  /** The `val` attribute of the first child element of that local name. */
  childVal(node: XmlNode | undefined, tag: string): string | undefined {
    return this.attr(this.child(node, tag), 'val');
  }

  /** A toggle property: on when present, unless its value is "0", "false" or "off". */
  isOn(node: XmlNode | undefined): boolean {
    if (!node) return false;
    const val = this.attr(node, 'val');
    return val !== '0' && val !== 'false' && val !== 'off';
  }

  /** An attribute read as a number, or NaN when it is missing or not one. */
  numAttr(node: XmlNode | undefined, name: string): number {
    const value = this.attr(node, name)?.trim();
    return value ? Number(value) : NaN;
  }

  /** The character data directly inside the element, concatenated. */
  text(node: XmlNode): string {
    const source = this.sources[this.part[node]];
    if (this.plain[node]) return source.slice(this.open[node] + 1, this.end[node]);
    let at = this.open[node] + 1;
    let text = '';
    for (let c = this.firstChild(node); c; c = this.nextSibling(c)) {
      text += decodeContent(source.slice(at, source.lastIndexOf('<', this.from[c])));
      at = this.outerEnd(source, c);
    }
    return text + decodeContent(source.slice(at, this.end[node]));
  }

  /**
   * `text` ready to stand as character data in markup: as the source wrote it when
   * that is all the element holds, without references (so without "&" or "<");
   * else escaped.
   */
  escapedText(node: XmlNode): string {
    // Spares the conversion a test of every text for characters to escape: a fifth of its time.
    return this.plain[node] ? this.text(node) : escapeXml(this.text(node));
  }

  /**
   * The element's source after its name, attributes and content, up to its end
   * tag: elements with the same markup read the same, so it keys what is worked
   * out from an element alone.
   */
  markup(node: XmlNode): string {
    return this.sources[this.part[node]].slice(this.from[node], this.end[node]);
  }

  /** The offset after an element's end tag, or after its tag when it is empty. */
  private outerEnd(source: string, node: XmlNode): number {
    if (this.end[node] === this.open[node]) return this.open[node] + 1;
    const close = source.indexOf('>', this.end[node]);
    return close < 0 ? source.length : close + 1;
  }
}

/** "w:" and each name asked for: built once, so each lookup hashes a string it has hashed before. */
const prefixed = new Map<string, string>();
