// Running the web view's editing commands on the selection as one undo step, and keeping
// the selection on its nodes across a change of the tree.
import { childIndex } from '../model/dom';
import type { Editing } from './context';
import { queryState, runCommand } from './native';
import { TOGGLES, toggleOnTree, type Toggle } from './toggles';

/** Commands that must write elements (B, I, U, …) rather than styled spans. */
const ELEMENT_COMMANDS = new Set(['bold', 'italic', 'underline', 'strikeThrough', 'subscript', 'superscript']);

/** Runs a web view editing command on the selection as one undo step. */
export function exec(ed: Editing, name: string, value?: string): void {
  ed.edit(() => {
    const range = ed.ensureSelection();
    if (TOGGLES.has(name) && !range.collapsed) {
      toggleOnTree(ed.root, range, name as Toggle);
      return;
    }
    runCommand('styleWithCSS', String(!ELEMENT_COMMANDS.has(name)));
    // Subscript and superscript exclude each other.
    if (name === 'subscript' && queryState('superscript')) runCommand('superscript');
    if (name === 'superscript' && queryState('subscript')) runCommand('subscript');
    runCommand(name, value);
  });
}

/** A boundary point held by a node that survives a move: a text node, or the child it stands before or after. */
type HeldPoint = { node: Node; offset: number } | { before: Node } | { after: Node };

function hold(node: Node, offset: number): HeldPoint {
  if (node.nodeType === Node.TEXT_NODE) return { node, offset };
  const child = node.childNodes[offset];
  if (child) return { before: child };
  return node.lastChild ? { after: node.lastChild } : { node, offset };
}

function place(p: HeldPoint): [Node, number] | null {
  if ('node' in p) return p.node.isConnected ? [p.node, p.offset] : null;
  const n = 'before' in p ? p.before : p.after;
  if (!n.isConnected || !n.parentNode) return null;
  const index = childIndex(n);
  return [n.parentNode, 'before' in p ? index : index + 1];
}

/**
 * Runs a tree change that moves the nodes holding the selection: a moved node drops
 * the selection's boundary points, so they are put back at the same nodes afterwards.
 */
export function holdingSelection(action: () => void): void {
  const sel = document.getSelection();
  const held = sel && sel.rangeCount && sel.anchorNode && sel.focusNode
    ? [hold(sel.anchorNode, sel.anchorOffset), hold(sel.focusNode, sel.focusOffset)] as const
    : null;
  action();
  if (!held) return;
  const anchor = place(held[0]);
  const focus = place(held[1]);
  if (!anchor || !focus) return;
  try {
    sel!.setBaseAndExtent(anchor[0], anchor[1], focus[0], focus[1]);
  } catch {
    // The offsets no longer fit their nodes; the selection stays where the change left it.
  }
}
