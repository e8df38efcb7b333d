// The root's markup, kept per child: serializing a long document whole for every
// undo step and every autosave would cost the page a frame each time, and an edit
// changes only a few children.
import type { Changes } from './changes';

/** A child's markup as the root's innerHTML writes it. */
function markupOf(node: Node): string {
  if (node.nodeType === Node.ELEMENT_NODE) return (node as Element).outerHTML;
  if (node.nodeType === Node.TEXT_NODE) {
    return (node as Text).data.replace(/&/g, '&amp;').replace(/\u00a0/g, '&nbsp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }
  if (node.nodeType === Node.COMMENT_NODE) return `<!--${(node as Comment).data}-->`;
  return '';
}

export class Markup {
  private byChild = new WeakMap<Node, string>();

  constructor(
    private readonly root: HTMLElement,
    private readonly changes: Changes,
  ) {}

  /** The markup of each child of the root, in order: joined, the root's innerHTML. */
  pieces(): string[] {
    this.changes.sync();
    if (this.changes.whole) this.byChild = new WeakMap();
    for (const n of this.changes.changed) this.byChild.delete(n);
    this.changes.reset();
    const out: string[] = [];
    for (let n = this.root.firstChild; n; n = n.nextSibling) {
      let piece = this.byChild.get(n);
      if (piece === undefined) this.byChild.set(n, piece = markupOf(n));
      out.push(piece);
    }
    return out;
  }
}
