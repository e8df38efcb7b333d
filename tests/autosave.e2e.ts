// Autosave and recovery in browser mode, where the data store is the page's local
// storage: the record a change leaves within three seconds, what removes it, and the
// offer to recover it at the next start.
import { expect, test, type Page } from '@playwright/test';

const RECORD = 'wendra.data.recovery.json';
const BAD = 'wendra.data.recovery.bad.json';

const stored = (page: Page, key = RECORD) => page.evaluate((k) => localStorage.getItem(k), key);
const native = (html: string) => JSON.stringify({
  app: 'wendra', version: 1,
  page: { size: 'A4', width: 794, height: 1123, landscape: true, mt: 96, mr: 96, mb: 96, ml: 96, header: '', footer: '', pageNumbers: 'none' },
  html,
});

/** Starts the page with a record already stored, as a run that ended without saving left it. */
async function startWith(page: Page, record: string): Promise<void> {
  await page.goto('/');
  // The first start checks for a record of its own; the record goes in once it has.
  await expect(page.locator('#doc')).toBeFocused();
  await page.evaluate(([k, v]) => localStorage.setItem(k, v), [RECORD, record]);
  await page.reload();
}

const box = (page: Page) => page.locator('.dlg');

test.beforeEach(async ({ page }) => {
  await page.goto('/');
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await expect(page.locator('#doc')).toBeFocused();
});

test.describe('the record', () => {
  test('a change is stored within three seconds as the record the format gives, and saving removes it', async ({ page }) => {
    await page.keyboard.type('Hello');
    await expect.poll(() => stored(page), { timeout: 4500 }).not.toBeNull();
    const text = (await stored(page)) as string;
    const record = JSON.parse(text);
    expect(Object.keys(record)).toEqual(['doc', 'file', 'time']);
    expect(record.doc).toEqual({ name: 'Document1', path: null, format: 'wendra', dirty: true });
    expect(JSON.parse(record.file).html).toBe(await page.evaluate(() => window.wendra.ed.root.innerHTML));
    expect(Math.abs(record.time - Date.now())).toBeLessThan(10_000);
    page.on('download', () => {});
    await page.keyboard.press('Control+s');
    await expect.poll(() => stored(page)).toBeNull();
  });

  test('no change, no write: a record removed stays removed while the document stays as it is', async ({ page }) => {
    await page.keyboard.type('x');
    await expect.poll(() => stored(page), { timeout: 4500 }).not.toBeNull();
    await page.evaluate((k) => localStorage.removeItem(k), RECORD);
    await page.waitForTimeout(3500);
    expect(await stored(page)).toBeNull();
  });

  test('a change of the page margins alone leads to a record', async ({ page }) => {
    await page.locator('#tabs [role="tab"]', { hasText: 'Layout' }).click();
    await page.locator('#ribbon [title="Margins"]').click();
    await page.locator('.menu .menu-item', { hasText: 'Narrow' }).click();
    await expect.poll(() => stored(page), { timeout: 4500 }).not.toBeNull();
    expect(JSON.parse(JSON.parse((await stored(page)) as string).file).page.mt).toBe(48);
  });
});

test.describe('recovery at the next start', () => {
  const RECORDED = { doc: { name: 'Report', path: '/docs/Report.txt', format: 'txt', dirty: true }, file: native('<p>brought back</p>'), time: Date.UTC(2026, 0, 2, 3, 4) };

  test('"Recover" brings back the content, page setup, name, path and format, unsaved, with nothing to undo', async ({ page }) => {
    await startWith(page, JSON.stringify(RECORDED));
    await expect(box(page).locator('.dlg-title')).toHaveText('Document Recovery');
    const when = await page.evaluate((t) => new Date(t).toLocaleString(), RECORDED.time);
    await expect(box(page).locator('.msg')).toHaveText(`Wendra closed before \u201cReport\u201d was saved (last change ${when}). Do you want to recover it?`);
    await box(page).locator('.btn', { hasText: 'Recover' }).click();
    await expect(page.locator('#doc')).toHaveText('brought back');
    expect(await page.evaluate(() => {
      const app = window.wendra;
      return [app.doc, app.ed.page.landscape, app.ed.canUndo()];
    })).toEqual([{ name: 'Report', path: '/docs/Report.txt', format: 'txt', dirty: true }, true, false]);
    await expect(page.locator('#doc-title')).toContainText('Report');
    await expect.poll(() => stored(page), { timeout: 4500 }).not.toBeNull();
  });

  for (const [how, act] of [
    ['"Discard"', (page: Page) => box(page).locator('.btn', { hasText: 'Discard' }).click()],
    ['Escape', (page: Page) => page.keyboard.press('Escape')],
  ] as const) {
    test(`${how} deletes the record, and the next start asks nothing`, async ({ page }) => {
      await startWith(page, JSON.stringify(RECORDED));
      await expect(box(page)).toBeVisible();
      await act(page);
      await expect(box(page)).toHaveCount(0);
      await expect.poll(() => stored(page)).toBeNull();
      await expect(page.locator('#doc')).toHaveText('');
      await page.reload();
      await expect(page.locator('#doc')).toBeFocused();
      await expect(box(page)).toHaveCount(0);
    });
  }

  test('a record without a time shows the time now; one without a name shows "Document"; an unknown format comes back native', async ({ page }) => {
    await startWith(page, JSON.stringify({ doc: { format: 'odt' }, file: native('<p>x</p>') }));
    await expect(box(page).locator('.msg')).toContainText('Wendra closed before \u201cDocument\u201d was saved (last change ');
    const shown = await box(page).locator('.msg').textContent();
    const now = await page.evaluate(() => new Date().toLocaleString().slice(0, 10));
    expect(shown).toContain(now);
    await box(page).locator('.btn', { hasText: 'Recover' }).click();
    expect(await page.evaluate(() => window.wendra.doc)).toEqual({ name: 'Document', path: null, format: 'wendra', dirty: true });
  });

  for (const [name, record] of [
    ['not JSON', '{"doc": {'],
    ['a file that is not a native document', JSON.stringify({ doc: { name: 'A' }, file: '<p>not native</p>', time: 1 })],
  ]) {
    test(`a record holding ${name} is put aside without a word`, async ({ page }) => {
      await startWith(page, record);
      await expect.poll(() => stored(page, BAD)).toBe(record);
      expect(await stored(page)).toBeNull();
      await expect(box(page)).toHaveCount(0);
    });
  }
});
