// The web view's rich-text editing commands, run on the selection.
import type { Editor } from './editor';

/** Commands that must write elements (B, I, U, …) rather than styled spans. */
const ELEMENT_COMMANDS = new Set(['bold', 'italic', 'underline', 'strikeThrough', 'subscript', 'superscript']);

export function runCommand(name: string, value?: string): boolean {
  try {
    return document.execCommand(name, false, value);
  } catch {
    return false;
  }
}

export function queryState(name: string): boolean {
  try {
    return document.queryCommandState(name);
  } catch {
    return false;
  }
}

/** Runs a web view editing command on the selection as one undo step. */
export function exec(ed: Editor, name: string, value?: string): void {
  ed.edit(() => execNow(ed, name, value));
}

/** `exec` without its own undo step, for use inside other edits. */
export function execNow(ed: Editor, name: string, value?: string): void {
  ed.ensureSelection();
  runCommand('styleWithCSS', String(!ELEMENT_COMMANDS.has(name)));
  // Subscript and superscript exclude each other.
  if (name === 'subscript' && queryState('superscript')) runCommand('superscript');
  if (name === 'superscript' && queryState('subscript')) runCommand('subscript');
  runCommand(name, value);
}

/**
 * Runs a tree change that moves the nodes holding the selection: a moved node drops
 * the selection's boundary points, so they are put back on the same nodes afterwards.
 */
export function holdingSelection(action: () => void): void {
  const sel = document.getSelection();
  const held = sel && sel.rangeCount ? [sel.anchorNode, sel.anchorOffset, sel.focusNode, sel.focusOffset] as const : null;
  action();
  if (!held || !held[0]?.isConnected || !held[2]?.isConnected) return;
  try {
    sel!.setBaseAndExtent(held[0], held[1], held[2], held[3]);
  } catch {
    // The offsets no longer fit their nodes; the selection stays where the change left it.
  }
}
