import { expect, test, type Page } from '@playwright/test';
import { readFileSync } from 'node:fs';
import { freshPageForFiles, openFile } from './editor-page';

// File commands in browser mode: documents leave as downloads and arrive through
// the browser's file chooser.
const MINIMAL_PAGE = '{"size":"A4","width":793.7,"height":1122.5,"landscape":false,"mt":96,"mr":96,"mb":96,"ml":96,"header":"","footer":"","pageNumbers":"none"}';
const title = (page: Page) => page.locator('#doc-title');
const html = (page: Page) => page.evaluate(() => window.wendra.ed.getHtml());
const dialog = (page: Page) => page.locator('.dlg');

async function saveAsDownload(page: Page, keys: string): Promise<{ name: string; text: string }> {
  const download = page.waitForEvent('download');
  await page.keyboard.press(keys);
  const d = await download;
  return { name: d.suggestedFilename(), text: readFileSync(await d.path(), 'utf8') };
}

freshPageForFiles();

test('save, start anew and open the document again', async ({ page }) => {
  await page.keyboard.type('Round trip');
  await page.evaluate(() => {
    const ed = window.wendra.ed;
    ed.checkpoint();
    ed.setPage({ ...ed.page, size: 'Letter', width: 816, height: 1056, landscape: true, header: 'H {page}' });
    window.wendra.markDirty();
  });
  await expect(title(page)).toHaveText('Document1 • - Wendra');
  const saved = await saveAsDownload(page, 'Control+s');
  expect(saved.name).toBe('Document1.wendra');
  expect(saved.text).toContain('"html":"<p>Round trip</p>"');
  expect(JSON.parse(saved.text).page).toMatchObject({ size: 'Letter', landscape: true, header: 'H {page}' });
  await expect(title(page)).toHaveText('Document1 - Wendra');

  await page.keyboard.press('Control+n');
  await expect(title(page)).toHaveText('Document2 - Wendra');
  expect(await html(page)).toBe('<p><br></p>');
  expect(await page.evaluate(() => window.wendra.ed.page.size)).toBe('A4');

  await openFile(page, 'Report.final.wendra', saved.text);
  await expect(title(page)).toHaveText('Report.final - Wendra');
  expect(await html(page)).toBe('<p>Round trip</p>');
  expect(await page.evaluate(() => window.wendra.ed.page)).toMatchObject({ size: 'Letter', landscape: true, header: 'H {page}' });
  expect(await page.evaluate(() => window.wendra.doc)).toEqual({ name: 'Report.final', path: null, format: 'wendra', dirty: false });
  expect(await page.evaluate(() => window.wendra.ed.canUndo())).toBe(false);
});

test('F12 saves as, and the saved file is exactly the native format', async ({ page }) => {
  const saved = await saveAsDownload(page, 'F12');
  expect(saved.text).toBe(`{"app":"wendra","version":1,"page":${MINIMAL_PAGE},"html":"<p><br></p>"}`);
});

test.describe('the unsaved-changes question', () => {
  const ask = 'Do you want to save the changes to \u201cDocument1\u201d?';

  test('a clean document opens another file without asking', async ({ page }) => {
    await openFile(page, 'notes.txt', 'one\ntwo');
    await expect(title(page)).toHaveText('notes - Wendra');
    expect(await html(page)).toBe('<p>one</p><p>two</p>');
  });

  for (const [command, keys] of [['New', 'Control+n'], ['Open', 'Control+o']] as const) {
    test(`${command}: Cancel keeps everything, Don't Save discards`, async ({ page }) => {
      await page.keyboard.type('precious');
      await page.keyboard.press(keys);
      await expect(dialog(page)).toContainText(ask);
      await expect(dialog(page).locator('.btn')).toHaveText(['Save', "Don't Save", 'Cancel']);
      await dialog(page).getByRole('button', { name: 'Cancel' }).click();
      await expect(dialog(page)).toHaveCount(0);
      expect(await html(page)).toBe('<p>precious</p>');
      await expect(title(page)).toHaveText('Document1 • - Wendra');

      await page.keyboard.press(keys);
      if (command === 'Open') {
        const chooser = page.waitForEvent('filechooser');
        await dialog(page).getByRole('button', { name: "Don't Save" }).click();
        await (await chooser).setFiles({ name: 'other.txt', mimeType: 'text/plain', buffer: Buffer.from('other') });
        await expect(title(page)).toHaveText('other - Wendra');
        expect(await html(page)).toBe('<p>other</p>');
      } else {
        await dialog(page).getByRole('button', { name: "Don't Save" }).click();
        await expect(title(page)).toHaveText('Document2 - Wendra');
        expect(await html(page)).toBe('<p><br></p>');
      }
    });
  }

  test('Escape answers Cancel; Save saves first and then goes on', async ({ page }) => {
    await page.keyboard.type('kept');
    await page.keyboard.press('Control+n');
    await expect(dialog(page)).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(dialog(page)).toHaveCount(0);
    expect(await html(page)).toBe('<p>kept</p>');
    await page.keyboard.press('Control+n');
    const download = page.waitForEvent('download');
    await page.keyboard.press('Enter');
    expect((await download).suggestedFilename()).toBe('Document1.wendra');
    await expect(title(page)).toHaveText('Document2 - Wendra');
  });

  test('leaving the page with unsaved changes asks the browser to confirm', async ({ page }) => {
    await page.keyboard.type('x');
    let asked = false;
    page.on('dialog', (d) => { asked = d.type() === 'beforeunload'; void d.dismiss(); });
    await page.close({ runBeforeUnload: true });
    await expect.poll(() => asked).toBe(true);
  });
});

test.describe('files that cannot be opened leave the document as it was', () => {
  const cases: [string, string | Buffer, string][] = [
    ['broken.wendra', '{"app":"wendra","html":', 'This file is not a valid Wendra document.'],
    ['utf16.wendra', Buffer.from('\ufeff{"app":"wendra","html":"<p>x</p>"}', 'utf16le'), 'This file is not a valid Wendra document.'],
    ['photo.png', Buffer.from([0x89, 0x50, 0x4e, 0x47]), 'Wendra cannot open this type of file.'],
    ['letter.docx', Buffer.from('PK'), 'This file is not a valid Word document (.docx).'],
  ];
  for (const [name, content, reason] of cases) {
    test(name, async ({ page }) => {
      await page.keyboard.type('mine');
      await page.evaluate(() => { window.wendra.doc.dirty = false; window.wendra.updateTitle(); });
      await openFile(page, name, content);
      await expect(dialog(page)).toContainText(`Could not open \u201c${name}\u201d.\n\n${reason}`);
      await expect(dialog(page).locator('.dlg-title')).toHaveText('Wendra');
      await dialog(page).getByRole('button', { name: 'OK' }).click();
      expect(await html(page)).toBe('<p>mine</p>');
      await expect(title(page)).toHaveText('Document1 - Wendra');
    });
  }
});

test.describe('decoding opened files', () => {
  const cases: [string, Buffer, string, string][] = [
    ['a native file with a byte-order mark', Buffer.from(`\ufeff{"app":"wendra","html":"<p>bom</p>"}`), 'doc.wendra', '<p>bom</p>'],
    ['text with a byte-order mark and CR LF', Buffer.from('\ufeffa\r\nb\r\n'), 'doc.txt', '<p>a</p><p>b</p><p><br></p>'],
    ['text without an extension', Buffer.from('plain'), 'notes', '<p>plain</p>'],
    ['invalid UTF-8', Buffer.from([0x61, 0xff, 0x62]), 'bytes.txt', '<p>a\ufffdb</p>'],
    ['a web page, reduced to the content model', Buffer.from('<h1 onclick="x()">T</h1><script>bad()</script><p>p</p>'), 'page.htm', '<h1>T</h1><p>p</p>'],
  ];
  for (const [label, bytes, name, expected] of cases) {
    test(label, async ({ page }) => {
      await openFile(page, name, bytes);
      await expect.poll(() => html(page)).toBe(expected);
    });
  }

  test('text formats say that formatting may not be kept', async ({ page }) => {
    await openFile(page, 'notes', 'x');
    await expect(page.locator('#toast')).toHaveText('Opened as TXT. Some formatting may not be kept when saving in this format.');
    expect(await page.evaluate(() => window.wendra.doc.format)).toBe('txt');
  });
});

test('a text document is saved as a Word document by default', async ({ page }) => {
  await openFile(page, 'notes.txt', 'draft');
  await expect(title(page)).toHaveText('notes - Wendra');
  const download = page.waitForEvent('download');
  await page.evaluate(() => { void window.wendra.save(); });
  const file = await download;
  expect(file.suggestedFilename()).toBe('notes.docx');
  const bytes = readFileSync(await file.path());
  expect(bytes.subarray(0, 4).toString('latin1')).toBe('PK\u0003\u0004');
  expect(bytes.includes(Buffer.from('word/document.xml'))).toBe(true);
});

// A long document shows its first pages while the rest goes in; it is whole for
// whatever reads it meanwhile, and whole once in.
test('a long document opened and saved at once is saved whole, and all of it goes in', async ({ page }) => {
  const body = Array.from({ length: 3000 }, (_, i) => `<p>Paragraph ${i} ${'with some words in it '.repeat(8)}</p>`).join('');
  const file = JSON.stringify({ app: 'wendra', version: 1, page: JSON.parse(MINIMAL_PAGE), html: body });
  await openFile(page, 'long.wendra', file);
  await expect(title(page)).toHaveText('long - Wendra');
  const early = await page.evaluate(() => ({ loading: window.wendra.ed.loading, saved: new TextDecoder().decode(window.wendra.encode('wendra')) }));
  expect(early.loading).toBe(true);
  expect(JSON.parse(early.saved).html).toBe(body);
  await expect.poll(() => page.evaluate(() => window.wendra.ed.loading)).toBe(false);
  expect(await html(page)).toBe(body);
  await expect.poll(() => page.evaluate(() => window.wendra.ed.pageCount)).toBeGreaterThan(50);
});
