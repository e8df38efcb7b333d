// Autosave and recovery: while the document has unsaved changes a copy of it is kept
// in the data store, written a few seconds after a change, and the next start offers
// it back.
import type { Editor } from '../editor/editor';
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
 * encoded only while it is new: an autosave after an edit encodes the few pieces the
 * edit changed and copies the rest, never building the whole record as one text.
 * The record: "doc" (the document's state, dirty), "file" (the native text of the
 * joined pieces and the page setup) and "time", in that order, as compact JSON.
 */
export class RecordWriter {
  /** Pieces by their text, with the write that last used each. */
  private kept = new Map<string, Stretch & { used: number }>();
  private writes = 0;
  private readonly encoder = new TextEncoder();

  /** The record as UTF-8, and its length as text (UTF-16 code units). */
  record(doc: DocumentState, pieces: readonly string[], page: PageSetup, time: number): Stretch {
    const write = ++this.writes;
    // The native text ends with its markup: `..."html":""}` around an empty one.
    const frame = serializeNative('', page);
    const state = JSON.stringify({ name: doc.name, path: doc.path, format: doc.format, dirty: true });
    const stretches: Stretch[] = [this.stretch(`{"doc":${state},"file":"${jsonInner(frame.slice(0, -2))}`)];
    for (const piece of pieces) {
      let done = this.kept.get(piece);
      if (!done) this.kept.set(piece, done = { ...this.stretch(jsonInner(jsonInner(piece))), used: write });
      done.used = write;
      stretches.push(done);
    }
    stretches.push(this.stretch(`${jsonInner(frame.slice(-2))}","time":${JSON.stringify(time)}}`));
    // Edits leave pieces no longer in the document; they go once they outnumber the rest.
    if (this.kept.size > 2 * pieces.length + 64) {
      for (const [piece, kept] of this.kept) if (kept.used !== write) this.kept.delete(piece);
    }
    return joined(stretches);
  }

  private stretch(text: string): Stretch {
    return { bytes: this.encoder.encode(text), chars: text.length };
  }
}

/** The stretches one after another, as one. */
function joined(stretches: readonly Stretch[]): Stretch {
  let size = 0;
  let chars = 0;
  for (const s of stretches) {
    size += s.bytes.length;
    chars += s.chars;
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const s of stretches) {
    bytes.set(s.bytes, at);
    at += s.bytes.length;
  }
  return { bytes, chars };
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
