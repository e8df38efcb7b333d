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
