import { afterEach, describe, expect, it, vi } from 'vitest';
import { userEvent } from 'vitest/browser';
import type { Editor } from '../editor/editor';
import { defaultPageSetup, type PageSetup } from '../model/page';
import { load, makeEditor, marked } from '../test-support/editor';
import {
  anchor, buttonOf, checkedLabels, clearShell, clickRow, countingShell, fieldOf, labels, menuRows, openDialog, rowOf,
} from '../test-support/shell';
import {
  dateMenu, listMenu, marginsMenu, pageNumMenu, restartNumbering, sizeMenu, spacingMenu, symbolPicker, tableDialog, tablePicker, zoomMenu,
} from './menus';

let ed: Editor;
afterEach(() => {
  clearShell();
  ed?.scroller.remove();
  vi.unstubAllGlobals();
});

/** A fresh editor holding the marked document, and a shell around it. */
function open(html: string) {
  ed = makeEditor();
  load(ed, html);
  return countingShell(ed);
}

describe('list menu', () => {
  it.each<[string, 'ul' | 'ol', string, string]>([
    ['the first bullet row gives the default marker', 'ul', '● Filled circle', '<ul><li>a|</li></ul>'],
    ['another bullet row gives its marker', 'ul', '■ Square', '<ul style="list-style-type: square;"><li>a|</li></ul>'],
    ['the first number row gives the default marker', 'ol', '1. 2. 3.', '<ol><li>a|</li></ol>'],
    ['another number row gives its marker', 'ol', 'I. II. III.', '<ol style="list-style-type: upper-roman;"><li>a|</li></ol>'],
  ])('%s', async (_, kind, label, after) => {
    const app = open('<p>a|</p>');
    await clickRow(listMenu(app, anchor(), kind), label);
    expect(marked(ed)).toBe(after);
    ed.undo();
    expect(ed.getHtml()).toBe('<p>a</p>');
  });

  it.each<[string, string, boolean]>([
    ['in a bulleted list', '<ul><li>a|</li></ul>', true],
    ['in a numbered list', '<ol><li>a|</li></ol>', false],
    ['outside a list', '<p>a|</p>', false],
  ])('"Remove list" is enabled only in a bulleted list: %s', (_, html, enabled) => {
    const app = open(html);
    const row = rowOf(listMenu(app, anchor(), 'ul'), 'Remove list');
    expect(row.classList.contains('disabled')).toBe(!enabled);
  });

  it('"Remove list" takes the list away', async () => {
    const app = open('<ul><li>a|</li></ul>');
    await clickRow(listMenu(app, anchor(), 'ul'), 'Remove list');
    expect(marked(ed)).toBe('<p>a|</p>');
  });

  it('the numbering menu ends with the restart row', () => {
    const app = open('<ol><li>a|</li></ol>');
    expect(labels(listMenu(app, anchor(), 'ol')).at(-1)).toBe('Restart numbering at…');
  });
});

describe('restart numbering', () => {
  it.each<[string, string, string, string]>([
    ['7 starts the list at 7', '<ol><li>a|</li></ol>', '7', '<ol start="7"><li>a</li></ol>'],
    ['1 removes the start', '<ol start="4"><li>a|</li></ol>', '1', '<ol><li>a</li></ol>'],
    ['leading zeros go', '<ol><li>a|</li></ol>', ' 007 ', '<ol start="7"><li>a</li></ol>'],
    ['0 is allowed', '<ol><li>a|</li></ol>', '0', '<ol start="0"><li>a</li></ol>'],
    ['the list around an item of a nested bulleted list', '<ol><li>a<ul><li>b|</li></ul></li></ol>', '3', '<ol start="3"><li>a<ul><li>b</li></ul></li></ol>'],
  ])('%s, as one undo step', async (_, html, typed, after) => {
    const app = open(html);
    const before = ed.getHtml();
    const done = restartNumbering(app);
    const dialog = await openDialog();
    await userEvent.fill(fieldOf(dialog, 'Start at:'), typed);
    await userEvent.click(buttonOf(dialog, 'OK'));
    await done;
    expect(ed.getHtml()).toBe(after);
    ed.undo();
    expect(ed.getHtml()).toBe(before);
  });

  it('offers the current start, or 1', async () => {
    for (const [html, shown] of [['<ol start="12"><li>a|</li></ol>', '12'], ['<ol><li>a|</li></ol>', '1']]) {
      const done = restartNumbering(open(html));
      const dialog = await openDialog();
      expect(fieldOf(dialog, 'Start at:').value).toBe(shown);
      await userEvent.click(buttonOf(dialog, 'Cancel'));
      await done;
    }
  });

  it.each(['-3', '2.5', '', '1234567', '1e3'])('"%s" is no whole number: the prompt says so and stays open', async (typed) => {
    const app = open('<ol><li>a|</li></ol>');
    void restartNumbering(app);
    const dialog = await openDialog();
    await userEvent.fill(fieldOf(dialog, 'Start at:'), typed);
    await userEvent.click(buttonOf(dialog, 'OK'));
    expect(dialog.querySelector('.err')?.textContent).toBe('Enter a whole number.');
    expect(dialog.isConnected).toBe(true);
    expect(ed.getHtml()).toBe('<ol><li>a</li></ol>');
  });

  it('outside a numbered list says where to put the cursor, and asks nothing', async () => {
    await restartNumbering(open('<ul><li>a|</li></ul>'));
    expect(document.getElementById('toast')?.textContent).toBe('Put the cursor in a numbered list first.');
    expect(document.querySelector('.dlg')).toBeNull();
  });
});

describe('spacing menu', () => {
  it.each<[string, string, string, string, string]>([
    ['no line height checks Default; Double sets 2', '<p>a|</p>', 'Default', 'Double (2.0)', '<p style="line-height: 2;">a|</p>'],
    ['1.15 is checked; Default removes it', '<p style="line-height: 1.15">a|</p>', '1.15', 'Default', '<p>a|</p>'],
    ['3 is checked; Single sets 1', '<p style="line-height: 3">a|</p>', '3', 'Single (1.0)', '<p style="line-height: 1;">a|</p>'],
    ['space before, space after kept', '<p style="margin-bottom: 4px">a|</p>', 'Default', 'Add space before paragraph', '<p style="margin-bottom: 4px; margin-top: 16px;">a|</p>'],
    ['no space before', '<p style="margin-top: 9px">a|</p>', 'Default', 'Remove space before paragraph', '<p style="margin-top: 0px;">a|</p>'],
    ['space after, space before kept', '<p style="margin-top: 4px">a|</p>', 'Default', 'Add space after paragraph', '<p style="margin-top: 4px; margin-bottom: 16px;">a|</p>'],
    ['no space after', '<p style="margin-bottom: 9px">a|</p>', 'Default', 'Remove space after paragraph', '<p style="margin-bottom: 0px;">a|</p>'],
  ])('%s', async (_, html, checked, label, after) => {
    const app = open(html);
    const before = ed.getHtml();
    const menu = spacingMenu(app, anchor());
    expect(checkedLabels(menu)).toEqual([checked]);
    await clickRow(menu, label);
    expect(marked(ed)).toBe(after);
    ed.undo();
    expect(ed.getHtml()).toBe(before);
  });
});

describe('table picker and dialog', () => {
  const cellAt = (popup: Element, row: number, col: number) =>
    popup.querySelector(`.tp-cell[data-row="${row}"][data-col="${col}"]`) as HTMLElement;
  const shape = () => Array.from(ed.root.querySelectorAll('tr'), (tr) => tr.cells.length);

  it('pointing at row 2, column 3 shows "3 × 2 Table" and marks the cells up to it; a click inserts 2 rows of 3', async () => {
    const app = open('<p>|<br></p>');
    const popup = tablePicker(app, anchor());
    expect(popup.querySelectorAll('.tp-cell')).toHaveLength(80);
    await userEvent.hover(cellAt(popup, 2, 3));
    expect(popup.querySelector('.tp-label')?.textContent).toBe('3 × 2 Table');
    const on = Array.from(popup.querySelectorAll<HTMLElement>('.tp-cell.on'), (c) => [Number(c.dataset.row), Number(c.dataset.col)]);
    expect(on).toHaveLength(6);
    expect(on.every(([r, c]) => r <= 2 && c <= 3)).toBe(true);
    await userEvent.click(cellAt(popup, 2, 3));
    expect(shape()).toEqual([3, 3]);
    expect(document.querySelector('.menu')).toBeNull();
  });

  it('"Insert Table…" closes the picker and opens the dialog', async () => {
    const popup = tablePicker(open('<p>|<br></p>'), anchor());
    await userEvent.click(rowOf(popup, 'Insert Table…'));
    expect(document.querySelector('.menu')).toBeNull();
    expect((await openDialog()).querySelector('.dlg-title')?.textContent).toBe('Insert Table');
  });

  it.each<[string, string, string, number[]]>([
    ['the fields as they open', '3', '3', [3, 3, 3]],
    ['500 rows give 200', '2', '500', Array(200).fill(2)],
    ['an empty column field gives one column', '', '2', [1, 1]],
    ['zeros give one cell', '0', '0', [1]],
    ['60 columns give 40', '60', '1', [40]],
  ])('%s', async (_, cols, rows, expected) => {
    tableDialog(open('<p>|<br></p>'));
    const dialog = await openDialog();
    await userEvent.fill(fieldOf(dialog, 'Number of columns:'), cols);
    await userEvent.fill(fieldOf(dialog, 'Number of rows:'), rows);
    await userEvent.click(buttonOf(dialog, 'OK'));
    expect(shape()).toEqual(expected);
    ed.undo();
    expect(ed.root.querySelector('table')).toBeNull();
  });

  it('Cancel inserts nothing', async () => {
    tableDialog(open('<p>|<br></p>'));
    await userEvent.click(buttonOf(await openDialog(), 'Cancel'));
    expect(ed.root.querySelector('table')).toBeNull();
  });
});

describe('symbol picker', () => {
  it('names each symbol by its code point, in four or more upper-case digits', () => {
    const buttons = Array.from(symbolPicker(open('<p>|<br></p>'), anchor()).querySelectorAll<HTMLElement>('.sym'));
    expect(buttons).toHaveLength(84);
    for (const b of buttons) {
      expect(b.title).toMatch(/^U\+[0-9A-F]{4,}$/);
      expect(String.fromCodePoint(parseInt(b.title.slice(2), 16))).toBe(b.textContent);
    }
    expect(buttons.find((b) => b.textContent === '©')?.title).toBe('U+00A9');
  });

  it('a click inserts the symbol at the caret, one undo step, and closes', async () => {
    const popup = symbolPicker(open('<p>a|b</p>'), anchor());
    await userEvent.click(Array.from(popup.querySelectorAll('.sym')).find((b) => b.textContent === '€') as HTMLElement);
    expect(marked(ed)).toBe('<p>a€|b</p>');
    expect(document.querySelector('.menu')).toBeNull();
    ed.undo();
    expect(ed.getHtml()).toBe('<p>ab</p>');
  });
});

describe('date menu', () => {
  it('near midnight every row shows the same calendar day, however long the menu takes to build', () => {
    // A clock that moves on with every reading: a menu reading it once per row would cross midnight.
    const RealDate = Date;
    let clock = new RealDate(2024, 11, 31, 23, 59, 59, 999).getTime();
    class TickingDate extends RealDate {
      constructor(...args: unknown[]) {
        if (args.length) super(...(args as [number]));
        else super(clock++);
      }
      static override now() { return clock++; }
    }
    vi.stubGlobal('Date', TickingDate);
    const rows = labels(dateMenu(open('<p>|<br></p>'), anchor()));
    expect(rows).toHaveLength(6);
    expect(rows[3]).toBe('2024-12-31');
    for (const text of [rows[0], rows[1], rows[2], rows[5]]) {
      expect(text).toContain('2024');
      expect(text).toContain('31');
    }
    expect(rows[4]).toContain('59');
  });

  it('a row inserts its own text at the caret', async () => {
    vi.useFakeTimers({ toFake: ['Date'], now: new Date(2025, 2, 7, 9, 5) });
    const menu = dateMenu(open('<p>|<br></p>'), anchor());
    vi.useRealTimers();
    const text = labels(menu)[2];
    expect(text).toContain('2025');
    await clickRow(menu, text);
    expect(ed.root.textContent).toBe(text);
  });
});

describe('page menus', () => {
  const withPage = (changes: Partial<PageSetup>) => {
    const app = open('<p>|<br></p>');
    ed.setPage({ ...defaultPageSetup(), ...changes });
    return app;
  };
  const margins = () => [ed.page.mt, ed.page.mr, ed.page.mb, ed.page.ml];

  it.each<[string, PageSetup['pageNumbers'], string[], boolean]>([
    ['none: nothing checked, remove disabled', 'none', [], true],
    ['bottom-right is checked', 'bottom-right', ['Bottom of page, right'], false],
  ])('page numbers %s', (_, value, checked, removeDisabled) => {
    const menu = pageNumMenu(withPage({ pageNumbers: value }), anchor());
    expect(checkedLabels(menu)).toEqual(checked);
    expect(rowOf(menu, 'Remove page numbers').classList.contains('disabled')).toBe(removeDisabled);
  });

  it.each<[string, PageSetup['pageNumbers']]>([
    ['Top of page, right', 'top-right'], ['Bottom of page, center', 'bottom-center'], ['Remove page numbers', 'none'],
  ])('"%s" sets %s, marks the document dirty once and records an undo step', async (label, value) => {
    const app = withPage({ pageNumbers: 'bottom-right' });
    await clickRow(pageNumMenu(app, anchor()), label);
    expect([ed.page.pageNumbers, app.dirty, ed.canUndo()]).toEqual([value, 1, true]);
  });

  it.each<[string, Partial<PageSetup>, string, number[], string[]]>([
    ['a preset on A4 is taken whole and then checked', {}, 'Narrow  —  1.27 cm all sides', [48, 48, 48, 48], ['Narrow  —  1.27 cm all sides']],
    ['a preset too wide for the page shrinks in proportion and is then not checked',
      { size: 'Custom', width: 400, height: 600 }, 'Wide  —  2.54 cm top/bottom, 5.08 cm sides', [96, 152, 96, 152], []],
    ['in landscape the sides are measured against the long edge',
      { landscape: true, width: 400, height: 600, size: 'Custom' }, 'Wide  —  2.54 cm top/bottom, 5.08 cm sides', [96, 192, 96, 192], ['Wide  —  2.54 cm top/bottom, 5.08 cm sides']],
  ])('margins: %s', async (_, page, label, after, checkedAfter) => {
    const app = withPage(page);
    expect(checkedLabels(marginsMenu(app, anchor()))).toEqual(['Normal  —  2.54 cm all sides']);
    await clickRow(marginsMenu(app, anchor()), label);
    expect(margins()).toEqual(after);
    expect(checkedLabels(marginsMenu(app, anchor()))).toEqual(checkedAfter);
    expect(app.dirty).toBe(1);
  });

  it.each<[string, boolean, string]>([
    ['portrait stays portrait', false, 'A5  —  14.8 × 21 cm'],
    ['landscape stays landscape', true, 'Letter  —  8.5 × 11 in'],
  ])('size: %s', async (_, landscape, label) => {
    const app = withPage({ landscape });
    expect(checkedLabels(sizeMenu(app, anchor()))).toEqual(['A4  —  21 × 29.7 cm']);
    await clickRow(sizeMenu(app, anchor()), label);
    const name = label.split(' ')[0];
    expect([ed.page.size, ed.page.landscape]).toEqual([name, landscape]);
    expect(checkedLabels(sizeMenu(app, anchor()))).toEqual([label]);
  });

  it('"Custom Margins…" and "More Paper Sizes…" open Page Setup on its page pane', async () => {
    for (const [menu, label] of [[marginsMenu, 'Custom Margins…'], [sizeMenu, 'More Paper Sizes…']] as const) {
      await clickRow(menu(withPage({}), anchor()), label);
      const dialog = await openDialog();
      expect([dialog.querySelector('.dlg-title')?.textContent, dialog.querySelector('.dlg-tabs .on')?.textContent]).toEqual(['Page Setup', 'Page']);
      await userEvent.click(buttonOf(dialog, 'Cancel'));
    }
  });
});

describe('zoom menu', () => {
  it.each<[number, string[]]>([[1, ['100%']], [1.25, ['125%']], [0.5, ['50%']], [1.1, []]])('at %s checks %j', (zoom, checked) => {
    const app = open('<p>|<br></p>');
    ed.setZoom(zoom);
    const menu = zoomMenu(app, anchor());
    expect(checkedLabels(menu)).toEqual(checked);
    expect(menuRows(menu)).toHaveLength(9);
  });

  it('a row sets its zoom', async () => {
    const app = open('<p>|<br></p>');
    await clickRow(zoomMenu(app, anchor()), '75%');
    expect(ed.zoom).toBe(0.75);
  });

  it('"Page width" fits the page into the canvas width', async () => {
    const app = open('<p>|<br></p>');
    ed.scroller.style.width = '700px';
    await clickRow(zoomMenu(app, anchor()), 'Page width');
    const room = ed.scroller.clientWidth - 48;
    expect(ed.page.width * ed.zoom).toBeLessThanOrEqual(room);
    expect(ed.page.width * (ed.zoom + 0.01)).toBeGreaterThan(room);
  });

  it.each<[string, number, number]>([
    ['a tall canvas shows the whole page', 900, 1400],
    ['a wide, low canvas shows the whole page', 1400, 500],
  ])('"Whole page": %s', async (_, width, height) => {
    const app = open('<p>|<br></p>');
    Object.assign(ed.scroller.style, { width: `${width}px`, height: `${height}px` });
    await clickRow(zoomMenu(app, anchor()), 'Whole page');
    // The room beside the page, and a zoom rounded to hundredths that may round up.
    const fill = Math.max((ed.page.width * ed.zoom) / (ed.scroller.clientWidth - 48), (ed.page.height * ed.zoom) / (ed.scroller.clientHeight - 32));
    expect(fill).toBeGreaterThan(0.98);
    expect(fill).toBeLessThan(1.01);
  });

  it('"Whole page" never goes below 25 %', async () => {
    const app = open('<p>|<br></p>');
    ed.scroller.style.height = '60px';
    await clickRow(zoomMenu(app, anchor()), 'Whole page');
    expect(ed.zoom).toBe(0.25);
  });
});
