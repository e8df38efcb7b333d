// Page setup from the shell: the one way a menu or dialog changes the page, fitting
// the whole page into the canvas, and the Page Setup dialog.
import type { Editor } from '../editor/editor';
import { FIT_MARGIN } from '../editor/layout';
import {
  cmToPx, fitMargins, normalizePageSetup, orientedSize, pageSizes, pxToCm, samePage, type PageNumbers, type PageSetup,
} from '../model/page';
import { showDialog } from './kit/dialog';
import { makeElement } from './kit/element';

/** What the menus and dialogs ask of the shell. */
export interface MenuShell {
  readonly ed: Editor;
  /** The page setup is no content: its changes do not reach the editor's change notification. */
  markDirty(): void;
}

/** Room left above the page when the whole page is fitted to the canvas; beside it, as when fitting its width. */
const FIT_ROOM_Y = 32;

const PAGE_NUMBER_CHOICES: readonly [PageNumbers, string][] = [
  ['none', 'No page numbers'],
  ['bottom-center', 'Bottom, center'],
  ['bottom-right', 'Bottom, right'],
  ['top-right', 'Top, right'],
];
const CUSTOM = 'Custom';

/** Every page setup change: one undo step, margins fitted to the page, the document dirty. */
export function updatePage(app: MenuShell, changes: Partial<PageSetup>): void {
  const page = { ...app.ed.page, ...changes };
  fitMargins(page);
  app.ed.checkpoint();
  app.ed.setPage(page);
  app.markDirty();
}

/** Zooms so that the whole page, as laid out, fits in the canvas. */
export function fitPage(app: MenuShell): void {
  const { w, h } = orientedSize(app.ed.page);
  const canvas = app.ed.scroller;
  app.ed.setZoom(Math.min((canvas.clientWidth - FIT_MARGIN) / w, (canvas.clientHeight - FIT_ROOM_Y) / h));
}

interface LengthField {
  input: HTMLInputElement;
  /** The length in px: the old one while the text is as shown or unreadable, never negative. */
  read(): number;
}

/**
 * A length shown in centimetres. The shown value is rounded, so a field left as it
 * was keeps the exact old length: otherwise OK alone would move a 72 px margin to
 * 72.19 px and the page would no longer match its preset.
 */
function lengthField(px: number): LengthField {
  const shown = String(pxToCm(px));
  const input = makeElement('input', { type: 'number', class: 'txt num', step: '0.1', min: '0', value: shown });
  return {
    input,
    read: () => (input.value === shown || !Number.isFinite(input.valueAsNumber) ? px : cmToPx(Math.max(0, input.valueAsNumber))),
  };
}

function choice(options: readonly (readonly [string, string])[], current: string, name?: string): HTMLSelectElement {
  return makeElement('select', { class: 'txt', 'aria-label': name },
    options.map(([value, label]) => makeElement('option', { value, selected: value === current }, label)));
}

const labelled = (text: string, field: HTMLElement) => makeElement('label', null, text, field);
const textField = (name: string, value: string, placeholder: string) =>
  makeElement('input', { type: 'text', class: 'txt full', value, placeholder, 'aria-label': name });

export function pageSetupDialog(app: MenuShell, pane: 'page' | 'hf'): void {
  const old = app.ed.page;
  const shown = orientedSize(old);
  const [mt, mb, ml, mr] = [old.mt, old.mb, old.ml, old.mr].map(lengthField);
  const orientation = choice([['portrait', 'Portrait'], ['landscape', 'Landscape']], old.landscape ? 'landscape' : 'portrait');
  const size = choice([...pageSizes.map((p) => [p.name, `${p.name} (${p.label})`] as const), [CUSTOM, 'Custom size']], old.size);
  const width = lengthField(shown.w);
  const height = lengthField(shown.h);
  const customSize = makeElement('div', { class: 'form ps-custom' }, labelled('Width (cm):', width.input), labelled('Height (cm):', height.input));
  const showCustomSize = () => { customSize.hidden = size.value !== CUSTOM; };
  size.addEventListener('change', showCustomSize);
  showCustomSize();
  const header = textField('Header', old.header, 'e.g. Project report');
  const footer = textField('Footer', old.footer, 'e.g. Page {page} of {pages}');
  const numbers = choice(PAGE_NUMBER_CHOICES, old.pageNumbers, 'Page numbers');

  const panes = {
    page: makeElement('div', { class: 'ps-pane' },
      makeElement('div', { class: 'sec' }, 'Margins (cm)'),
      makeElement('div', { class: 'form grid2' },
        labelled('Top:', mt.input), labelled('Bottom:', mb.input), labelled('Left:', ml.input), labelled('Right:', mr.input)),
      makeElement('div', { class: 'sec' }, 'Paper'),
      makeElement('div', { class: 'form' }, labelled('Orientation:', orientation), labelled('Size:', size)),
      customSize),
    hf: makeElement('div', { class: 'ps-pane' },
      makeElement('div', { class: 'sec' }, 'Header'), header,
      makeElement('div', { class: 'sec' }, 'Footer'), footer,
      makeElement('p', { class: 'hint' }, 'Use {page} for the page number and {pages} for the page count.'),
      makeElement('div', { class: 'sec' }, 'Page numbers'), numbers),
  };
  const tabs = makeElement('div', { class: 'dlg-tabs', role: 'tablist' });
  const show = (which: keyof typeof panes) => {
    for (const [key, el] of Object.entries(panes)) el.hidden = key !== which;
    for (const tab of tabs.children) tab.classList.toggle('on', tab.getAttribute('data-pane') === which);
  };
  for (const [key, label] of [['page', 'Page'], ['hf', 'Header & Footer']] as const) {
    tabs.append(makeElement('button', { type: 'button', role: 'tab', 'data-pane': key, onClick: () => show(key) }, label));
  }
  show(pane);

  const apply = () => {
    const custom = size.value === CUSTOM;
    const paper = pageSizes.find((p) => p.name === size.value);
    const [w, h] = [width.read(), height.read()];
    const next = normalizePageSetup({
      size: size.value,
      width: paper ? paper.width : Math.min(w, h),
      height: paper ? paper.height : Math.max(w, h),
      landscape: custom ? w > h : orientation.value === 'landscape',
      mt: mt.read(), mr: mr.read(), mb: mb.read(), ml: ml.read(),
      header: header.value,
      footer: footer.value,
      pageNumbers: numbers.value,
    });
    if (!samePage(next, old)) updatePage(app, next);
  };
  // The pane shown first comes first, so that the dialog's first field is a visible one.
  showDialog({
    title: 'Page Setup',
    width: 440,
    content: makeElement('div', null, tabs, pane === 'hf' ? [panes.hf, panes.page] : [panes.page, panes.hf]),
    buttons: [{ label: 'OK', primary: true, onClick: apply }, { label: 'Cancel' }],
  });
}
