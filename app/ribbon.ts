// The ribbon: the tab strip with the File button, and under it the groups of the
// active tab. Each control runs one editor operation or one App command and shows the
// formatting state at the caret, read once per refresh into the shell's `fmt`.
import { pasteItems } from './clipboard';
import type { FormatState } from '../editor/state';
import { FONT_SIZES } from '../editor/inline';
import type { TableOp } from '../editor/tables';
import { colorPicker } from './kit/color';
import { bigButton, comboBox, renderGroups, smallButton, splitButton, type Control, type Group, type TabDef } from './kit/controls';
import { keepSelection, makeElement } from './kit/element';
import { showMenu } from './kit/menu';
import { toast } from './kit/toast';
import { linkDialog } from './link-dialog';
import { wordCountDialog } from './info-dialogs';
import * as menus from './menus';
import { pageSetupDialog, updatePage, type MenuShell } from './page-setup';
import { PARAGRAPH_STYLES, styleTooltip } from './paragraph-styles';

/** The colour each split colour button applies when its main part is clicked. */
export interface ColorState {
  font: string;
  hl: string;
  shade: string;
}

export const initialColors = (): ColorState => ({ font: '#c00000', hl: '#ffff00', shade: '#dbe5f1' });

export const FONT_LIST: readonly string[] = [
  'Aptos', 'Arial', 'Arial Black', 'Bahnschrift', 'Calibri', 'Calibri Light', 'Cambria', 'Candara', 'Comic Sans MS',
  'Consolas', 'Constantia', 'Corbel', 'Courier New', 'Ebrima', 'Franklin Gothic Medium', 'Gabriola', 'Georgia', 'Impact',
  'Lucida Console', 'Lucida Sans Unicode', 'Palatino Linotype', 'Segoe Print', 'Segoe Script', 'Segoe UI', 'Sitka Text',
  'Sylfaen', 'Tahoma', 'Times New Roman', 'Trebuchet MS', 'Verdana',
];

const SIZE_MAX = 1638;
const BAD_SIZE = 'Enter a font size between 1 and 1638.';

/** What the ribbon asks of the shell: its elements, the state it shows, the commands it runs. */
export interface RibbonShell extends MenuShell {
  readonly el: { app: HTMLElement; tabs: HTMLElement; ribbon: HTMLElement; side: HTMLElement };
  /** The formatting state at the caret, read afresh at the start of every refresh. */
  readonly fmt: FormatState;
  readonly colorState: ColorState;
  readonly tabs: readonly TabDef[];
  activeTab: string;
  ctls: Control[];
  updateUi(): void;
  scheduleUi(): void;
  clip(kind: 'cut' | 'copy'): void;
  pasteFromClipboard(plain: boolean): Promise<void>;
  formatPainter(): void;
  painterArmed(): boolean;
  openFind(withReplace: boolean): void;
  selectAll(): void;
  insertToc(): void;
  pickImage(): void;
  toggleOutline(): void;
  toggleSpell(): void;
  isDark(): boolean;
  setDark(dark: boolean): void;
  toggleStudio(): void;
  studioOpen(): boolean;
  toggleRibbon(): void;
  openBackstage(page?: string): void;
}

/** A command that works on the document: the focus goes back there first, so that
 *  a control reached by keyboard acts on the document's selection and leaves the user
 *  typing where they were. */
const command = (app: RibbonShell, run: () => void) => () => {
  app.ed.focus();
  run();
};

/** Something that opens under a control: a menu, a picker or a dialog. The document
 *  keeps the focus it will come back to; opened from the keyboard, the focus moves in. */
const opener = (app: RibbonShell, open: (anchor: Element) => HTMLElement | void) => (anchor: Element) => {
  const byKeyboard = anchor.contains(document.activeElement);
  app.ed.focus();
  const box = open(anchor);
  if (byKeyboard && box) box.querySelector<HTMLElement>('.menu-item:not(.disabled), button, input')?.focus();
};

const dialog = (app: RibbonShell, show: () => void) => opener(app, () => show());

function colorButton(app: RibbonShell, icon: string, tooltip: string, key: keyof ColorState, noneLabel: string, apply: (color: string | null) => void): Control {
  return splitButton(icon, tooltip, command(app, () => apply(app.colorState[key])), opener(app, (anchor) => colorPicker(anchor, {
    noneLabel,
    onPick: (color) => {
      if (color) app.colorState[key] = color;
      app.ed.focus();
      apply(color);
      app.updateUi();
    },
  })), { swatch: () => app.colorState[key] });
}

function fontBox(app: RibbonShell): Control {
  return comboBox(132, 'Font', () => [...FONT_LIST], (value) => {
    if (!value) return;
    app.ed.focus();
    app.ed.setFont(value);
  }, () => app.fmt.font, {
    renderItem: (name) => makeElement('span', { style: { fontFamily: `"${name}"`, fontSize: '14px' } }, name),
  });
}

function sizeBox(app: RibbonShell): Control {
  return comboBox(38, 'Font Size', () => FONT_SIZES.map(String), (value) => {
    const pt = value === '' ? NaN : Number(value);
    if (!(pt > 0 && pt <= SIZE_MAX)) {
      toast(BAD_SIZE);
      return;
    }
    app.ed.focus();
    app.ed.setFontSize(pt);
  }, () => String(app.fmt.size));
}

function stylesGallery(app: RibbonShell): Control {
  const gallery = makeElement('div', { class: 'styles-gal', role: 'group', 'aria-label': 'Styles' });
  keepSelection(gallery, 'input, select');
  const buttons = PARAGRAPH_STYLES.map((s) => {
    const tip = styleTooltip(s);
    const b = makeElement('button', { type: 'button', class: `sty sty-${s.key}`, title: tip, 'aria-label': tip, 'aria-pressed': 'false' }, s.label);
    b.addEventListener('click', command(app, () => app.ed.setBlock(s.key)));
    gallery.append(b);
    return b;
  });
  return {
    el: gallery,
    update: () => {
      PARAGRAPH_STYLES.forEach((s, i) => {
        const on = s.key === app.fmt.block;
        buttons[i].classList.toggle('on', on);
        buttons[i].setAttribute('aria-pressed', String(on));
      });
    },
  };
}

const CASES: readonly [string, Parameters<RibbonShell['ed']['changeCase']>[0]][] = [
  ['Sentence case.', 'sentence'], ['lowercase', 'lower'], ['UPPERCASE', 'upper'], ['Capitalize Each Word', 'title'], ['tOGGLE cASE', 'toggle'],
];

function homeGroups(app: RibbonShell): Group[] {
  const ed = app.ed;
  const f = () => app.fmt;
  const exec = (name: string) => command(app, () => ed.exec(name));
  const align = (a: FormatState['align'], icon: string, tip: string) =>
    smallButton(icon, tip, command(app, () => ed.setAlign(a)), { active: () => f().align === a });
  const paste = pasteItems((plain) => app.pasteFromClipboard(plain));
  return [
    { label: 'Clipboard', rows: 'big', ctls: [
      bigButton('paste', 'Paste', 'Paste (Ctrl+V)', opener(app, (b) => showMenu(b, paste)), { menu: true }),
      [smallButton('cut', 'Cut (Ctrl+X)', () => app.clip('cut'))],
      [smallButton('copy', 'Copy (Ctrl+C)', () => app.clip('copy'))],
      [smallButton('painter', 'Format Painter: copy the formatting here, then select text to apply it', () => app.formatPainter(), { active: () => app.painterArmed() })],
    ] },
    { label: 'Font', rows: 'stack', ctls: [
      [
        fontBox(app),
        sizeBox(app),
        smallButton('grow', 'Increase Font Size (Ctrl+])', command(app, () => ed.growFont(1))),
        smallButton('shrink', 'Decrease Font Size (Ctrl+[)', command(app, () => ed.growFont(-1))),
        smallButton('caseChange', 'Change Case', opener(app, (b) => showMenu(b, CASES.map(([label, mode]) => ({ label, cmd: () => ed.changeCase(mode) })))), { menu: true }),
        smallButton('clearfmt', 'Clear All Formatting (Ctrl+Space)', command(app, () => ed.clearFormatting())),
      ],
      [
        smallButton('bold', 'Bold (Ctrl+B)', exec('bold'), { active: () => f().bold }),
        smallButton('italic', 'Italic (Ctrl+I)', exec('italic'), { active: () => f().italic }),
        smallButton('underline', 'Underline (Ctrl+U)', exec('underline'), { active: () => f().underline }),
        smallButton('strike', 'Strikethrough', exec('strikeThrough'), { active: () => f().strike }),
        smallButton('sub', 'Subscript (Ctrl+=)', exec('subscript'), { active: () => f().sub }),
        smallButton('sup', 'Superscript (Ctrl+Shift+=)', exec('superscript'), { active: () => f().sup }),
        colorButton(app, 'highlight', 'Text Highlight Color', 'hl', 'No Color', (c) => ed.setHighlight(c)),
        colorButton(app, 'fontcolor', 'Font Color', 'font', 'Automatic', (c) => ed.setColor(c)),
      ],
    ] },
    { label: 'Paragraph', rows: 'stack', ctls: [
      [
        splitButton('bullets', 'Bullets', command(app, () => ed.toggleList('ul')), opener(app, (a) => menus.listMenu(app, a, 'ul')), { active: () => f().list === 'ul' }),
        splitButton('numbering', 'Numbering', command(app, () => ed.toggleList('ol')), opener(app, (a) => menus.listMenu(app, a, 'ol')), { active: () => f().list === 'ol' }),
        smallButton('outdent', 'Decrease Indent (Shift+Tab in lists)', command(app, () => ed.outdent())),
        smallButton('indent', 'Increase Indent (Tab in lists)', command(app, () => ed.indent())),
      ],
      [
        align('left', 'alignLeft', 'Align Left (Ctrl+L)'),
        align('center', 'alignCenter', 'Center (Ctrl+E)'),
        align('right', 'alignRight', 'Align Right (Ctrl+R)'),
        align('justify', 'alignJustify', 'Justify (Ctrl+J)'),
        smallButton('lineSpacing', 'Line and Paragraph Spacing', opener(app, (b) => menus.spacingMenu(app, b)), { menu: true }),
      ],
    ] },
    { label: 'Styles', rows: 'big', ctls: [stylesGallery(app)] },
    { label: 'Editing', rows: 'stack', ctls: [
      [smallButton('find', 'Find (Ctrl+F)', () => app.openFind(false), { label: 'Find' })],
      [smallButton('replace', 'Replace (Ctrl+H)', () => app.openFind(true), { label: 'Replace' })],
      [smallButton('select', 'Select All (Ctrl+A)', () => app.selectAll(), { label: 'Select all' })],
    ] },
  ];
}

function insertGroups(app: RibbonShell): Group[] {
  const ed = app.ed;
  const editHeaderFooter = dialog(app, () => pageSetupDialog(app, 'hf'));
  return [
    { label: 'Pages', rows: 'big', ctls: [
      bigButton('pageBreak', 'Page Break', 'Page Break (Ctrl+Enter)', command(app, () => ed.insertPageBreak())),
      bigButton('outline', 'Contents', 'Table of Contents: lists the headings with their page numbers', () => app.insertToc()),
    ] },
    { label: 'Tables', rows: 'big', ctls: [
      bigButton('table', 'Table', 'Insert Table', opener(app, (b) => menus.tablePicker(app, b)), { menu: true }),
    ] },
    { label: 'Illustrations', rows: 'big', ctls: [
      bigButton('image', 'Picture', 'Insert a picture from this device', () => app.pickImage()),
    ] },
    { label: 'Links', rows: 'big', ctls: [
      bigButton('link', 'Link', 'Insert Link (Ctrl+K)', dialog(app, () => linkDialog(app))),
    ] },
    { label: 'Text', rows: 'stack', ctls: [
      [smallButton('hline', 'Horizontal Line', command(app, () => ed.insertRule()), { label: 'Horizontal line' })],
      [smallButton('date', 'Insert the current date', opener(app, (b) => menus.dateMenu(app, b)), { label: 'Date & time', menu: true })],
      [smallButton('checklist', 'Insert a checkbox', command(app, () => ed.insertText('\u2610 ')), { label: 'Checkbox' })],
    ] },
    { label: 'Symbols', rows: 'big', ctls: [
      bigButton('symbol', 'Symbol', 'Insert Symbol', opener(app, (b) => menus.symbolPicker(app, b)), { menu: true }),
    ] },
    { label: 'Header & Footer', rows: 'stack', ctls: [
      [smallButton('header', 'Edit header', editHeaderFooter, { label: 'Header' })],
      [smallButton('footer', 'Edit footer', editHeaderFooter, { label: 'Footer' })],
      [smallButton('pageNum', 'Page numbers', opener(app, (b) => menus.pageNumMenu(app, b)), { label: 'Page Number', menu: true })],
    ] },
  ];
}

const TABLE_BUTTONS: readonly [TableOp, string][][] = [
  [['rowAbove', 'Insert Row Above'], ['rowBelow', 'Insert Row Below'], ['colLeft', 'Insert Column Left'], ['colRight', 'Insert Column Right']],
  [['delRow', 'Delete Row'], ['delCol', 'Delete Column'], ['delTable', 'Delete Table']],
];

function layoutGroups(app: RibbonShell): Group[] {
  const ed = app.ed;
  const orientation = (b: Element) => showMenu(b, [
    { label: 'Portrait', checked: !ed.page.landscape, cmd: () => updatePage(app, { landscape: false }) },
    { label: 'Landscape', checked: ed.page.landscape, cmd: () => updatePage(app, { landscape: true }) },
  ]);
  const tableButton = ([op, tip]: [TableOp, string]) =>
    smallButton(op, tip, command(app, () => ed.tableOp(op)), { enabled: () => app.fmt.inTable });
  const [rowOps, deleteOps] = TABLE_BUTTONS;
  return [
    { label: 'Page Setup', rows: 'big', ctls: [
      bigButton('margins', 'Margins', 'Margins', opener(app, (b) => menus.marginsMenu(app, b)), { menu: true }),
      bigButton('orientation', 'Orientation', 'Orientation', opener(app, orientation), { menu: true }),
      bigButton('pageSize', 'Size', 'Page Size', opener(app, (b) => menus.sizeMenu(app, b)), { menu: true }),
      bigButton('pageNum', 'Page Setup', 'Page Setup dialog', dialog(app, () => pageSetupDialog(app, 'page'))),
    ] },
    { label: 'Paragraph', rows: 'stack', ctls: [
      [
        smallButton('outdent', 'Decrease Indent', command(app, () => ed.outdent()), { label: 'Indent less' }),
        smallButton('indent', 'Increase Indent', command(app, () => ed.indent()), { label: 'Indent more' }),
      ],
      [smallButton('lineSpacing', 'Spacing', opener(app, (b) => menus.spacingMenu(app, b)), { label: 'Spacing', menu: true })],
      [smallButton('pageBreak', 'Insert a page break', command(app, () => ed.insertPageBreak()), { label: 'Break' })],
    ] },
    { label: 'Table', rows: 'stack', ctls: [
      rowOps.map(tableButton),
      [...deleteOps.map(tableButton), colorButton(app, 'shading', 'Cell Shading', 'shade', 'No Color', (c) => ed.setCellShading(c))],
    ] },
  ];
}

function viewGroups(app: RibbonShell): Group[] {
  const ed = app.ed;
  return [
    { label: 'Show', rows: 'stack', ctls: [
      [smallButton('outline', 'Navigation pane with the document headings', () => app.toggleOutline(), { label: 'Navigation pane', active: () => !app.el.side.hidden })],
      [smallButton('check', 'Underline misspelled words', () => app.toggleSpell(), { label: 'Spell check', active: () => ed.root.spellcheck })],
      [smallButton('wordCount', 'Word Count (Ctrl+Shift+C)', dialog(app, () => wordCountDialog(app)), { label: 'Word count' })],
    ] },
    { label: 'Zoom', rows: 'big', ctls: [
      bigButton('zoomIn', 'Zoom', 'Zoom options', opener(app, (b) => menus.zoomMenu(app, b)), { menu: true }),
      bigButton('zoom100', '100%', 'Zoom to 100%', command(app, () => ed.setZoom(1))),
      bigButton('pageWidth', 'Page Width', 'Fit the page width to the window', command(app, () => ed.fitWidth())),
    ] },
    { label: 'Appearance', rows: 'big', ctls: [
      bigButton('palette', 'Themes', 'Themes, colors and animated backgrounds', () => app.toggleStudio(), { active: () => app.studioOpen() }),
      bigButton('dark', 'Dark Mode', 'Switch between light and dark interface', () => app.setDark(!app.isDark()), { active: () => app.isDark() }),
      bigButton('focus', 'Focus', 'Hide the ribbon (Ctrl+F1)', () => app.toggleRibbon()),
    ] },
  ];
}

/** The four tabs, in order; each builds fresh controls whenever it is shown. */
export function buildTabs(app: RibbonShell): TabDef[] {
  return [
    { id: 'home', label: 'Home', groups: () => homeGroups(app) },
    { id: 'insert', label: 'Insert', groups: () => insertGroups(app) },
    { id: 'layout', label: 'Layout', groups: () => layoutGroups(app) },
    { id: 'view', label: 'View', groups: () => viewGroups(app) },
  ];
}

function showTab(app: RibbonShell, id: string): void {
  app.activeTab = id;
  app.el.app.classList.remove('no-ribbon');
  renderTabs(app);
}

/** Rebuilds the tab strip and the active tab's controls, then refreshes them once. */
export function renderTabs(app: RibbonShell): void {
  const strip = app.el.tabs;
  const file = makeElement('button', { type: 'button', class: 'tab file', tabindex: '-1' }, 'File');
  file.addEventListener('click', () => app.openBackstage('info'));
  const tabs = app.tabs.map((t) => {
    const active = t.id === app.activeTab;
    const b = makeElement('button', {
      type: 'button', class: active ? 'tab active' : 'tab', role: 'tab', id: `tab-${t.id}`,
      'aria-selected': String(active), 'aria-controls': 'ribbon', tabindex: active ? '0' : '-1',
    }, t.label);
    b.addEventListener('click', () => showTab(app, t.id));
    return b;
  });
  strip.replaceChildren(file, ...tabs);
  app.el.ribbon.setAttribute('aria-labelledby', `tab-${app.activeTab}`);
  const def = app.tabs.find((t) => t.id === app.activeTab) ?? app.tabs[0];
  app.ctls = renderGroups(app.el.ribbon, def);
  app.updateUi();
}

const activeTabButton = (app: RibbonShell) => app.el.tabs.querySelector<HTMLElement>('.tab.active');

/** F6 and a lone Alt: into the ribbon at the active tab, or back to the document. */
export function toggleRibbonFocus(app: RibbonShell): void {
  const inRibbon = app.el.tabs.contains(document.activeElement) || app.el.ribbon.contains(document.activeElement);
  if (inRibbon || app.el.app.classList.contains('no-ribbon')) app.ed.focus();
  else activeTabButton(app)?.focus();
}

const focusables = (ribbon: HTMLElement) =>
  Array.from(ribbon.querySelectorAll<HTMLElement>('button:not([disabled]):not([tabindex="-1"]), input:not([disabled])'));

/** Mouse and keyboard use of the tab strip and the ribbon, once at start-up. */
export function bindRibbon(app: RibbonShell): void {
  keepSelection(app.el.tabs, 'input');
  app.el.tabs.addEventListener('keydown', (e) => {
    const buttons = Array.from(app.el.tabs.querySelectorAll<HTMLElement>('.tab'));
    const at = buttons.indexOf(document.activeElement as HTMLElement);
    let to = -1;
    if (e.key === 'ArrowRight') to = (at + 1) % buttons.length;
    else if (e.key === 'ArrowLeft') to = (at - 1 + buttons.length) % buttons.length;
    else if (e.key === 'Home') to = 0;
    else if (e.key === 'End') to = buttons.length - 1;
    else if (e.key === 'ArrowDown') {
      e.preventDefault();
      focusables(app.el.ribbon)[0]?.focus();
      return;
    } else if (e.key === 'Escape') {
      e.preventDefault();
      app.ed.focus();
      return;
    } else return;
    e.preventDefault();
    const target = buttons[to];
    const def = app.tabs.find((t) => `tab-${t.id}` === target.id);
    if (def && def.id !== app.activeTab) {
      showTab(app, def.id);
      activeTabButton(app)?.focus();
    } else target.focus();
  });
  app.el.ribbon.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') {
      e.preventDefault();
      app.ed.focus();
      return;
    }
    const step = e.key === 'ArrowRight' || e.key === 'ArrowDown' ? 1 : e.key === 'ArrowLeft' || e.key === 'ArrowUp' ? -1 : 0;
    if (!step || e.target instanceof HTMLInputElement) return;
    const list = focusables(app.el.ribbon);
    const at = list.indexOf(document.activeElement as HTMLElement);
    if (at < 0) return;
    e.preventDefault();
    if (at + step < 0) activeTabButton(app)?.focus();
    else list[Math.min(at + step, list.length - 1)].focus();
  });
}
