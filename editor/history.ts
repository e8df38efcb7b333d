// Undo history of whole-content snapshots, with native typing coalesced into steps.
import { samePage, type PageSetup } from '../model/page';
import type { SavedSelection } from './core';

/** An undo step: the content, the selection, and the page setup, so that undo takes back a margin or size change too. */
export interface Snapshot {
  html: string;
  sel: SavedSelection | null;
  page: PageSetup;
}

/** Whether two snapshots hold the same document, whatever their selections. */
const sameDocument = (a: Snapshot, b: Snapshot) => a.html === b.html && samePage(a.page, b.page);

export const HISTORY_MAX_STEPS = 300;
/** Total UTF-16 code units the undo stack may hold. */
export const HISTORY_MAX_UNITS = 120_000_000;
/** Typing after a longer pause than this starts a new undo step. */
export const COALESCE_MS = 1200;

/** The kinds of native input that undo coalescing tells apart. */
export type InputKind = 'type' | 'del' | 'insertParagraph' | 'insertFromDrop' | (string & {});

export function inputKind(inputType: string): InputKind {
  if (inputType.startsWith('delete')) return 'del';
  if (inputType.startsWith('insertText')) return 'type';
  return inputType;
}

/** The history state an editor owns. */
export interface HistoryState {
  undoStack: Snapshot[];
  redoStack: Snapshot[];
  undoBytes: number;
}

/** Records a step; a snapshot equal to the newest entry only refreshes its selection. */
export function pushCheckpoint(h: HistoryState, snap: Snapshot): void {
  const top = h.undoStack[h.undoStack.length - 1];
  if (top && sameDocument(top, snap)) {
    top.sel = snap.sel;
  } else {
    h.undoStack.push(snap);
    h.undoBytes += snap.html.length;
    while (h.undoStack.length > 1 && (h.undoStack.length > HISTORY_MAX_STEPS || h.undoBytes > HISTORY_MAX_UNITS)) {
      h.undoBytes -= (h.undoStack.shift() as Snapshot).html.length;
    }
  }
  h.redoStack.length = 0;
}

/** The entry to restore on undo, skipping entries equal to the current document; null when none. */
export function popUndo(h: HistoryState, current: Snapshot): Snapshot | null {
  for (let entry = h.undoStack.pop(); entry; entry = h.undoStack.pop()) {
    h.undoBytes -= entry.html.length;
    if (!sameDocument(entry, current)) {
      h.redoStack.push(current);
      return entry;
    }
  }
  return null;
}

/** The entry to restore on redo; the current state goes back on the undo stack. */
export function popRedo(h: HistoryState, current: Snapshot): Snapshot | null {
  const entry = h.redoStack.pop();
  if (!entry) return null;
  h.undoStack.push(current);
  h.undoBytes += current.html.length;
  return entry;
}

export function clearHistory(h: HistoryState): void {
  h.undoStack.length = 0;
  h.redoStack.length = 0;
  h.undoBytes = 0;
}

/** Whether native input of this kind, at this time, starts a new undo step. */
export function startsStep(kind: InputKind, now: number, lastTypeTime: number, lastKind: string): boolean {
  return now - lastTypeTime > COALESCE_MS || kind !== lastKind || kind === 'insertParagraph' || kind === 'insertFromDrop';
}
