// Markup written in pieces and joined once at the end. Strings added together on
// the way are each copied again when read: a long document is tens of thousands
// of pieces, and in JavaScriptCore those copies took about a quarter of the
// conversion's time.
export class Pieces {
  private readonly items: string[] = [];
  /** The pieces written; the items past it are stale and get overwritten. */
  length = 0;

  push(piece: string): void {
    this.items[this.length++] = piece;
  }

  /** Puts `piece` in place of the one at `at`. */
  set(at: number, piece: string): void {
    this.items[at] = piece;
  }

  /** Drops what was written after the first `length` pieces. */
  cut(length: number): void {
    this.length = length;
  }

  /** Appends all of `other`'s pieces, or `empty` when it has none. */
  append(other: Pieces, empty = ''): void {
    if (!other.length && empty) this.push(empty);
    for (let k = 0; k < other.length; k++) this.push(other.items[k]);
  }

  join(): string {
    this.items.length = this.length;
    return this.items.join('');
  }
}
