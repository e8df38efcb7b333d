// Dialogs that only show something: the word count, the shortcuts, About.
import { appMarkSvg } from './icons';
import { showDialog } from './kit/dialog';
import { makeElement } from './kit/element';
import type { MenuShell } from './page-setup';

const VERSION = '0.2.0';

const SHORTCUTS: readonly (readonly [string, string])[] = [
  ['Ctrl+N / Ctrl+O / Ctrl+S', 'New, open, save'],
  ['F12', 'Save As'],
  ['Ctrl+P', 'Print / Save as PDF'],
  ['Ctrl+Z / Ctrl+Y', 'Undo, redo'],
  ['Ctrl+B / I / U', 'Bold, italic, underline'],
  ['Ctrl+= / Ctrl+Shift+=', 'Subscript, superscript'],
  ['Ctrl+[ / Ctrl+]', 'Smaller / larger font'],
  ['Ctrl+Space', 'Clear formatting'],
  ['Ctrl+L / E / R / J', 'Align left, center, right, justify'],
  ['Ctrl+Alt+0 \u2026 3', 'Normal text, Heading 1\u20133'],
  ['Ctrl+Shift+7 / 8', 'Numbered / bulleted list'],
  ['Tab / Shift+Tab', 'Indent list item / next table cell'],
  ['Ctrl+Enter', 'Page break'],
  ['Ctrl+K', 'Insert link'],
  ['Ctrl+F / Ctrl+H', 'Find, replace'],
  ['Ctrl+Shift+C', 'Word count'],
  ['Ctrl+Shift+V', 'Paste as plain text'],
  ['Ctrl+Wheel / Ctrl+0', 'Zoom, reset zoom'],
  ['Ctrl+F1 / Esc', 'Focus mode on / off (hides the ribbon)'],
];

/** A two-column table: of numbers, right-aligned, or of keys and what they do. */
function table(rows: readonly (readonly [string, string])[], kind: 'num' | 'keys'): HTMLTableElement {
  return makeElement('table', { class: kind === 'keys' ? 'wc keys' : 'wc' }, makeElement('tbody', null,
    rows.map(([a, b]) => makeElement('tr', null, makeElement('td', null, a), makeElement('td', { class: kind === 'num' ? 'num' : null }, b)))));
}

const closeOnly = [{ label: 'Close', primary: true }];

export function wordCountDialog(app: MenuShell): void {
  const s = app.ed.stats();
  const rows: [string, number][] = [
    ['Pages', app.ed.pageCount],
    ['Words', s.words],
    ['Characters (no spaces)', s.charsNoSpaces],
    ['Characters (with spaces)', s.chars],
    ['Paragraphs', s.paragraphs],
  ];
  showDialog({ title: 'Word Count', width: 320, content: table(rows.map(([label, n]) => [label, n.toLocaleString()]), 'num'), buttons: closeOnly });
}

export function shortcutsDialog(): void {
  showDialog({ title: 'Keyboard Shortcuts', width: 440, content: table(SHORTCUTS, 'keys'), buttons: closeOnly });
}

export function aboutDialog(): void {
  const content = makeElement('div', { class: 'about' },
    makeElement('div', { class: 'about-head' },
      makeElement('span', { class: 'about-mark', html: appMarkSvg(40) }),
      makeElement('div', null, makeElement('div', { class: 'about-name' }, 'Wendra'), makeElement('div', { class: 'about-version' }, `Version ${VERSION}`))),
    makeElement('p', null, 'A fast, lightweight word processor. Opens and saves Word documents (.docx), and works with Google Docs.'),
    makeElement('p', { class: 'about-muted' }, 'Free software. Made by the Wendra developers.'));
  showDialog({ title: 'About Wendra', width: 380, content, buttons: closeOnly });
}
