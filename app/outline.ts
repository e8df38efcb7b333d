// The navigation pane: the document's headings as a list that jumps to them.
import type { Editor } from '../editor/editor';
import { clearChildren, makeElement } from './kit/element';
import { writeSetting } from './settings';

/** A run of changes is followed by one refresh, this long after the last of them. */
const REFRESH_DELAY_MS = 400;
const TEXT_MAX = 120;
const HINT = 'Headings you add to the document appear here. Use the Styles gallery to make a heading.';
const LEVEL_OF: Readonly<Record<string, number>> = { H1: 0, H2: 1, H3: 2, H4: 3 };

export interface OutlineShell {
  readonly ed: Editor;
  readonly el: { side: HTMLElement; sideList: HTMLElement };
  scheduleUi(): void;
}

export class Outline {
  private timer = 0;
  /** The headings the list shows, and their levels and texts as they were. */
  private listed: { headings: HTMLElement[]; key: string[] } | null = null;
  /** Whether the editor was still putting a long document in at the last layout pass. */
  private wasLoading = false;

  constructor(private readonly shell: OutlineShell) {}

  get shown(): boolean {
    return !this.shell.el.side.hidden;
  }

  toggle(): void {
    const side = this.shell.el.side;
    side.hidden = !side.hidden;
    writeSetting('wendra.outline', side.hidden ? '0' : '1');
    this.render();
    this.shell.scheduleUi();
  }

  /** Rebuilds the list; nothing while the pane is hidden, since showing it rebuilds it. */
  render(): void {
    clearTimeout(this.timer);
    if (!this.shown) return;
    const { ed, el } = this.shell;
    const list = el.sideList;
    const found = ed.headings();
    // Most pauses in editing leave the headings as they were: the list stays.
    const key = found.map((h) => `${h.tagName}\n${h.textContent}`);
    if (sameList(found, key, this.listed)) return;
    this.listed = { headings: found, key };
    clearChildren(list);
    if (!found.length) {
      list.append(makeElement('div', { class: 'ol-empty' }, HINT));
      return;
    }
    for (const heading of found) {
      const text = (heading.textContent ?? '').trim();
      const item = makeElement('button', { type: 'button', class: `ol-item lvl${LEVEL_OF[heading.tagName] ?? 0}`, title: text }, text.slice(0, TEXT_MAX));
      item.addEventListener('click', () => ed.scrollToEl(heading));
      list.append(item);
    }
  }

  /** After a change of the document: one refresh once the changes pause. */
  schedule(): void {
    clearTimeout(this.timer);
    if (this.shown) this.timer = window.setTimeout(() => this.render(), REFRESH_DELAY_MS);
  }

  /** After a layout pass: the parts of a long document going in bring their headings. */
  laidOut(): void {
    const loading = this.shell.ed.loading;
    if (loading || this.wasLoading) this.schedule();
    this.wasLoading = loading;
  }
}

function sameList(headings: HTMLElement[], key: string[], listed: { headings: HTMLElement[]; key: string[] } | null): boolean {
  return !!listed && listed.headings.length === headings.length
    && headings.every((h, i) => h === listed.headings[i] && key[i] === listed.key[i]);
}
