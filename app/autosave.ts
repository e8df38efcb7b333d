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

/**
 * Builds the recovery record from the document's markup in pieces, each escaped for
 * the record (twice: once for the native text, once for the record holding it) only
 * while it is new: an autosave after an edit escapes the few pieces the edit changed.
 * The record: "doc" (the document's state, dirty), "file" (the native text of the
 * joined pieces and the page setup) and "time", in that order, as compact JSON.
 */
export class RecordWriter {
  private escaped = new Map<string, string>();

  text(doc: DocumentState, pieces: readonly string[], page: PageSetup, time: number): string {
    const next = new Map<string, string>();
    const body: string[] = [];
    for (const piece of pieces) {
      const done = this.escaped.get(piece) ?? next.get(piece) ?? jsonInner(jsonInner(piece));
      next.set(piece, done);
      body.push(done);
    }
    this.escaped = next;
    // The native text ends with its markup: `..."html":""}` around an empty one.
    const frame = serializeNative('', page);
    const [head, tail] = [frame.slice(0, -2), frame.slice(-2)];
    const state = JSON.stringify({ name: doc.name, path: doc.path, format: doc.format, dirty: true });
    return `{"doc":${state},"file":"${jsonInner(head)}${body.join('')}${jsonInner(tail)}","time":${JSON.stringify(time)}}`;
  }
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
    const text = this.writer.text(app.doc, app.ed.htmlPieces(), app.ed.page, Date.now());
    if (text.length > RECORD_LIMIT) return;
    app.host.dataWrite(RECOVERY_RECORD, text).catch(() => {});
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
