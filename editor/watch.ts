// Which children of the editable root changed since it was last asked, so that work
// over a long document can redo only the part that an edit touched.

/** The child of `root` that holds `node`, or null for the root itself and outside nodes. */
export function topChild(root: Node, node: Node): Node | null {
  let n: Node | null = node;
  while (n && n.parentNode !== root) n = n.parentNode;
  return n;
}

export class TopChanges {
  /** Nothing has been looked at yet: every child counts as changed. */
  whole = true;
  /** Children came or went (or nothing has been looked at yet). */
  structural = true;
  /** Children whose content changed, and children that came. */
  readonly changed = new Set<Node>();
  private readonly observer: MutationObserver;

  constructor(private readonly root: Node) {
    this.observer = new MutationObserver((records) => this.note(records));
    this.observer.observe(root, { childList: true, subtree: true, characterData: true, attributes: true });
  }

  /** Folds in the changes the observer has not delivered yet. */
  sync(): void {
    this.note(this.observer.takeRecords());
  }

  /** Forgets what changed, after the caller has caught up. */
  reset(): void {
    this.sync();
    this.whole = false;
    this.structural = false;
    this.changed.clear();
  }

  private note(records: MutationRecord[]): void {
    for (const r of records) {
      // The root's own attributes (padding, classes) never change what it holds.
      if (r.target === this.root) {
        if (r.type === 'childList') {
          this.structural = true;
          for (const n of r.addedNodes) this.changed.add(n);
        }
        continue;
      }
      const top = topChild(this.root, r.target);
      if (top) this.changed.add(top);
    }
  }
}
