// Putting a document into the editable root a part at a time. The engine lays out
// what the root holds before it paints anything, and a document of a thousand pages
// takes seconds to lay out and to sanitize; so the first few pages go in at once and
// are shown, and the rest follows in parts between frames, while the page stays
// responsive. Each relayout of the root costs the engine up to a hundred
// milliseconds whatever it adds, so parts double until a part and its frame take
// about `CYCLE_MS`; while the user types, the parts wait. Until the last part is in, what
// is still to come is held in an inert document: readers of the whole document (undo
// snapshots, files, select all) get it through `pendingHtml` and `pendingNodes`, or
// by calling `finish`.
import { partBoundary, sanitizeNodes } from '../model/sanitize';

/** Text the first part holds: more than a screenful of pages. */
const FIRST_PART_CHARS = 24_000;
/** Text of the second part; later ones are sized by the time the ones before took. */
const PART_CHARS = 12_000;
const MAX_PART_CHARS = 150_000;
/** What one part and the frame that lays it out may take, the engine's fixed cost included. */
const CYCLE_MS = 250;
/** How long parts wait after the user's last input. */
const QUIET_MS = 400;

export interface LoadTarget {
  readonly root: HTMLElement;
  /** Heard after each part is in; `edge` after the first and the last, which are laid out at once. */
  added(edge: boolean): void;
  /** Lays out what went in so far, before the next part goes in. */
  settle(): void;
  /** When the user last typed or edited, as `performance.now()`. */
  lastInput(): number;
}

/** What is still to come: top-level nodes of an inert document, parsed and, unless `raw`, already clean. */
interface Rest {
  holder: HTMLElement;
  /** The nodes are foreign markup, reduced to the content model as each part goes in. */
  raw: boolean;
}

export class Loader {
  private rest: Rest | null = null;
  private frame = 0;
  private timer = 0;
  private chars = PART_CHARS;

  constructor(private readonly target: LoadTarget) {}

  get loading(): boolean {
    return this.rest !== null;
  }

  /** Replaces the root's content by the children of `holder`, an element of an inert document. */
  start(holder: HTMLElement, raw: boolean): void {
    this.cancel();
    this.target.root.replaceChildren();
    this.rest = { holder, raw };
    this.chars = PART_CHARS;
    this.put(FIRST_PART_CHARS, true);
  }

  /** The markup of what is still to come. */
  pendingHtml(): string {
    return this.cleanRest()?.innerHTML ?? '';
  }

  /** Copies of what is still to come, for a copy of the whole document. */
  pendingNodes(): Node[] {
    const rest = this.cleanRest();
    return rest ? Array.from(rest.childNodes, (n) => document.importNode(n, true)) : [];
  }

  /** What is still to come, reduced to the content model now if it was not yet. */
  private cleanRest(): HTMLElement | null {
    const rest = this.rest;
    if (!rest) return null;
    if (rest.raw) this.rest = { holder: sanitizeNodes(rest.holder.childNodes), raw: false };
    return (this.rest as Rest).holder;
  }

  /** Puts in everything still to come, at once. */
  finish(): void {
    if (this.rest) this.put(Infinity, false);
  }

  /** Forgets what is still to come: the root's content was replaced as a whole. */
  cancel(): void {
    this.unschedule();
    this.rest = null;
  }

  private unschedule(): void {
    cancelAnimationFrame(this.frame);
    clearTimeout(this.timer);
  }

  private put(chars: number, first: boolean): void {
    const { holder, raw } = this.rest as Rest;
    this.unschedule();
    const part = document.createDocumentFragment();
    // Foreign markup may reduce to nothing; a part that does is no part.
    while (!part.firstChild && holder.firstChild) part.append(...take(holder, raw, chars));
    this.target.root.append(part);
    const more = holder.firstChild !== null;
    if (!more) this.rest = null;
    this.target.added(first || !more);
    if (more) this.next(performance.now());
  }

  /**
   * The next part goes in after the engine has laid the last one out and painted,
   * with the layout pass first: measured on a laid-out flow, the pass costs no
   * layout of its own, and the page count follows the parts.
   */
  private next(since: number): void {
    this.frame = requestAnimationFrame(() => {
      this.timer = window.setTimeout(() => {
        const now = performance.now();
        if (now - this.target.lastInput() < QUIET_MS) {
          this.timer = window.setTimeout(() => this.next(performance.now()), QUIET_MS);
          return;
        }
        this.target.settle();
        const took = performance.now() - since;
        this.chars = Math.min(MAX_PART_CHARS, Math.max(PART_CHARS, this.chars * (took < CYCLE_MS ? 2 : CYCLE_MS / took)));
        this.put(this.chars, false);
      }, 0);
    });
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
