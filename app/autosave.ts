// Autosave and recovery: while the document has unsaved changes a copy of it is kept
// in the data store, written a few seconds after a change, and the next start offers
// it back.
import type { Editor } from '../editor/editor';
import { joinBytes } from '../formats/bytes';
import { parseNative, serializeNative } from '../model/native';
import type { PageSetup } from '../model/page';
import { RECOVERY_RECORD, type HostBridge } from './bridge';
import type { DocFormat, DocumentState } from './document';
import { messageBox } from './kit/dialog';

export const AUTOSAVE_INTERVAL_MS = 3000;
/** A record longer than this (UTF-16 code units) is not written. */
const RECORD_LIMIT = 200_000_000;
/** Where a record that cannot be read is put aside. */
export const BAD_RECORD = 'recovery.bad.json';
const FORMATS: readonly DocFormat[] = ['wendra', 'docx', 'txt', 'md', 'html'];

/** What autosave and recovery ask of the shell. */
export interface AutosaveShell {
  readonly doc: DocumentState;
  /** The document changed after the last autosave attempt. */
  dirtySinceAutosave: boolean;
  readonly ed: Editor;
  readonly host: HostBridge;
  loadContent(html: string, page: PageSetup, doc: DocumentState): void;
}

/** A text as it stands inside a JSON string, without the quotes. */
const jsonInner = (text: string) => JSON.stringify(text).slice(1, -1);

/** A stretch of the record: its UTF-8 bytes, and its length as text. */
interface Stretch {
  bytes: Uint8Array;
  chars: number;
}

/**
 * Builds the recovery record from the document's markup in pieces, each escaped for
 * the record (twice: once for the native text, once for the record holding it) and
 * encoded only while it is new. The pieces an edit left as they were, at the start
 * and at the end, are copied from the last record in one piece each: an autosave
 * after typing copies two long runs of bytes and encodes one paragraph.
 * The record: "doc" (the document's state, dirty), "file" (the native text of the
 * joined pieces and the page setup) and "time", in that order, as compact JSON.
 */
export class RecordWriter {
  /** Pieces by their text. */
  private kept = new Map<string, Stretch>();
  /** The last record: its pieces, its bytes, and the lengths of the bytes before and after the pieces. */
  private last: { body: readonly Stretch[]; bytes: Uint8Array; head: number; tail: number } = {
    body: [], bytes: new Uint8Array(0), head: 0, tail: 0,
  };
  private readonly encoder = new TextEncoder();

  /** The record as UTF-8, and its length as text (UTF-16 code units). */
  record(doc: DocumentState, pieces: readonly string[], page: PageSetup, time: number): Stretch {
    // The native text ends with its markup: `..."html":""}` around an empty one.
    const frame = serializeNative('', page);
    const state = JSON.stringify({ name: doc.name, path: doc.path, format: doc.format, dirty: true });
    const head = this.stretch(`{"doc":${state},"file":"${jsonInner(frame.slice(0, -2))}`);
    const tail = this.stretch(`${jsonInner(frame.slice(-2))}","time":${JSON.stringify(time)}}`);
    const body = pieces.map((piece) => this.kept.get(piece) ?? this.keep(piece));
    // Edits leave pieces no longer in the document; they go once they outnumber the rest.
    if (this.kept.size > 2 * pieces.length + 64) this.kept = new Map(pieces.map((piece, i) => [piece, body[i]]));
    let chars = head.chars + tail.chars;
    for (const s of body) chars += s.chars;
    return { bytes: this.assemble(head.bytes, body, tail.bytes), chars };
  }

  private keep(piece: string): Stretch {
    const stretch = this.stretch(jsonInner(jsonInner(piece)));
    this.kept.set(piece, stretch);
    return stretch;
  }

  private stretch(text: string): Stretch {
    return { bytes: this.encoder.encode(text), chars: text.length };
  }

  /**
   * The record's bytes, in one allocation (a long one costs the engine more than the
   * copying): the pieces the last record began and ended with are copied from it in
   * one run each.
   */
  private assemble(head: Uint8Array, body: readonly Stretch[], tail: Uint8Array): Uint8Array {
    const last = this.last;
    const most = Math.min(body.length, last.body.length);
    let start = 0;
    while (start < most && body[start] === last.body[start]) start++;
    let end = 0;
    while (end < most - start && body[body.length - 1 - end] === last.body[last.body.length - 1 - end]) end++;
    const lastBody = last.bytes.subarray(last.head, last.bytes.length - last.tail);
    const after = byteLength(body, body.length - end, body.length);
    const bytes = joinBytes([
      head,
      lastBody.subarray(0, byteLength(body, 0, start)),
      ...body.slice(start, body.length - end).map((s) => s.bytes),
      lastBody.subarray(lastBody.length - after),
      tail,
    ]);
    this.last = { body, bytes, head: head.length, tail: tail.length };
    return bytes;
  }
}

function byteLength(stretches: readonly Stretch[], from: number, to: number): number {
  let sum = 0;
  for (let i = from; i < to; i++) sum += stretches[i].bytes.length;
  return sum;
}

export class Autosave {
  private readonly timer: number;
  private readonly writer = new RecordWriter();

  /** Saves a copy every few seconds, and when the page is hidden or goes. */
  constructor(private readonly shell: AutosaveShell) {
    this.timer = window.setInterval(() => this.run(), AUTOSAVE_INTERVAL_MS);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') this.run();
    });
    window.addEventListener('pagehide', () => this.run());
  }

  /** Writes the record when the document changed since the last attempt and is unsaved; never fails. */
  run(): void {
    const app = this.shell;
    if (!app.dirtySinceAutosave || !app.doc.dirty) return;
    app.dirtySinceAutosave = false;
    const record = this.writer.record(app.doc, app.ed.htmlPieces(), app.ed.page, Date.now());
    if (record.chars > RECORD_LIMIT) return;
    app.host.dataWrite(RECOVERY_RECORD, record.bytes).catch(() => {});
  }

  /** For good: the window is closing with the user's agreement. */
  stop(): void {
    clearInterval(this.timer);
  }
}

/**
 * Offers back the document a record holds: true when the user chose "Recover". A
 * record that cannot be read is put aside as BAD_RECORD without a word. Never fails.
 */
export async function checkRecovery(app: AutosaveShell): Promise<boolean> {
  const text = await app.host.dataRead(RECOVERY_RECORD);
  if (!text) return false;
  try {
    const record = JSON.parse(text) as { doc?: { name?: unknown; path?: unknown; format?: unknown }; file?: unknown; time?: unknown };
    const native = parseNative(typeof record.file === 'string' ? record.file : '');
    if (!native.ok) throw new Error(native.error);
    const doc = typeof record.doc === 'object' && record.doc !== null ? record.doc : {};
    const name = typeof doc.name === 'string' ? doc.name : 'Document';
    const time = Number(record.time);
    const shown = new Date(Number.isFinite(time) && time !== 0 ? time : Date.now()).toLocaleString();
    const answer = await messageBox('Document Recovery',
      `Wendra closed before \u201c${name}\u201d was saved (last change ${shown}). Do you want to recover it?`, ['Recover', 'Discard']);
    if (answer !== 'Recover') {
      await app.host.dataDelete(RECOVERY_RECORD);
      return false;
    }
    app.loadContent(native.html, native.page, {
      name,
      path: typeof doc.path === 'string' ? doc.path : null,
      format: FORMATS.includes(doc.format as DocFormat) ? doc.format as DocFormat : 'wendra',
      dirty: true,
    });
    app.dirtySinceAutosave = true;
    return true;
  } catch {
    await app.host.dataWrite(BAD_RECORD, text).catch(() => {});
    await app.host.dataDelete(RECOVERY_RECORD);
    return false;
  }
}
