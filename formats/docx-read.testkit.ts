// Helpers for the DOCX reader's tests: small packages built from XML strings, and
// ZIP archives written byte by byte where a test needs to forge their fields.
import { zipSync } from 'fflate';
import { NS, REL } from './docx-names';
import { readDocx } from './docx-read';
import { XML_DECLARATION } from './xml';

const MC = 'http://schemas.openxmlformats.org/markup-compatibility/2006';
const V = 'urn:schemas-microsoft-com:vml';
const WPS = 'http://schemas.microsoft.com/office/word/2010/wordprocessingShape';

/** The namespaces the test parts declare on their root. */
const XMLNS = `xmlns:w="${NS.w}" xmlns:r="${NS.r}" xmlns:wp="${NS.wp}" xmlns:a="${NS.a}" xmlns:pic="${NS.pic}" `
  + `xmlns:mc="${MC}" xmlns:v="${V}" xmlns:wps="${WPS}"`;

export const documentXml = (body: string) => `${XML_DECLARATION}<w:document ${XMLNS}><w:body>${body}</w:body></w:document>`;
const stylesXml = (styles: string) => `${XML_DECLARATION}<w:styles ${XMLNS}>${styles}</w:styles>`;
const numberingXml = (defs: string) => `${XML_DECLARATION}<w:numbering ${XMLNS}>${defs}</w:numbering>`;
export const headerXml = (content: string, tag = 'hdr') => `${XML_DECLARATION}<w:${tag} ${XMLNS}>${content}</w:${tag}>`;

/** A relationship: id, target and, for a link, true. */
export type Rel = readonly [id: string, target: string, external?: boolean];

export function relsXml(rels: readonly Rel[], type: string = REL.image): string {
  return `${XML_DECLARATION}<Relationships xmlns="${NS.packageRels}">`
    + rels.map(([id, target, external]) => `<Relationship Id="${id}" Type="${external ? REL.hyperlink : type}" `
      + `Target="${target}"${external ? ' TargetMode="External"' : ''}/>`).join('')
    + '</Relationships>';
}

export const PACKAGE_RELS = relsXml([['rId1', 'word/document.xml']], REL.officeDocument);

export interface PackageContents {
  /** The body's content, section properties included. */
  body: string;
  styles?: string;
  numbering?: string;
  /** Relationships of the main part. */
  rels?: readonly Rel[];
  /** Further entries, by path. */
  files?: Readonly<Record<string, string | Uint8Array>>;
}

const utf8 = (s: string) => new TextEncoder().encode(s);

/** A package of the main part at word/document.xml and the parts given. */
export function docxOf(contents: PackageContents): Uint8Array {
  const files: Record<string, Uint8Array> = {
    '_rels/.rels': utf8(PACKAGE_RELS),
    'word/document.xml': utf8(documentXml(contents.body)),
  };
  if (contents.rels) files['word/_rels/document.xml.rels'] = utf8(relsXml(contents.rels));
  if (contents.styles !== undefined) files['word/styles.xml'] = utf8(stylesXml(contents.styles));
  if (contents.numbering !== undefined) files['word/numbering.xml'] = utf8(numberingXml(contents.numbering));
  for (const [name, data] of Object.entries(contents.files ?? {})) files[name] = typeof data === 'string' ? utf8(data) : data;
  return zipSync(files);
}

/** What a package reads to, failing the test when it does not open. */
export async function read(bytes: Uint8Array) {
  const result = await readDocx(bytes);
  if (!result.ok) throw new Error(`did not open: ${result.error}`);
  return result;
}

/** The HTML a body reads to, with the other parts given. */
export const htmlOf = async (body: string, contents: Omit<PackageContents, 'body'> = {}) => (await read(docxOf({ ...contents, body }))).html;

/** The message a package fails with, or "opened". */
export async function failureOf(bytes: Uint8Array): Promise<string> {
  const result = await readDocx(bytes);
  return result.ok ? 'opened' : result.error;
}

/** One entry of an archive written by `rawZip`: `size` forges the size its directory declares. */
export interface RawEntry {
  name: string;
  data: Uint8Array;
  method?: number;
  size?: number;
  flags?: number;
}

/**
 * A ZIP archive of entries whose data is given as stored in the archive, without
 * checksums; `zip64` writes the ZIP64 end records, `count` forges the entry count.
 */
export function rawZip(entries: readonly RawEntry[], opts: { zip64?: boolean; count?: number } = {}): Uint8Array {
  const names = entries.map((e) => utf8(e.name));
  const localSize = entries.reduce((sum, e, i) => sum + 30 + names[i].length + e.data.length, 0);
  const dirSize = names.reduce((sum, n) => sum + 46 + n.length, 0);
  const out = new Uint8Array(localSize + dirSize + (opts.zip64 ? 56 + 20 : 0) + 22);
  const v = new DataView(out.buffer);
  let at = 0;
  const offsets: number[] = [];
  entries.forEach((e, i) => {
    offsets.push(at);
    v.setUint32(at, 0x04034b50, true);
    v.setUint16(at + 6, e.flags ?? 0, true);
    v.setUint16(at + 8, e.method ?? 0, true);
    v.setUint32(at + 18, e.data.length, true);
    v.setUint32(at + 22, e.size ?? e.data.length, true);
    v.setUint16(at + 26, names[i].length, true);
    out.set(names[i], at + 30);
    out.set(e.data, at + 30 + names[i].length);
    at += 30 + names[i].length + e.data.length;
  });
  const dirAt = at;
  entries.forEach((e, i) => {
    v.setUint32(at, 0x02014b50, true);
    v.setUint16(at + 8, e.flags ?? 0, true);
    v.setUint16(at + 10, e.method ?? 0, true);
    v.setUint32(at + 20, e.data.length, true);
    v.setUint32(at + 24, e.size ?? e.data.length, true);
    v.setUint16(at + 28, names[i].length, true);
    v.setUint32(at + 42, offsets[i], true);
    out.set(names[i], at + 46);
    at += 46 + names[i].length;
  });
  const count = opts.count ?? entries.length;
  if (opts.zip64) {
    const end64 = at;
    v.setUint32(at, 0x06064b50, true);
    v.setBigUint64(at + 4, 44n, true);
    v.setBigUint64(at + 24, BigInt(count), true);
    v.setBigUint64(at + 32, BigInt(count), true);
    v.setBigUint64(at + 40, BigInt(dirSize), true);
    v.setBigUint64(at + 48, BigInt(dirAt), true);
    at += 56;
    v.setUint32(at, 0x07064b50, true);
    v.setBigUint64(at + 8, BigInt(end64), true);
    v.setUint32(at + 16, 1, true);
    at += 20;
  }
  v.setUint32(at, 0x06054b50, true);
  v.setUint16(at + 8, opts.zip64 ? 0xffff : count, true);
  v.setUint16(at + 10, opts.zip64 ? 0xffff : count, true);
  v.setUint32(at + 12, dirSize, true);
  v.setUint32(at + 16, opts.zip64 ? 0xffffffff : dirAt, true);
  return out;
}

/**
 * DEFLATE data that inflates to `bytes` zero bytes (rounded up to whole runs of
 * 258): one fixed-Huffman block of a literal 0 and then back-references of the
 * longest length to the byte before, 13 bits for every 258 bytes.
 */
export function zeroBomb(bytes: number): Uint8Array {
  const runs = Math.ceil(bytes / 258);
  const out = new Uint8Array(Math.ceil((3 + 8 + runs * 13 + 7) / 8) + 1);
  let bit = 0;
  // Huffman codes go most significant bit first; everything else least significant first.
  const put = (value: number, length: number, reversed: boolean) => {
    for (let i = 0; i < length; i++) {
      const b = reversed ? (value >> (length - 1 - i)) & 1 : (value >> i) & 1;
      out[bit >> 3] |= b << (bit & 7);
      bit++;
    }
  };
  put(1, 1, false); // the last block
  put(1, 2, false); // fixed Huffman codes
  put(0x30, 8, true); // literal 0
  for (let i = 0; i < runs; i++) {
    put(0xc5, 8, true); // length code 285: 258 bytes
    put(0, 5, true); // distance code 0: one byte back
  }
  put(0, 7, true); // end of block
  return out;
}
