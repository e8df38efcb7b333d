import { afterEach, describe, expect, it } from 'vitest';
import { userEvent } from 'vitest/browser';
import type { Editor } from '../editor/editor';
import { load, makeEditor } from '../test-support/editor';
import { buttonOf, clearShell, countingShell, openDialog } from '../test-support/shell';
import { aboutDialog, shortcutsDialog, wordCountDialog } from './info-dialogs';

let ed: Editor;
afterEach(() => {
  clearShell();
  ed?.scroller.remove();
});

const rowsOf = (dialog: Element) => Array.from(dialog.querySelectorAll('tr'), (tr) => Array.from(tr.cells, (c) => c.textContent));

describe('word count', () => {
  it('shows the counts of the document, grouped by the locale', async () => {
    ed = makeEditor();
    const long = 'word '.repeat(1500).trim();
    load(ed, `<h1>A title</h1><p>${long}</p><ul><li>one|</li><li><br></li></ul><table><tbody><tr><td>x y</td></tr></tbody></table>`);
    ed.layout();
    wordCountDialog(countingShell(ed));
    const dialog = await openDialog();
    const n = (x: number) => x.toLocaleString();
    expect(rowsOf(dialog)).toEqual([
      ['Pages', n(ed.pageCount)],
      ['Words', n(2 + 1500 + 1 + 2)],
      ['Characters (no spaces)', n(6 + 1500 * 4 + 3 + 2)],
      ['Characters (with spaces)', n(7 + long.length + 3 + 3)],
      ['Paragraphs', n(4)],
    ]);
    await userEvent.click(buttonOf(dialog, 'Close'));
    expect(dialog.isConnected).toBe(false);
  });
});

describe('shortcuts and About', () => {
  it.each<[string, () => void, string]>([
    ['Keyboard Shortcuts', shortcutsDialog, 'Ctrl+K'],
    ['About Wendra', aboutDialog, 'Version 0.2.0'],
  ])('%s shows its content and closes with its one button', async (title, show, text) => {
    show();
    const dialog = await openDialog();
    expect(dialog.querySelector('.dlg-title')?.textContent).toBe(title);
    expect(dialog.querySelector('.dlg-body')?.textContent).toContain(text);
    expect(Array.from(dialog.querySelectorAll('.dlg-foot button'), (b) => b.textContent)).toEqual(['Close']);
    await userEvent.click(buttonOf(dialog, 'Close'));
    expect(dialog.isConnected).toBe(false);
  });
});
