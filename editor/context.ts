// What operation modules may use of the editor. A command is given a small view of
// the editor, never the class: it asks only for what it uses, and nothing it does can
// reach the editor's own state.
import type { SavedSelection } from './core';
import type { FormatState } from './state';

/** The editable root and the selection in it. */
export interface Selected {
  readonly root: HTMLElement;
  /** The first selection range, when it lies in the root. */
  range(): Range | null;
  /** The range in the root, restoring the last one or making one at the start when there is none. */
  ensureSelection(): Range;
  /** The text blocks the selection covers, in document order. */
  selectedBlocks(): HTMLElement[];
  saveSel(): SavedSelection | null;
  restoreSel(saved: SavedSelection | null): void;
  caretIn(el: Node, atStart: boolean): void;
  /** The nearest text block at or above the node, inside the root. */
  blockOf(node: Node | null): HTMLElement | null;
  /** The node itself or its ancestor that is a child of the root. */
  topOf(node: Node | null): HTMLElement | null;
}

/** The selection, and the frame every change of the document runs in. */
export interface Editing extends Selected {
  /**
   * Runs a change of the document as one undo step, then normalises, lays out and
   * reports it. An edit inside another joins the outer one's step.
   */
  edit(action: () => void): void;
  /** The formatting at the caret. */
  state(): FormatState;
}

/** The parts of `edit`, for changes that span several events (a drag) or follow native input. */
export interface Steps {
  /** Records the document as it is now as an undo step. */
  checkpoint(): void;
  /** After a change made outside `edit`: normalises, lays out and reports it. */
  changed(): void;
  /** Ends the typing step, so that what is typed next is a step of its own. */
  endTyping(): void;
}
