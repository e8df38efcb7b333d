// The status bar: the caret's page, the word count, whether the document is saved,
// and the zoom controls.
import { iconSvg } from './icons';
import type { DocumentState } from './document';
import { promptBox } from './kit/dialog';
import { makeElement } from './kit/element';
import { zoomMenu } from './menus';
import type { MenuShell } from './page-setup';

/** The word count walks the whole document: it waits for this long a pause in updates. */
const WORD_COUNT_DELAY_MS = 250;
const ZOOM_STEP = 0.1;
const SLIDER = { min: 25, max: 300, step: 5 } as const;
const PAGE_NUMBER = /^\s*\d+\s*$/;

/** A plus sign drawn as the icons are, its strokes heavier to match the minus beside it. */
const PLUS_SVG = '<svg class="ic" width="12" height="12" viewBox="0 0 24 24" fill="none" stroke="currentColor" ' +
  'stroke-width="2" stroke-linecap="round" aria-hidden="true" focusable="false"><path d="M12 5v14M5 12h14"/></svg>';

export interface StatusShell extends MenuShell {
  readonly doc: DocumentState;
  wordCountDialog(): void;
}

/** Writes a field only when its text changes: a write has the engine restyle the bar. */
function setText(el: HTMLElement, text: string): void {
  if (el.textContent !== text) el.textContent = text;
}

const wordsText = (n: number): string => `${n.toLocaleString()} ${n === 1 ? 'word' : 'words'}`;

export class StatusBar {
  private readonly page: HTMLButtonElement;
  private readonly words: HTMLButtonElement;
  private readonly saved: HTMLElement;
  private readonly slider: HTMLInputElement;
  private readonly zoom: HTMLButtonElement;
  private wordTimer = 0;
  private fieldsPending = false;

  constructor(private readonly shell: StatusShell, bar: HTMLElement) {
    const ed = shell.ed;
    const item = (tooltip: string, action: (b: HTMLButtonElement) => void, cls = 'sb-item') => {
      const b = makeElement('button', { type: 'button', class: cls, title: tooltip, 'aria-label': tooltip });
      b.addEventListener('click', () => action(b));
      return b;
    };
    this.page = item('Go to page', () => void this.gotoPage());
    this.words = item('Word count', () => shell.wordCountDialog());
    this.saved = makeElement('span', { class: 'sb-item muted' });
    const zoomOut = item('Zoom out', () => ed.setZoom(ed.zoom - ZOOM_STEP), 'sb-btn');
    zoomOut.innerHTML = iconSvg('minimize', 12);
    this.slider = makeElement('input', {
      type: 'range', class: 'zoom-slider', title: 'Zoom', 'aria-label': 'Zoom',
      min: String(SLIDER.min), max: String(SLIDER.max), step: String(SLIDER.step), value: '100',
    });
    this.slider.addEventListener('input', () => ed.setZoom(Number(this.slider.value) / 100));
    const zoomIn = item('Zoom in', () => ed.setZoom(ed.zoom + ZOOM_STEP), 'sb-btn');
    zoomIn.innerHTML = PLUS_SVG;
    this.zoom = item('Zoom options', (b) => zoomMenu(shell, b), 'sb-item zl');
    bar.append(this.page, this.words, this.saved, makeElement('span', { class: 'sb-fill' }), zoomOut, this.slider, zoomIn, this.zoom);
  }

  /**
   * Every field, right after the next frame: the caret's page is read from the
   * layout, which the frame has brought up to date by then. The word count follows
   * once updates pause.
   */
  update(): void {
    clearTimeout(this.wordTimer);
    this.wordTimer = window.setTimeout(() => {
      setText(this.words, wordsText(this.shell.ed.stats().words));
    }, WORD_COUNT_DELAY_MS);
    if (this.fieldsPending) return;
    this.fieldsPending = true;
    // A task posted from an animation frame runs once that frame is rendered.
    requestAnimationFrame(() => setTimeout(() => this.refreshFields()));
  }

  private refreshFields(): void {
    this.fieldsPending = false;
    const ed = this.shell.ed;
    setText(this.page, `Page ${ed.caretPage()} of ${ed.pageCount}`);
    const percent = Math.round(ed.zoom * 100);
    setText(this.zoom, `${percent}%`);
    if (this.slider.value !== String(percent)) this.slider.value = String(percent);
    this.showSaved();
  }

  /** "Saved" for a clean document that has a file. */
  showSaved(): void {
    const doc = this.shell.doc;
    setText(this.saved, !doc.dirty && doc.path ? 'Saved' : '');
  }

  async gotoPage(): Promise<void> {
    const ed = this.shell.ed;
    const count = ed.pageCount;
    const inRange = (text: string) => PAGE_NUMBER.test(text) && Number(text) >= 1 && Number(text) <= count;
    const answer = await promptBox('Go To Page', `Page number (1\u2013${count}):`, String(ed.caretPage()),
      (text) => (inRange(text) ? null : 'Enter a page number in range.'));
    if (answer !== null) ed.scrollToPage(Number(answer));
  }
}
