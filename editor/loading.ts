// Putting a document into the editable root a part at a time. The engine lays out
// what the root holds before it paints anything, and a document of a thousand pages
// takes seconds to lay out and to sanitize; so the first few pages go in at once and
// are shown, and the rest follows in parts of a few pages between frames, while the
// page stays responsive. Until the last part is in, what is still to come is held in
// an inert document: readers of the whole document (undo snapshots, files, select
// all) get it through `pendingHtml` or by calling `finish`.
import { partBoundary, sanitizeNodes } from '../model/sanitize';

/** Text the first part holds: more than a screenful of pages. */
const FIRST_PART_CHARS = 24_000;
/** Text of each later part: a few pages, laid out in a few milliseconds. */
const PART_CHARS = 12_000;

export interface LoadTarget {
  readonly root: HTMLElement;
  /** Heard after each part is in. */
  added(): void;
}

/** What is still to come: top-level nodes of an inert document, parsed and, unless `raw`, already clean. */
interface Rest {
  holder: HTMLElement;
  /** The nodes are foreign markup, reduced to the content model as each part goes in. */
  raw: boolean;
}

export class Loader {
  private rest: Rest | null = null;
  private timer = 0;

  constructor(private readonly target: LoadTarget) {}

  get loading(): boolean {
    return this.rest !== null;
  }

  /** Replaces the root's content by the children of `holder`, an element of an inert document. */
  start(holder: HTMLElement, raw: boolean): void {
    this.cancel();
    this.target.root.replaceChildren();
    this.rest = { holder, raw };
    this.put(FIRST_PART_CHARS);
  }

  /** The markup of what is still to come. */
  pendingHtml(): string {
    const rest = this.rest;
    if (!rest) return '';
    if (rest.raw) this.rest = { holder: sanitizeNodes(rest.holder.childNodes), raw: false };
    return (this.rest as Rest).holder.innerHTML;
  }

  /** Puts in everything still to come, at once. */
  finish(): void {
    if (this.rest) this.put(Infinity);
  }

  /** Forgets what is still to come: the root's content was replaced as a whole. */
  cancel(): void {
    clearTimeout(this.timer);
    this.rest = null;
  }

  private put(chars: number): void {
    const { holder, raw } = this.rest as Rest;
    clearTimeout(this.timer);
    const part = document.createDocumentFragment();
    // Foreign markup may reduce to nothing; a part that does is no part.
    while (!part.firstChild && holder.firstChild) part.append(...take(holder, raw, chars));
    this.target.root.append(part);
    if (holder.firstChild) this.timer = window.setTimeout(() => this.put(PART_CHARS), 0);
    else this.rest = null;
    this.target.added();
  }
}

/**
 * Takes the first nodes holding about `chars` characters of text out of `holder`,
 * clean. At least one node, so that a part without text (a picture) still goes in;
 * foreign markup is cut only where reducing it in parts gives what reducing it whole
 * would.
 */
function take(holder: HTMLElement, raw: boolean, chars: number): Node[] {
  const taken: ChildNode[] = [];
  let count = 0;
  for (let n = holder.firstChild; n; n = n.nextSibling) {
    if (taken.length && count >= chars && (!raw || partBoundary(n))) break;
    count += (n.textContent?.length ?? 0) + 1;
    taken.push(n);
  }
  if (!raw) return taken;
  const clean = [...sanitizeNodes(taken).childNodes];
  for (const n of taken) n.remove();
  return clean;
}
