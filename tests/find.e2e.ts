// The find and replace bar as a user meets it: opening it from the keyboard and the
// ribbon, the counter, stepping, the two replace commands and what they leave for undo,
// and a search that follows the document while it is edited.
import { expect, test, type Page } from '@playwright/test';
import { loadDoc, readDoc, shareEditorPage } from './editor-page';

let page: Page;
shareEditorPage((p) => { page = p; });

const bar = () => page.locator('#findbar');
const query = () => page.locator('#find-q');
const replacement = () => page.locator('#find-r');
const counter = () => page.locator('.find-count');
const button = (title: string) => bar().locator(`[title="${title}"]`);
const option = (text: string) => bar().locator('label', { hasText: text }).locator('input');
const highlighted = (name: string) => page.evaluate((n) => {
  const h = CSS.highlights.get(n);
  return h ? Array.from(h, (r) => `${r.startOffset}-${r.endOffset}`) : [];
}, name);

test.beforeEach(async () => {
  // The fields keep their values while the bar is closed, as a user's would.
  await page.evaluate(() => {
    const app = window.wendra;
    if (app.findOpen()) app.closeFind();
    document.getElementById('app')?.classList.remove('no-ribbon');
    document.getElementById('toast')?.classList.remove('show');
    document.querySelectorAll<HTMLInputElement>('#findbar input').forEach((input) => {
      input.value = '';
      input.checked = false;
    });
  });
});

test.describe('opening and closing', () => {
  test('Ctrl+F opens the bar without the replace row, Ctrl+H with it; the ribbon buttons do the same', async () => {
    await loadDoc(page, '<p>a|b</p>');
    await page.keyboard.press('Control+f');
    await expect(bar()).toBeVisible();
    await expect(replacement()).toBeHidden();
    await expect(query()).toBeFocused();
    await page.keyboard.press('Control+h');
    await expect(replacement()).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(bar()).toBeHidden();
    await expect(page.locator('#doc')).toBeFocused();
    await page.locator('#ribbon [title="Replace (Ctrl+H)"]').click();
    await expect(replacement()).toBeVisible();
    await page.locator('#ribbon [title="Find (Ctrl+F)"]').click();
    await expect(replacement()).toBeHidden();
  });

  test('a selected word becomes the query, and the first match at or after it is current', async () => {
    await loadDoc(page, '<p>report one report two [report] three report</p>');
    await page.keyboard.press('Control+f');
    await expect(query()).toHaveValue('report');
    await expect(counter()).toHaveText('3 of 4');
    expect(await highlighted('find-cur')).toEqual(['22-28']);
  });

  for (const [name, html] of [
    ['a selection across two paragraphs', '<p>ab[c</p><p>d]ef</p>'],
    ['a selection of 200 characters', `<p>[${'x'.repeat(200)}]</p>`],
  ]) {
    test(`${name} leaves the query as it was`, async () => {
      await page.keyboard.press('Control+f');
      await query().fill('kept');
      await page.keyboard.press('Escape');
      await loadDoc(page, html);
      await page.keyboard.press('Control+f');
      await expect(query()).toHaveValue('kept');
    });
  }

  test('the query, the replacement and the options survive closing and reopening', async () => {
    await loadDoc(page, '<p>|x</p>');
    await page.keyboard.press('Control+h');
    await query().fill('alpha');
    await replacement().fill('beta');
    await option('Match case').check();
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+h');
    await expect(query()).toHaveValue('alpha');
    await expect(replacement()).toHaveValue('beta');
    await expect(option('Match case')).toBeChecked();
  });

  test('Escape closes the bar before it leaves focus mode, one at a time', async () => {
    await loadDoc(page, '<p>|x</p>');
    await page.keyboard.press('Control+F1');
    await page.keyboard.press('Control+f');
    await page.keyboard.press('Escape');
    await expect(bar()).toBeHidden();
    await expect(page.locator('#app')).toHaveClass(/no-ribbon/);
    await page.keyboard.press('Escape');
    await expect(page.locator('#app')).not.toHaveClass(/no-ribbon/);
  });
});

test.describe('the counter and stepping', () => {
  test('an empty query shows nothing; a query matching nothing reads "No results" in red', async () => {
    await loadDoc(page, '<p>|abc</p>');
    await page.keyboard.press('Control+f');
    await expect(counter()).toHaveText('');
    expect(await highlighted('find')).toEqual([]);
    await query().fill('zzz');
    await expect(counter()).toHaveText('No results');
    await expect(counter()).toHaveCSS('color', 'rgb(196, 43, 28)');
  });

  test('Enter steps forward and Shift+Enter back, wrapping at both ends', async () => {
    await loadDoc(page, '<p>|a x a x a</p>');
    await page.keyboard.press('Control+f');
    await page.keyboard.type('a');
    await expect(counter()).toHaveText('1 of 3');
    await page.keyboard.press('Shift+Enter');
    await expect(counter()).toHaveText('3 of 3');
    await page.keyboard.press('Enter');
    await expect(counter()).toHaveText('1 of 3');
    await button('Next (Enter)').click();
    await expect(counter()).toHaveText('2 of 3');
    expect(await highlighted('find-cur')).toEqual(['4-5']);
  });

  test('the options narrow the search', async () => {
    await loadDoc(page, '<p>|Cat cat cats</p>');
    await page.keyboard.press('Control+f');
    await page.keyboard.type('cat');
    await expect(counter()).toHaveText('1 of 3');
    await option('Match case').check();
    await expect(counter()).toHaveText('1 of 2');
    await option('Whole words').check();
    await expect(counter()).toHaveText('1 of 1');
  });

  test('more than 20,000 matches show "1 of 20000+"', async () => {
    await page.evaluate(() => {
      window.wendra.ed.setHtml('<p>ab ab ab</p>'.repeat(8000));
      window.wendra.ed.clearHistory();
    });
    await page.keyboard.press('Control+f');
    await page.keyboard.type('ab');
    await expect(counter()).toHaveText('1 of 20000+');
  });

  test('a search leaves the content, the history and the saved state alone', async () => {
    await loadDoc(page, '<p>|one two one</p>');
    await page.evaluate(() => { window.wendra.doc.dirty = false; });
    const before = await readDoc(page);
    await page.keyboard.press('Control+f');
    await page.keyboard.type('one');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => [window.wendra.ed.canUndo(), window.wendra.doc.dirty])).toEqual([false, false]);
    expect(await readDoc(page)).toBe(before);
  });

  test('typing in the document updates the counter without moving the view', async () => {
    await page.evaluate(() => {
      window.wendra.ed.setHtml('<p>word</p>'.repeat(400));
      window.wendra.ed.clearHistory();
    });
    await page.keyboard.press('Control+f');
    await page.keyboard.type('word');
    await expect(counter()).toHaveText('1 of 400');
    await page.locator('#canvas').evaluate((c) => { c.scrollTop = 3000; });
    // The caret in a paragraph in the middle of the view, so that typing needs no scroll to show it.
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas') as HTMLElement;
      const box = canvas.getBoundingClientRect();
      const p = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2)?.closest('p');
      window.wendra.ed.focus();
      document.getSelection()?.collapse(p?.firstChild ?? null, 4);
    });
    const top = await page.locator('#canvas').evaluate((c) => c.scrollTop);
    await page.keyboard.type(' word');
    await expect(counter()).toHaveText('1 of 401');
    expect(await page.locator('#canvas').evaluate((c) => c.scrollTop)).toBe(top);
  });

  test('opening a document closes the bar', async () => {
    await loadDoc(page, '<p>|x</p>');
    await page.keyboard.press('Control+f');
    await page.evaluate(() => window.wendra.loadContent('<p>new</p>', window.wendra.ed.page, { name: 'n', path: null, format: 'wendra', dirty: false }));
    await expect(bar()).toBeHidden();
    expect(await highlighted('find')).toEqual([]);
  });
});

test.describe('replacing', () => {
  test('Replace puts the replacement in for the current match and moves to the next', async () => {
    await loadDoc(page, '<p>|cat dog cat dog</p>');
    await page.keyboard.press('Control+h');
    await page.keyboard.type('cat');
    await replacement().fill('cow');
    await replacement().press('Enter');
    expect(await page.evaluate(() => window.wendra.ed.getHtml())).toBe('<p>cow dog cat dog</p>');
    await expect(counter()).toHaveText('1 of 1');
    expect(await highlighted('find-cur')).toEqual(['8-11']);
    await expect(replacement()).toBeFocused();
    await page.keyboard.press('Enter');
    await expect(counter()).toHaveText('No results');
    expect(await page.evaluate(() => window.wendra.ed.getHtml())).toBe('<p>cow dog cow dog</p>');
  });

  test('an empty replacement deletes the match and moves to the next', async () => {
    await loadDoc(page, '<p>|a-b-c</p>');
    await page.keyboard.press('Control+h');
    await page.keyboard.type('-');
    await button('Replace this match').click();
    expect(await page.evaluate(() => window.wendra.ed.getHtml())).toBe('<p>ab-c</p>');
    await expect(counter()).toHaveText('1 of 1');
  });

  test('All replaces three matches, says so, and one undo brings all three back', async () => {
    await loadDoc(page, '<p>|one <b>one</b> two one</p>');
    const before = await page.evaluate(() => window.wendra.ed.getHtml());
    await page.keyboard.press('Control+h');
    await page.keyboard.type('one');
    await replacement().fill('1');
    await button('Replace all matches').click();
    await expect(page.locator('#toast.show')).toHaveText('Replaced 3 matches.');
    expect(await page.evaluate(() => window.wendra.ed.getHtml())).toBe('<p>1 <b>1</b> two 1</p>');
    await expect(counter()).toHaveText('No results');
    await page.evaluate(() => window.wendra.ed.undo());
    expect(await page.evaluate(() => [window.wendra.ed.getHtml(), window.wendra.ed.canUndo()])).toEqual([before, false]);
  });

  test('the toast counts with digit grouping and says "match" for one', async () => {
    await loadDoc(page, '<p>|x</p>');
    await page.keyboard.press('Control+h');
    await page.keyboard.type('x');
    await button('Replace all matches').click();
    await expect(page.locator('#toast.show')).toHaveText('Replaced 1 match.');
    await page.evaluate(() => {
      window.wendra.ed.setHtml('<p>q</p>'.repeat(1250));
      document.getElementById('toast')?.classList.remove('show');
    });
    await query().fill('q');
    await button('Replace all matches').click();
    await expect(page.locator('#toast.show')).toHaveText('Replaced 1,250 matches.');
  });
});
