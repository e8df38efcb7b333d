// Every window-wide shortcut and the document shortcuts that open or select rather
// than format, each pressed as real keys and checked by its effect. The formatting
// shortcuts (B, I, U, L, E, R, J, ], [, Space, = and +, Ctrl+Alt+digit, Ctrl+Shift+7
// and 8) are edit cases in formatting.e2e.ts.
import { expect, test, type FileChooser, type Page } from '@playwright/test';
import { loadDoc, readDoc, shareEditorPage } from './editor-page';

let page: Page;
shareEditorPage((p) => { page = p; });

const dialogTitle = () => page.locator('.dlg .dlg-title');
const closeDialogs = async () => {
  while (await page.locator('.dlg').count()) await page.keyboard.press('Escape');
};
const noDownloadOrChooser = { download: false, chooser: false };

interface Row {
  keys: string;
  /** Where the focus is when the keys are pressed: the document, or a selector. */
  focus?: string;
  doc?: string;
  /** What the keys lead to: a download, a file chooser, or a check of the page. */
  expects: 'download' | 'chooser' | ((page: Page) => Promise<void>);
}

const ROWS: [string, Row][] = [
  ['Ctrl+N starts a new, empty document', { keys: 'Control+n', doc: '<p>keep|</p>', expects: async () => {
    if (await page.locator('.dlg').count()) await page.locator('.dlg').getByRole('button', { name: "Don't Save" }).click();
    await expect.poll(() => page.evaluate(() => window.wendra.ed.root.textContent)).toBe('');
  } }],
  ['Ctrl+O opens the file chooser', { keys: 'Control+o', expects: 'chooser' }],
  ['Ctrl+S saves an untitled document through Save As', { keys: 'Control+s', expects: 'download' }],
  ['Ctrl+Shift+S is Save As', { keys: 'Control+Shift+s', expects: 'download' }],
  ['F12 is Save As', { keys: 'F12', expects: 'download' }],
  ['Ctrl+S in the find field still saves', { keys: 'Control+s', focus: '#find-q', expects: 'download' }],
  ['Ctrl+P prints the document', { keys: 'Control+p', doc: '<p>printed|</p>', expects: async () => {
    expect(await page.evaluate(() => [window.printed, document.getElementById('print-area')?.textContent])).toEqual([true, 'printed']);
  } }],
  ['Ctrl+F opens the find bar without the replace row, the query focused', { keys: 'Control+f', expects: async () => {
    await expect(page.locator('#find-q')).toBeFocused();
    expect(await page.evaluate(() => [window.wendra.findOpen(), (document.getElementById('find-r') as HTMLElement).offsetParent === null])).toEqual([true, true]);
  } }],
  ['Ctrl+H opens the find bar with the replace row', { keys: 'Control+h', expects: async () => {
    await expect(page.locator('#find-r')).toBeVisible();
  } }],
  ['Ctrl+F1 hides the ribbon; Escape brings it back', { keys: 'Control+F1', expects: async () => {
    expect(await page.evaluate(() => window.wendra.inFocusMode())).toBe(true);
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => window.wendra.inFocusMode())).toBe(false);
  } }],
  ['Ctrl+0 sets the zoom back to 100 %', { keys: 'Control+0', expects: async () => {
    expect(await page.evaluate(() => window.wendra.ed.zoom)).toBe(1);
  } }],
  ['Ctrl+/ lists the keyboard shortcuts', { keys: 'Control+Slash', expects: async () => {
    await expect(dialogTitle()).toHaveText('Keyboard Shortcuts');
  } }],
  ['Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo', { keys: 'Control+z', doc: '<p>a|</p>', expects: async () => {
    expect(await readDoc(page)).toBe('<p>a|</p>');
    await page.keyboard.press('Control+y');
    expect(await readDoc(page)).toBe('<p>ax|</p>');
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+Shift+z');
    expect(await readDoc(page)).toBe('<p>ax|</p>');
  } }],
  ['Ctrl+K opens the link dialog', { keys: 'Control+k', doc: '<p>[here]</p>', expects: async () => {
    await expect(dialogTitle()).toHaveText('Insert Link');
  } }],
  ['Ctrl+Shift+C opens the word count', { keys: 'Control+Shift+c', doc: '<p>one two|</p>', expects: async () => {
    await expect(dialogTitle()).toHaveText('Word Count');
  } }],
  ['Ctrl+A selects the whole document', { keys: 'Control+a', doc: '<h1>a|</h1><ul><li>b</li></ul><p>c</p>', expects: async () => {
    expect(await readDoc(page)).toBe('[<h1>a</h1><ul><li>b</li></ul><p>c]</p>');
  } }],
  ['Ctrl+B in the find field leaves the document alone', { keys: 'Control+b', focus: '#find-q', doc: '<p>[ab]</p>', expects: async () => {
    expect(await page.evaluate(() => window.wendra.ed.getHtml())).toBe('<p>ab</p>');
  } }],
];

/** File choosers seen; each is settled at once, since the page allows one at a time. */
let choosers = 0;

test.describe('shortcuts', () => {
  test.beforeAll(async () => {
    // Listening from the start: the browser learns of the interception a little after
    // the first listener, and would miss a chooser of a key pressed right after it.
    page.on('filechooser', (chooser: FileChooser) => {
      choosers++;
      void chooser.setFiles([]);
    });
    await page.evaluate(() => {
      window.print = () => { window.printed = true; };
    });
  });
  test.afterEach(async () => {
    await closeDialogs();
    await page.evaluate(() => {
      window.printed = false;
      if (window.wendra.findOpen()) window.wendra.closeFind();
      window.dispatchEvent(new Event('afterprint'));
    });
  });

  for (const [name, row] of ROWS) {
    test(name, async () => {
      await loadDoc(page, row.doc ?? '<p>text|</p>');
      if (row.keys === 'Control+z') await page.keyboard.type('x');
      if (row.keys === 'Control+0') await page.evaluate(() => window.wendra.ed.setZoom(1.5));
      if (row.focus) {
        await page.keyboard.press('Control+f');
        await page.locator(row.focus).focus();
      }
      let downloads = 0;
      const choosersBefore = choosers;
      const onDownload = () => { downloads++; };
      const seen = () => ({ download: downloads > 0, chooser: choosers > choosersBefore });
      page.on('download', onDownload);
      try {
        await page.keyboard.press(row.keys);
        if (row.expects === 'download' || row.expects === 'chooser') {
          await expect.poll(() => seen()[row.expects as 'download' | 'chooser']).toBe(true);
        } else {
          await row.expects(page);
          expect(seen()).toEqual(noDownloadOrChooser);
        }
      } finally {
        page.off('download', onDownload);
      }
    });
  }
});

declare global {
  interface Window { printed?: boolean }
}
