// Which children of the editable root changed, so that work over a long document
// (positions, normalisation, pagination) redoes only what an edit touched. One
// observer watches the root; each reader keeps its own record of what changed since
// it last caught up.

/** The child of `root` that holds `node`, or null for the root itself and outside nodes. */
export function topChild(root: Node, node: Node): Node | null {
  let n: Node | null = node;
  while (n && n.parentNode !== root) n = n.parentNode;
  return n;
}

/** What changed in the root since one reader last caught up. */
export class Changes {
  /** Nothing has been looked at yet: every child counts as changed. */
  whole = true;
  /** Children came or went (or nothing has been looked at yet). */
  structural = true;
  /** Children whose content changed, and children that came. */
  readonly changed = new Set<Node>();

  constructor(private readonly tracker: ChangeTracker) {}

  /** Folds in the changes the observer has not delivered yet. */
  sync(): void {
    this.tracker.sync();
  }

  /** Forgets what changed, after the reader has caught up. */
  reset(): void {
    this.sync();
    this.whole = false;
    this.structural = false;
    this.changed.clear();
  }
}

export class ChangeTracker {
  private readonly observer: MutationObserver;
  private readonly readers: Changes[] = [];

  constructor(private readonly root: Node) {
    this.observer = new MutationObserver((records) => this.deliver(records));
    this.observer.observe(root, { childList: true, subtree: true, characterData: true, attributes: true });
  }

  /** A new reader, for whom everything has changed until its first reset. */
  reader(): Changes {
    const changes = new Changes(this);
    this.readers.push(changes);
    return changes;
  }

  /** Hands every reader the changes the observer has not delivered yet. */
  sync(): void {
    this.deliver(this.observer.takeRecords());
  }

  disconnect(): void {
    this.observer.disconnect();
  }

  private deliver(records: MutationRecord[]): void {
    if (!records.length) return;
    let structural = false;
    const tops = new Set<Node>();
    for (const r of records) {
      // The root's own attributes (padding, classes) never change what it holds.
      if (r.target === this.root) {
        if (r.type === 'childList') {
          structural = true;
          for (const n of r.addedNodes) tops.add(n);
        }
        continue;
      }
      const top = topChild(this.root, r.target);
      if (top) tops.add(top);
    }
    for (const reader of this.readers) {
      if (structural) reader.structural = true;
      for (const n of tops) reader.changed.add(n);
    }
  }
}

/**
 * A value of each child of the root, kept until the child changes: work over a long
 * document (its markup, its counts) is redone after an edit only for the children
 * the edit touched.
 */
export class PerChild<T> {
  private byChild = new WeakMap<Node, T>();

  constructor(
    private readonly root: Node,
    private readonly changes: Changes,
    private readonly compute: (child: Node) => T,
  ) {}

  /** The value of each child of the root, in order. */
  values(): T[] {
    this.changes.sync();
    if (this.changes.whole) this.byChild = new WeakMap();
    for (const n of this.changes.changed) this.byChild.delete(n);
    this.changes.reset();
    const out: T[] = [];
    for (let n = this.root.firstChild; n; n = n.nextSibling) {
      let value = this.byChild.get(n);
      if (value === undefined) this.byChild.set(n, value = this.compute(n));
      out.push(value);
    }
    return out;
  }
}
