// A ZIP archive read in memory: its central directory at once, each entry's bytes
// only when the reader asks for them. The sizes the directory declares must stay
// within one limit, and no entry may unpack to more than it declares: the bytes
// are counted while inflating, so a forged directory cannot hide a bomb.
// The large parts the reader always needs are inflated ahead by the engine's own
// decompressor, several times faster than inflating in script, and decoded as they
// come; the rest on demand.
import { Inflate } from 'fflate';
import { joinBytes } from './bytes';
import { DocxReadError, NOT_DOCX, TOO_LARGE } from './docx-read-errors';

/** The most the entries of a package may unpack to (300 MiB). */
const UNPACKED_LIMIT = 314_572_800;

/** A plain ZIP directory counts its entries in 16 bits; no document needs more. */
const MAX_ENTRIES = 65_535;

/** Compressed bytes inflated at a time in script: bounds how far one step can run past an entry's size. */
const CHUNK = 16_384;

/**
 * Compressed bytes given to the engine's decompressor at a time. It answers each
 * piece with all that piece unpacks to, at most about a thousand times its size;
 * smaller pieces cost it a pass each.
 */
const ENGINE_CHUNK = 65_536;

const SIG = { local: 0x04034b50, central: 0x02014b50, end: 0x06054b50, end64: 0x06064b50, locator64: 0x07064b50 } as const;
const END_SIZE = 22;
const MAX_COMMENT = 0xffff;
/** A 32-bit field holding this value has its real value in the ZIP64 records. */
const IN_ZIP64 = 0xffffffff;
const ZIP64_EXTRA = 0x0001;
const STORED = 0;
const DEFLATED = 8;
const ENCRYPTED = 1;

export interface Archive {
  /** The bytes of the entry of exactly this name, or null when there is none. */
  entry(name: string): Uint8Array | null;
  /**
   * The entry's bytes as text: UTF-8 with invalid sequences replaced and a leading
   * byte-order mark dropped, or UTF-16 when it starts with that encoding's mark (a
   * package may store its XML either way). Null when there is no such entry.
   */
  text(name: string): string | null;
  /** Unpacks and decodes the entries of these names ahead, those present, so that `text` finds them ready. */
  preloadText(names: readonly string[]): Promise<void>;
}

interface Entry {
  flags: number;
  method: number;
  compressed: number;
  /** The uncompressed size the directory declares. */
  size: number;
  offset: number;
}

const fail = (): never => {
  throw new DocxReadError(NOT_DOCX);
};

/** Opens the archive's directory; fails when there is none or it is damaged, or when the entries declare too much. */
export function openArchive(bytes: Uint8Array): Archive {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const u16 = (at: number) => (at + 2 <= bytes.length ? v.getUint16(at, true) : fail());
  const u32 = (at: number) => (at + 4 <= bytes.length ? v.getUint32(at, true) : fail());
  // Past 2^53 a size is no longer exact, and far past anything this reader takes.
  const u64 = (at: number) => u32(at) + u32(at + 4) * 2 ** 32;

  const end = findEnd(bytes, v);
  let count = u16(end + 10);
  let dirAt = u32(end + 16);
  if (count === 0xffff || dirAt === IN_ZIP64) {
    const locator = end - 20;
    if (locator >= 0 && u32(locator) === SIG.locator64) {
      const end64 = u64(locator + 8);
      if (u32(end64) !== SIG.end64) fail();
      count = u64(end64 + 32);
      dirAt = u64(end64 + 48);
    }
  }
  if (count > MAX_ENTRIES) throw new DocxReadError(TOO_LARGE);

  const names = new TextDecoder();
  const entries = new Map<string, Entry>();
  let declared = 0;
  for (let i = 0, at = dirAt; i < count; i++) {
    if (u32(at) !== SIG.central) fail();
    const nameLength = u16(at + 28);
    const extraLength = u16(at + 30);
    const fields = { size: u32(at + 24), compressed: u32(at + 20), offset: u32(at + 42) };
    const nameAt = at + 46;
    const extraAt = nameAt + nameLength;
    if (extraAt + extraLength > bytes.length) fail();
    readZip64(fields, bytes.subarray(extraAt, extraAt + extraLength));
    const name = names.decode(bytes.subarray(nameAt, extraAt));
    if (!entries.has(name)) entries.set(name, { flags: u16(at + 8), method: u16(at + 10), ...fields });
    declared += fields.size;
    at = extraAt + extraLength + u16(at + 32);
  }
  if (declared > UNPACKED_LIMIT) throw new DocxReadError(TOO_LARGE);

  /** An entry's data as stored, checked against its local header and the archive's end. */
  const storedData = (e: Entry): Uint8Array => {
    if (e.flags & ENCRYPTED || u32(e.offset) !== SIG.local) fail();
    if (e.method !== STORED && e.method !== DEFLATED) fail();
    const start = e.offset + 30 + u16(e.offset + 26) + u16(e.offset + 28);
    if (start + e.compressed > bytes.length) fail();
    const data = bytes.subarray(start, start + e.compressed);
    if (e.method === STORED && data.length > e.size) fail();
    return data;
  };
  const unpacked = new Map<string, Uint8Array>();
  const texts = new Map<string, string>();
  const entry = (name: string): Uint8Array | null => {
    const done = unpacked.get(name);
    if (done) return done;
    const e = entries.get(name);
    if (!e) return null;
    const data = storedData(e);
    const out = e.method === STORED ? data : inflate(data, e.size);
    unpacked.set(name, out);
    return out;
  };
  return {
    entry,
    text(name) {
      const done = texts.get(name);
      if (done !== undefined) return done;
      const bytes = entry(name);
      if (!bytes) return null;
      const text = new PieceDecoder();
      text.add(bytes);
      return text.end();
    },
    async preloadText(names) {
      await Promise.all(names.map(async (name) => {
        const e = entries.get(name);
        if (!e || texts.has(name)) return;
        const text = new PieceDecoder();
        const data = storedData(e);
        if (e.method === STORED) text.add(data);
        else await inflateInEngine(data, e.size, text);
        texts.set(name, text.end());
      }));
    },
  };
}

/** The encoding that a part's first bytes name by their byte-order mark; UTF-8 without one. */
const encodingOf = (head: Uint8Array): string =>
  head[0] === 0xff && head[1] === 0xfe ? 'utf-16le' : head[0] === 0xfe && head[1] === 0xff ? 'utf-16be' : 'utf-8';

/**
 * An entry's text, decoded piece by piece as it is unpacked, so that no buffer of
 * the whole entry is made. The encoding is known once two bytes have come.
 */
class PieceDecoder {
  private decoder: TextDecoder | null = null;
  private head: Uint8Array = new Uint8Array(0);
  private text = '';

  add(piece: Uint8Array): void {
    if (!this.decoder) {
      const bytes = this.head.length ? joinBytes([this.head, piece]) : piece;
      if (bytes.length < 2) {
        this.head = bytes;
        return;
      }
      this.decoder = new TextDecoder(encodingOf(bytes));
      piece = bytes;
    }
    this.text += this.decoder.decode(piece, { stream: true });
  }

  end(): string {
    if (!this.decoder) return new TextDecoder().decode(this.head);
    return this.text + this.decoder.decode();
  }
}

/** The offset of the end-of-directory record, searched back from the end past a comment of any length. */
function findEnd(bytes: Uint8Array, v: DataView): number {
  const last = bytes.length - END_SIZE;
  for (let at = last; at >= 0 && at >= last - MAX_COMMENT; at--) {
    if (bytes[at] === 0x50 && v.getUint32(at, true) === SIG.end) return at;
  }
  return fail();
}

/** Takes from a ZIP64 extra field the sizes and offset whose directory fields say they are there. */
function readZip64(fields: { size: number; compressed: number; offset: number }, extra: Uint8Array): void {
  const v = new DataView(extra.buffer, extra.byteOffset, extra.byteLength);
  for (let at = 0; at + 4 <= extra.length;) {
    const id = v.getUint16(at, true);
    const length = v.getUint16(at + 2, true);
    let field = at + 4;
    at = field + length;
    if (id !== ZIP64_EXTRA || at > extra.length) continue;
    const next = () => {
      if (field + 8 > at) fail();
      const value = v.getUint32(field, true) + v.getUint32(field + 4, true) * 2 ** 32;
      field += 8;
      return value;
    };
    if (fields.size === IN_ZIP64) fields.size = next();
    if (fields.compressed === IN_ZIP64) fields.compressed = next();
    if (fields.offset === IN_ZIP64) fields.offset = next();
    return;
  }
}

/**
 * Inflates DEFLATE data, failing as damaged as soon as its output passes the size
 * the directory declared: with the declared sizes within the limit, what is
 * unpacked stays within it too.
 */
function inflate(data: Uint8Array, declared: number): Uint8Array {
  const chunks: Uint8Array[] = [];
  let size = 0;
  const inflater = new Inflate((chunk) => {
    size += chunk.length;
    if (size > declared) fail();
    chunks.push(chunk);
  });
  try {
    for (let at = 0; ; at += CHUNK) {
      const last = at + CHUNK >= data.length;
      inflater.push(data.subarray(at, at + CHUNK), last);
      if (last) break;
    }
  } catch {
    fail();
  }
  return chunks.length === 1 ? chunks[0] : joinBytes(chunks);
}

/** `inflate` into `out` by the engine's decompressor, given the data a piece at a time so that a bomb stops early. */
async function inflateInEngine(data: Uint8Array, declared: number, out: PieceDecoder): Promise<void> {
  const stream = new DecompressionStream('deflate-raw');
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  const feeding = (async () => {
    for (let at = 0; at < data.length; at += ENGINE_CHUNK) {
      await writer.ready;
      // File bytes are never in shared memory, which the decompressor does not take.
      await writer.write(data.subarray(at, at + ENGINE_CHUNK) as Uint8Array<ArrayBuffer>);
    }
    await writer.close();
  })();
  let size = 0;
  try {
    for (let read = await reader.read(); !read.done; read = await reader.read()) {
      size += read.value.length;
      if (size > declared) throw new RangeError();
      out.add(read.value);
    }
    await feeding;
  } catch {
    // Ends the other side too, whichever failed first; their own failures say nothing more.
    void reader.cancel().catch(() => {});
    void writer.abort().catch(() => {});
    void feeding.catch(() => {});
    fail();
  }
}
