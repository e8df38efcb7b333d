// The find and replace bar: its fields, the current match, stepping, the counter and
// the two replace commands. The search and its highlights are the editor's.
import type { Editor } from '../editor/editor';
import { MAX_MATCHES, type Match } from '../editor/search';
import { smallButton } from './kit/controls';
import { makeElement } from './kit/element';
import { toast } from './kit/toast';

/** A selection this long or longer is not taken as the text to find. */
const QUERY_FROM_SELECTION_MAX = 200;
/** A current match nearer than this to the canvas's top or bottom edge is scrolled to. */
const EDGE_ROOM = 20;
/** Where a match scrolled to stands: this share of the canvas height below its top. */
const SCROLL_SHARE = 1 / 3;
const ICON_SIZE = 14;
/** The search follows editing once the document has not changed for this long. */
const RERUN_DELAY_MS = 300;

const liveRange = (r: Match): Range => {
  const range = document.createRange();
  range.setStart(r.startContainer, r.startOffset);
  range.setEnd(r.endContainer, r.endOffset);
  return range;
};

export class FindBar {
  /** The matches in document order, as the last search found them. */
  private ranges: Match[] = [];
  /** The current match's index in `ranges`; -1 for none. */
  private idx = -1;
  /** The document's selection when the bar last opened, live: where a new search starts. */
  private anchor: Range | null = null;
  /** The search after a change of the document, waiting for the changes to pause. */
  private pending = 0;
  private readonly q: HTMLInputElement;
  private readonly rep: HTMLInputElement;
  private readonly count: HTMLElement;
  private readonly mc: HTMLInputElement;
  private readonly ww: HTMLInputElement;
  private readonly repRow: HTMLElement;

  constructor(
    private readonly ed: Editor,
    private readonly bar: HTMLElement,
  ) {
    const field = (id: string, placeholder: string) =>
      makeElement('input', { type: 'text', id, class: 'txt', placeholder, spellcheck: 'false', 'aria-label': placeholder });
    const check = (text: string) => {
      const box = makeElement('input', { type: 'checkbox' });
      box.addEventListener('change', () => this.run(true));
      return [box, makeElement('label', { class: 'find-opt' }, box, text)] as const;
    };
    const button = (icon: string, tooltip: string, action: () => void, label?: string) =>
      smallButton(icon, tooltip, action, { label, iconSize: ICON_SIZE }).el;

    this.q = field('find-q', 'Find in document');
    this.rep = field('find-r', 'Replace with');
    this.count = makeElement('span', { class: 'find-count', 'aria-live': 'polite' });
    const [mc, mcLabel] = check('Match case');
    const [ww, wwLabel] = check('Whole words');
    this.mc = mc;
    this.ww = ww;
    this.repRow = makeElement('div', { class: 'find-row rep' },
      this.rep,
      button('replace', 'Replace this match', () => this.replaceOne(), 'Replace'),
      button('replace', 'Replace all matches', () => this.replaceAll(), 'All'));
    bar.append(
      makeElement('div', { class: 'find-row' },
        this.q, this.count,
        button('up', 'Previous (Shift+Enter)', () => this.step(-1)),
        button('down', 'Next (Enter)', () => this.step(1)),
        button('close', 'Close (Esc)', () => this.close())),
      this.repRow,
      makeElement('div', { class: 'find-row opts' }, mcLabel, wwLabel));

    this.q.addEventListener('input', () => this.run(true));
    this.q.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter') return;
      e.preventDefault();
      this.step(e.shiftKey ? -1 : 1);
    });
    this.rep.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter') return;
      e.preventDefault();
      this.replaceOne();
    });
  }

  get isOpen(): boolean {
    return !this.bar.hidden;
  }

  open(withReplace: boolean): void {
    this.bar.hidden = false;
    this.repRow.hidden = !withReplace;
    // Read before the field takes the focus, and with it the selection.
    const selected = this.ed.range()?.cloneRange() ?? null;
    if (selected) this.anchor = selected;
    if (selected && !selected.collapsed) {
      const text = document.getSelection()?.toString() ?? '';
      if (text.length < QUERY_FROM_SELECTION_MAX && !text.includes('\n')) this.q.value = text;
    }
    this.q.focus();
    this.q.select();
    this.run(true);
  }

  close(): void {
    this.bar.hidden = true;
    this.cancelPending();
    this.ed.clearFind();
    this.ranges = [];
    this.idx = -1;
    this.ed.focus();
  }

  /**
   * After a change of the document: searches again, keeping the current match's place,
   * once the changes pause. Each search lays the pages out to paint the matches near
   * the view, and each change of a highlight has the engine repaint, which a search
   * after every key would add to every key.
   */
  documentChanged(): void {
    if (!this.isOpen) return;
    this.cancelPending();
    this.pending = window.setTimeout(() => {
      this.pending = 0;
      this.run(false);
    }, RERUN_DELAY_MS);
  }

  /**
   * Searches again. With `reset`, the current match is chosen afresh: the first at or
   * after the start of the selection (while the bar has the focus, the selection the
   * document had when the bar opened), else the first; without, it keeps its index.
   */
  run(reset: boolean): void {
    if (!this.isOpen) return;
    this.cancelPending();
    this.ranges = this.ed.find(this.q.value, { matchCase: this.mc.checked, wholeWord: this.ww.checked });
    if (reset) {
      const from = this.ed.range() ?? this.anchor;
      const at = from ? this.ranges.findIndex((m) => from.comparePoint(m.startContainer, m.startOffset) >= 0) : 0;
      this.idx = this.ranges.length ? Math.max(0, at) : -1;
    } else {
      this.idx = Math.min(this.idx, this.ranges.length - 1);
    }
    this.showCurrent(reset);
  }

  /** Moves to the next match (1) or the previous one (-1), wrapping around. */
  step(direction: 1 | -1): void {
    this.flush();
    const n = this.ranges.length;
    if (!n) return;
    this.idx = (this.idx + direction + n) % n;
    this.showCurrent(true);
  }

  replaceOne(): void {
    this.flush();
    const match = this.ranges[this.idx];
    if (!match) return;
    this.ed.focus();
    document.getSelection()?.setBaseAndExtent(match.startContainer, match.startOffset, match.endContainer, match.endOffset);
    this.ed.insertText(this.rep.value);
    this.run(false);
    if (this.idx < 0 && this.ranges.length) this.idx = 0;
    this.showCurrent(true);
    this.rep.focus();
  }

  replaceAll(): void {
    this.flush();
    const n = this.ranges.length;
    if (!n) return;
    this.ed.replaceAll(this.ranges, this.rep.value);
    this.run(true);
    toast(`Replaced ${n.toLocaleString()} ${n === 1 ? 'match' : 'matches'}.`);
  }

  /** The counter and the current match's highlight; scrolls the match into view when asked. */
  private showCurrent(scroll: boolean): void {
    const n = this.ranges.length;
    const none = this.q.value !== '' && n === 0;
    this.count.textContent = !this.q.value ? '' : n ? `${this.idx + 1} of ${n}${n >= MAX_MATCHES ? '+' : ''}` : 'No results';
    this.count.classList.toggle('none', none);
    const match = this.ranges[this.idx] ?? null;
    this.ed.markCurrent(match);
    if (match && scroll) this.scrollTo(match);
  }

  private scrollTo(match: Match): void {
    const canvas = this.ed.scroller;
    const view = canvas.getBoundingClientRect();
    const rect = liveRange(match).getBoundingClientRect();
    if (rect.top - view.top >= EDGE_ROOM && view.bottom - rect.bottom >= EDGE_ROOM) return;
    canvas.scrollTop += rect.top - view.top - view.height * SCROLL_SHARE;
  }

  /** Runs a search a change left waiting, so that stepping and replacing see the document as it is. */
  private flush(): void {
    if (this.pending) this.run(false);
  }

  private cancelPending(): void {
    clearTimeout(this.pending);
    this.pending = 0;
  }
}
