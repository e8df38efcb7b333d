// The status bar and the navigation pane as a user meets them: the fields of a new
// document, counts that follow the document, the zoom controls, Go To Page, and a
// heading list that follows heading edits and jumps to them.
import { expect, test, type Page } from '@playwright/test';
import { loadDoc, shareEditorPage } from './editor-page';

let page: Page;
shareEditorPage((p) => { page = p; });

const status = (title: string) => page.locator(`#statusbar [title="${title}"]`);
const saved = () => page.locator('#statusbar .sb-item.muted');
const items = () => page.locator('#outline-list .ol-item');
const setHtml = (html: string) => page.evaluate((h) => {
  window.wendra.ed.setHtml(h);
  window.wendra.ed.clearHistory();
}, html);

test.beforeEach(async () => {
  await page.evaluate(() => {
    document.querySelectorAll('.dlg-backdrop').forEach((d) => d.remove());
    window.wendra.ed.setZoom(1);
  });
});

test.describe('status bar', () => {
  test('a new document shows page 1 of 1, no words, no saved mark and 100%', async () => {
    await page.evaluate(() => window.wendra.newDoc());
    await expect(status('Go to page')).toHaveText('Page 1 of 1');
    await expect(status('Word count')).toHaveText('0 words');
    await expect(saved()).toHaveText('');
    await expect(status('Zoom options')).toHaveText('100%');
  });

  // Two paragraphs that end and start with words, a line break, a list item holding a
  // nested one, cells, an empty paragraph and one of a zero-width space.
  const FIXTURE = "<p>one two</p><p>three<br>four don't</p><ul><li>five<ul><li>six</li></ul></li></ul>"
    + '<table><tbody><tr><td>seven</td><td>e-mail 3.14</td></tr></tbody></table><p><br></p><p>\u200b</p>';

  test('counts words, characters and paragraphs the same in the status bar and the word count dialog', async () => {
    await setHtml(FIXTURE);
    await expect(status('Word count')).toHaveText('10 words');
    await status('Word count').click();
    const rows = page.locator('.dlg table.wc tr');
    await expect(rows).toHaveText(['Pages1', 'Words10', 'Characters (no spaces)42', 'Characters (with spaces)45', 'Paragraphs7']);
    await page.locator('.dlg .btn', { hasText: 'Close' }).click();
  });

  test('one word, and a thousand words with digit grouping', async () => {
    await setHtml('<p>solo</p>');
    await expect(status('Word count')).toHaveText('1 word');
    await setHtml(`<p>${'w '.repeat(1234)}</p>`);
    await expect(status('Word count')).toHaveText('1,234 words');
  });

  test('"Saved" shows for a clean document with a file, and goes with the next keystroke', async () => {
    await loadDoc(page, '<p>a|</p>');
    await page.evaluate(() => {
      const app = window.wendra;
      Object.assign(app.doc, { path: '/docs/a.wendra', dirty: false });
      app.updateTitle();
    });
    await expect(saved()).toHaveText('Saved');
    await page.keyboard.type('b');
    await expect(saved()).toHaveText('');
  });

  test('the zoom buttons stop at the least zoom; a zoom past the slider leaves it at its end', async () => {
    await page.evaluate(() => window.wendra.ed.setZoom(0.3));
    await status('Zoom out').click();
    await status('Zoom out').click();
    await expect(status('Zoom options')).toHaveText('25%');
    await status('Zoom in').click();
    await expect(status('Zoom options')).toHaveText('35%');
    await page.evaluate(() => window.wendra.ed.setZoom(4));
    await expect(status('Zoom options')).toHaveText('400%');
    expect(await page.locator('.zoom-slider').inputValue()).toBe('300');
  });

  test('the slider sets the zoom; the zoom field opens the zoom menu', async () => {
    await page.locator('.zoom-slider').fill('150');
    await expect(status('Zoom options')).toHaveText('150%');
    expect(await page.evaluate(() => window.wendra.ed.zoom)).toBe(1.5);
    await status('Zoom options').click();
    await page.locator('.menu .menu-item', { hasText: '75%' }).click();
    await expect(status('Zoom options')).toHaveText('75%');
  });

  test('Go To Page refuses numbers out of range and scrolls to a page in range', async () => {
    await setHtml('<p>x</p><hr class="pb"><p>y</p><hr class="pb"><p>z</p>');
    await expect(status('Go to page')).toHaveText('Page 1 of 3');
    await status('Go to page').click();
    const field = page.locator('.dlg input');
    await expect(page.locator('.dlg .lbl')).toHaveText('Page number (1\u20133):');
    await expect(field).toHaveValue('1');
    for (const typed of ['0', '2.5', '4', 'two', '']) {
      await field.fill(typed);
      await field.press('Enter');
      await expect(page.locator('.dlg .err')).toHaveText('Enter a page number in range.');
    }
    await field.fill('3');
    await field.press('Enter');
    await expect(page.locator('.dlg')).toHaveCount(0);
    const top = await page.evaluate(() => {
      const third = document.querySelectorAll('#pages .page')[2].getBoundingClientRect().top;
      return Math.round(third - (document.getElementById('canvas') as HTMLElement).getBoundingClientRect().top);
    });
    expect(Math.abs(top - 24)).toBeLessThanOrEqual(1);
  });
});

test.describe('navigation pane', () => {
  test.beforeEach(async () => {
    await page.evaluate(() => {
      if (document.getElementById('sidebar')?.hidden) window.wendra.toggleOutline();
    });
  });

  test('a document without headings shows the hint; a heading typed appears within half a second', async () => {
    await loadDoc(page, '<p>|</p>');
    await expect(page.locator('#outline-list')).toHaveText('Headings you add to the document appear here. Use the Styles gallery to make a heading.');
    await page.keyboard.type('Chapter');
    await page.keyboard.press('Control+Alt+1');
    await expect(items()).toHaveText(['Chapter'], { timeout: 1500 });
  });

  test('levels, blank headings left out, long texts cut with the whole as tooltip', async () => {
    const long = 'L'.repeat(150);
    await setHtml(`<p class="title">T</p><h1>One</h1><h2>Two</h2><h3>Three</h3><h4>Four</h4><h2>   </h2><h1>${long}</h1>`);
    await page.evaluate(() => window.wendra.outline.render());
    await expect(items()).toHaveText(['T', 'One', 'Two', 'Three', 'Four', 'L'.repeat(120)]);
    expect(await items().evaluateAll((els) => els.map((e) => e.className))).toEqual(
      ['ol-item lvl0', 'ol-item lvl0', 'ol-item lvl1', 'ol-item lvl2', 'ol-item lvl3', 'ol-item lvl0']);
    await expect(items().nth(0)).toHaveCSS('font-weight', '600');
    await expect(items().nth(1)).toHaveCSS('font-weight', '600');
    await expect(items().last()).toHaveAttribute('title', long);
  });

  test('a click scrolls the heading to 40 px below the canvas top and puts the caret at its start', async () => {
    await setHtml(`${'<p>filler</p>'.repeat(120)}<h2>Target</h2>${'<p>after</p>'.repeat(60)}`);
    await page.evaluate(() => window.wendra.outline.render());
    await items().first().click();
    const [offset, caret] = await page.evaluate(() => {
      const h = document.querySelector('#doc h2') as HTMLElement;
      const canvas = document.getElementById('canvas') as HTMLElement;
      const sel = document.getSelection() as Selection;
      return [Math.round(h.getBoundingClientRect().top - canvas.getBoundingClientRect().top),
        h.contains(sel.anchorNode) && sel.anchorOffset === 0 && sel.isCollapsed];
    });
    expect(Math.abs(offset - 40)).toBeLessThanOrEqual(1);
    expect(caret).toBe(true);
    await expect(page.locator('#doc')).toBeFocused();
  });

  test('the pane stays hidden after a restart once hidden, and the ribbon button shows its state', async () => {
    // The restarts are clean ones: no copy of unsaved work to offer back.
    const restart = async () => {
      await page.evaluate(() => {
        window.wendra.doc.dirty = false;
        localStorage.removeItem('wendra.data.recovery.json');
      });
      await page.reload();
      await page.waitForFunction(() => window.wendra !== undefined);
    };
    const button = page.locator('#ribbon [title="Navigation pane with the document headings"]');
    await page.locator('#tabs [role="tab"]', { hasText: 'View' }).click();
    await expect(button).toHaveClass(/\bon\b/);
    await button.click();
    await expect(page.locator('#sidebar')).toBeHidden();
    await expect(button).not.toHaveClass(/\bon\b/);
    await restart();
    await expect(page.locator('#sidebar')).toBeHidden();
    await page.evaluate(() => window.wendra.toggleOutline());
    await restart();
    await expect(page.locator('#sidebar')).toBeVisible();
    await page.locator('#tabs [role="tab"]', { hasText: 'Home' }).click();
  });
});
