// The document's context menu, by mouse and by keyboard, and paste from the system
// clipboard through the ribbon and the menu.
import { expect, test, type Page } from '@playwright/test';
import { loadDoc, readDoc, shareEditorPage } from './editor-page';

let page: Page;
shareEditorPage((p) => { page = p; });

const menuRows = (level = 0) => page.locator('.menu').nth(level).locator(':scope > .menu-item .mi-label');
const menuRow = (label: string) => page.locator('.menu .menu-item').filter({ has: page.locator(`.mi-label:text-is("${label}")`) });
const PICTURE = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';

/** The centre of the first element the selector finds in the document. */
async function centreOf(selector: string) {
  return page.evaluate((sel) => {
    const r = (window.wendra.ed.root.querySelector(sel) as HTMLElement).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, selector);
}

test.afterEach(async () => {
  if (await page.locator('.menu').count()) await page.keyboard.press('Escape');
});

test.describe('context menu', () => {
  for (const [name, doc, target, rows] of [
    ['text: the clipboard, link and style rows', '<p>a|b</p>', 'p',
      ['Cut', 'Copy', 'Paste', 'Paste as plain text', 'Link…', 'Paragraph style', 'Clear formatting']],
    ['a link: edit, open and remove it', '<p><a href="https://example.org/">li|nk</a></p>', 'a',
      ['Cut', 'Copy', 'Paste', 'Paste as plain text', 'Edit link…', 'Open link', 'Remove link', 'Paragraph style', 'Clear formatting']],
    ['a picture in a table cell: the picture rows, then the table rows, then the link and style rows',
      `<table><tbody><tr><td><img src="${PICTURE}" width="40" height="40">|</td><td>b</td></tr></tbody></table>`, 'img',
      ['Cut', 'Copy', 'Paste', 'Paste as plain text', 'Picture size', 'Delete picture', 'Insert', 'Delete', 'Header row', 'Link…', 'Paragraph style', 'Clear formatting']],
  ] as const) {
    test(`on ${name}`, async () => {
      await loadDoc(page, doc);
      const at = await centreOf(target);
      await page.mouse.click(at.x, at.y, { button: 'right' });
      await expect(menuRows()).toHaveText([...rows]);
    });
  }

  test('a right click inside the selection keeps it; elsewhere it moves the caret there first', async () => {
    await loadDoc(page, '<p>[one two] three four five six seven</p>');
    const inside = await page.evaluate(() => {
      const r = (document.getSelection() as Selection).getRangeAt(0).getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.mouse.click(inside.x, inside.y, { button: 'right' });
    expect(await readDoc(page)).toBe('<p>[one two] three four five six seven</p>');
    await page.keyboard.press('Escape');
    const end = await page.evaluate(() => {
      const r = (window.wendra.ed.root.firstElementChild as HTMLElement).getBoundingClientRect();
      return { x: r.right - 2, y: r.top + r.height / 2 };
    });
    await page.mouse.click(end.x, end.y, { button: 'right' });
    expect(await readDoc(page)).toMatch(/^<p>one two three four five six seve?n?\|/);
  });

  test('Shift+F10 and the Menu key open it at the caret with the keyboard in it; arrows and Enter pick a style', async () => {
    for (const key of ['Shift+F10', 'ContextMenu']) {
      await loadDoc(page, '<p>ab|</p>');
      await page.keyboard.press(key);
      await expect(page.locator('.menu .menu-item').first()).toBeFocused();
      const [menu, caret] = await page.evaluate(() => {
        const m = (document.querySelector('.menu') as HTMLElement).getBoundingClientRect();
        const c = (document.getSelection() as Selection).getRangeAt(0).getBoundingClientRect();
        return [{ x: m.left, y: m.top }, { x: c.left, y: c.bottom }];
      });
      expect(Math.abs(menu.x - caret.x)).toBeLessThan(4);
      expect(Math.abs(menu.y - caret.y)).toBeLessThan(4);
      await page.keyboard.press('End');
      await page.keyboard.press('ArrowUp');
      await page.keyboard.press('Enter');
      await expect(menuRows(1)).toContainText(['Normal', 'Heading 1']);
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
      expect(await readDoc(page)).toBe('<h1>ab|</h1>');
      expect(await page.locator('.menu').count()).toBe(0);
    }
  });

  test('picture size and delete picture, each one undo step', async () => {
    await loadDoc(page, `<p>|<img src="${PICTURE}" width="40" height="40"></p>`);
    const line = await page.evaluate(() => {
      const p = window.wendra.ed.page;
      return (p.landscape ? p.height : p.width) - p.ml - p.mr;
    });
    let at = await centreOf('img');
    await page.mouse.click(at.x, at.y, { button: 'right' });
    await page.locator('.menu-item', { hasText: 'Picture size' }).hover();
    await page.locator('.menu').nth(1).locator('.menu-item', { hasText: 'Medium (50%)' }).click();
    expect(await page.evaluate(() => window.wendra.ed.root.querySelector('img')?.getAttribute('width'))).toBe(String(Math.round(line / 2)));
    at = await centreOf('img');
    await page.mouse.click(at.x, at.y, { button: 'right' });
    await page.locator('.menu-item', { hasText: 'Delete picture' }).click();
    expect(await page.evaluate(() => [window.wendra.ed.root.querySelector('img'), document.getElementById('img-box')?.hidden])).toEqual([null, true]);
    await page.keyboard.press('Control+z');
    expect(await page.evaluate(() => window.wendra.ed.root.querySelector('img')?.getAttribute('width'))).toBe(String(Math.round(line / 2)));
  });
});

test.describe('paste from the clipboard through the ribbon and the menu', () => {
  test.beforeAll(async () => {
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  });

  const copy = (items: Record<string, string>) => page.evaluate((entries) => navigator.clipboard.write([new ClipboardItem(
    Object.fromEntries(Object.entries(entries).map(([type, text]) => [type, new Blob([text], { type })])),
  )]), items);

  for (const [name, plain] of [['Paste', false], ['Paste as plain text', true]] as const) {
    test(`${name} from the ribbon: HTML from another program ${plain ? 'as its text' : 'reduced to the document\'s content'}`, async () => {
      await copy({ 'text/html': '<h1 onclick="x()">Big <script>bad()</script><span style="position:fixed">words</span></h1>', 'text/plain': 'Big words' });
      await loadDoc(page, '<p>a|b</p>');
      await page.locator('#ribbon [title="Paste (Ctrl+V)"]').click();
      await menuRow(name).click();
      await expect.poll(() => readDoc(page)).toBe(plain ? '<p>aBig words|b</p>' : '<p>a</p><h1>Big words</h1><p>|b</p>');
    });
  }

  test('Paste from the context menu inserts a copied picture', async () => {
    const png = await page.evaluate(async (src) => (await (await fetch(src)).blob()).size, PICTURE);
    expect(png).toBeGreaterThan(0);
    await page.evaluate(async (src) => {
      const blob = await (await fetch(src)).blob();
      await navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
    }, PICTURE);
    await loadDoc(page, '<p>a|</p>');
    const at = await centreOf('p');
    await page.mouse.click(at.x, at.y, { button: 'right' });
    await menuRow('Paste').click();
    await expect.poll(() => page.evaluate(() => window.wendra.ed.root.querySelectorAll('img').length)).toBe(1);
  });

  test('a clipboard that cannot be read says how to paste instead', async () => {
    await page.evaluate(() => {
      Object.defineProperty(navigator.clipboard, 'read', { configurable: true, value: () => Promise.reject(new DOMException('denied', 'NotAllowedError')) });
    });
    await loadDoc(page, '<p>a|</p>');
    await page.evaluate(() => window.wendra.pasteFromClipboard(false));
    await expect(page.locator('#toast')).toHaveText('Use Ctrl+V to paste (Ctrl+Shift+V for plain text).');
    expect(await readDoc(page)).toBe('<p>a|</p>');
    await page.evaluate(() => { delete (navigator.clipboard as unknown as Record<string, unknown>).read; });
  });
});
