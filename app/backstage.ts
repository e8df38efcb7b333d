// The File view: a full-window page under the title bar with the document-level
// commands (new and templates, open and the recent list, save, export, print, options).
// It is built afresh at every opening, so that the recent list, the templates' dates and
// the theme card are current; it exists only while the backstage element is shown.
import { defaultPageSetup, type PageSetup } from '../model/page';
import type { DocFormat, DocumentState } from './document';
import { readRecent } from './bridge';
import { iconSvg } from './icons';
import { makeElement } from './kit/element';

/** What the File view asks of the shell. */
export interface BackstageShell {
  readonly el: { backstage: HTMLElement };
  readonly ed: { focus(): void };
  untitledCount: number;
  newDoc(): Promise<boolean>;
  open(): Promise<boolean>;
  save(): Promise<boolean>;
  saveAs(): Promise<boolean>;
  exportAs(ext: Exclude<DocFormat, 'wendra'>): Promise<boolean>;
  print(): Promise<void>;
  confirmDiscard(): Promise<boolean>;
  loadContent(html: string, page: PageSetup, doc: DocumentState): void;
  markDirty(): void;
  openPath(path: string, alreadyAsked: boolean): Promise<void>;
  isDark(): boolean;
  setDark(dark: boolean): void;
  showStudio(): void;
  shortcutsDialog(): void;
  aboutDialog(): void;
}

type Page = 'info' | 'open' | 'export' | 'options';

interface Template { name: string; html: () => string }

const para = (text: string) => (text ? `<p>${text}</p>` : '<p><br></p>');
const today = (style: 'long' | 'short') => new Date().toLocaleDateString(undefined, { dateStyle: style });

export const TEMPLATES: readonly Template[] = [
  { name: 'Letter', html: () => ['<p class="title">Your Name</p>', para('Street Address · City · name@example.com'), para(''), para(today('long')), para(''),
    para('Dear Recipient,'), para('Write your letter here.'), para(''), para('Sincerely,'), para('Your Name')].join('') },
  { name: 'Report', html: () => ['<p class="title">Report Title</p><p class="subtitle">Subtitle or date</p>', '<h1>Summary</h1>', para('Short overview of the report.'),
    '<h1>Details</h1><h2>First topic</h2>', para('Text.'), '<h2>Second topic</h2>', para('Text.'), '<h1>Conclusion</h1>', para('Text.')].join('') },
  { name: 'Meeting notes', html: () => ['<h1>Meeting notes</h1>', `<p><b>Date:</b> ${today('short')}</p>`, '<p><b>Attendees:</b> </p>',
    '<h2>Agenda</h2><ul><li>Topic</li></ul><h2>Notes</h2><ul><li><br></li></ul><h2>Action items</h2>', para('\u2610 Task \u2014 owner')].join('') },
];

const EXPORTS: readonly [icon: string, title: string, description: string, format: Exclude<DocFormat, 'wendra'> | 'pdf'][] = [
  ['pdf', 'PDF', 'Opens the print dialog: choose \u201cSave as PDF\u201d (Microsoft Print to PDF).', 'pdf'],
  ['newDoc', 'Word Document (.docx)', 'Opens in Microsoft Word, Google Docs and LibreOffice.', 'docx'],
  ['exportDoc', 'Web Page (.html)', 'A single file with the text, pictures and styles.', 'html'],
  ['code', 'Markdown (.md)', 'Headings, lists, links, bold and italic as plain text markup.', 'md'],
  ['wordCount', 'Plain Text (.txt)', 'Text only, without formatting.', 'txt'],
];

const heading = (text: string) => makeElement('h2', { class: 'bs-h' }, text);
const muted = (text: string) => makeElement('p', { class: 'bs-muted' }, text);

export function backstageOpen(app: BackstageShell): boolean {
  return !app.el.backstage.hidden;
}

export function closeBackstage(app: BackstageShell): void {
  if (!backstageOpen(app)) return;
  app.el.backstage.hidden = true;
  app.el.backstage.replaceChildren();
  app.ed.focus();
}

/** Runs a command of the view and closes the view when the command went ahead. */
const thenClose = (app: BackstageShell, command: () => Promise<boolean | void>) => async () => {
  if ((await command()) !== false) closeBackstage(app);
};

export function openBackstage(app: BackstageShell, page = 'info'): void {
  const view = app.el.backstage;
  view.hidden = false;
  view.replaceChildren();
  const nav = makeElement('nav', { class: 'bs-nav' });
  const area = makeElement('div', { class: 'bs-main' });
  const row = (cls: string, icon: string, label: string, onClick: () => void, title?: string) => {
    const b = makeElement('button', { type: 'button', class: cls, title: title ?? null, html: iconSvg(icon, 18) }, makeElement('span', null, label));
    b.addEventListener('click', onClick);
    nav.append(b);
    return b;
  };
  row('bs-back', 'left', 'Back', () => closeBackstage(app), 'Back to document');
  const show = (id: Page) => {
    for (const b of nav.querySelectorAll('.bs-item')) b.classList.toggle('on', (b as HTMLElement).dataset.page === id);
    PAGES[id](app, area);
  };
  const entries: [id: string, label: string, icon: string, click: () => void][] = [
    ['info', 'Info', 'info', () => show('info')],
    ['new', 'New', 'newDoc', thenClose(app, () => app.newDoc())],
    ['open', 'Open', 'open', () => show('open')],
    ['save', 'Save', 'save', () => void app.save()],
    ['saveas', 'Save As', 'saveAs', thenClose(app, () => app.saveAs())],
    ['export', 'Export', 'exportDoc', () => show('export')],
    ['print', 'Print', 'print', printFromView(app)],
    ['options', 'Options', 'window', () => show('options')],
  ];
  for (const [id, label, icon, click] of entries) row('bs-item', icon, label, click).dataset.page = id;
  // The column works like the kit's menus: arrows move, Home and End jump, Enter and Space press.
  nav.addEventListener('keydown', (e) => {
    const rows = [...nav.querySelectorAll<HTMLElement>('button')];
    const at = rows.indexOf(document.activeElement as HTMLElement);
    const to = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: rows.length - 1 }[e.key];
    if (to === undefined) return;
    e.preventDefault();
    rows[(to + rows.length) % rows.length].focus();
  });
  view.append(nav, area);
  show(page === 'open' || page === 'export' || page === 'options' ? page : 'info');
  (nav.querySelector('.bs-item.on') as HTMLElement | null)?.focus();
}

/** Print leaves the view first: the print works on the document, not on the view. */
const printFromView = (app: BackstageShell) => () => {
  closeBackstage(app);
  void app.print();
};

const PAGES: Record<Page, (app: BackstageShell, area: HTMLElement) => void> = {
  info: bsHome,
  open: bsOpen,
  export: bsExport,
  options: bsOptions,
};

function tile(name: string, preview: string, onClick: () => void): HTMLElement {
  const b = makeElement('button', { type: 'button', class: 'bs-tile' },
    makeElement('span', { class: `bs-preview ${preview}` }), makeElement('span', { class: 'bs-caption' }, name));
  b.addEventListener('click', onClick);
  return b;
}

export function bsHome(app: BackstageShell, area: HTMLElement): void {
  const tiles = makeElement('div', { class: 'bs-tiles' }, tile('Blank document', '', thenClose(app, () => app.newDoc())));
  for (const t of TEMPLATES) {
    const html = t.html();
    tiles.append(tile(t.name, `t-${t.name.split(' ')[0].toLowerCase()}`, async () => {
      if (!(await app.confirmDiscard())) return;
      closeBackstage(app);
      app.untitledCount++;
      app.loadContent(html, defaultPageSetup(), { name: `${t.name} ${app.untitledCount}`, path: null, format: 'wendra', dirty: true });
      app.markDirty();
    }));
  }
  area.replaceChildren(heading('New'), tiles, heading('Recent'), recentList(app));
}

export function bsOpen(app: BackstageShell, area: HTMLElement): void {
  const browse = makeElement('button', { type: 'button', class: 'btn primary' }, 'Browse\u2026');
  browse.addEventListener('click', thenClose(app, () => app.open()));
  area.replaceChildren(heading('Open'), muted('Opens Word documents (.docx), Wendra documents, text, Markdown and HTML files.'), browse,
    heading('Recent'), recentList(app));
}

export function bsExport(app: BackstageShell, area: HTMLElement): void {
  const list = makeElement('div', { class: 'bs-exports' });
  for (const [icon, title, description, format] of EXPORTS) {
    const b = makeElement('button', { type: 'button', class: 'bs-export', html: iconSvg(icon, 28) },
      makeElement('span', null, makeElement('b', null, title), makeElement('small', null, description)));
    b.addEventListener('click', format === 'pdf' ? printFromView(app) : thenClose(app, () => app.exportAs(format)));
    list.append(b);
  }
  area.replaceChildren(heading('Export'), list);
}

export function bsOptions(app: BackstageShell, area: HTMLElement): void {
  const dark = app.isDark();
  area.replaceChildren(heading('Options'),
    bsCard('palette', 'Appearance', 'Themes, colors, gradients, textures and animated backgrounds.', () => {
      closeBackstage(app);
      app.showStudio();
    }),
    bsCard(dark ? 'sun' : 'moon', dark ? 'Switch to the light theme' : 'Switch to the dark theme', 'Change the color scheme of Wendra.', () => {
      app.setDark(!dark);
      bsOptions(app, area);
    }),
    bsCard('keyboard', 'Keyboard shortcuts', 'Every shortcut Wendra understands.', () => app.shortcutsDialog()),
    bsCard('info', 'About Wendra', 'Version and license information.', () => app.aboutDialog()));
}

export function bsCard(icon: string, title: string, description: string, action: () => void): HTMLElement {
  const card = makeElement('button', { type: 'button', class: 'bs-card', html: iconSvg(icon, 26) },
    makeElement('span', null, makeElement('b', null, title), makeElement('small', null, description)));
  card.addEventListener('click', action);
  return card;
}

export function recentList(app: BackstageShell): HTMLElement {
  const recent = readRecent();
  if (!recent.length) return muted('Documents you open or save appear here.');
  const list = makeElement('div', { class: 'bs-recent' });
  for (const entry of recent) {
    const b = makeElement('button', { type: 'button', class: 'bs-doc', title: entry.path, html: iconSvg('newDoc', 22) },
      makeElement('span', null, makeElement('b', null, entry.name), makeElement('small', null, entry.path)));
    b.addEventListener('click', async () => {
      if (!(await app.confirmDiscard())) return;
      closeBackstage(app);
      await app.openPath(entry.path, true);
    });
    list.append(b);
  }
  return list;
}
