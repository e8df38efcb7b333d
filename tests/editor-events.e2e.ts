import { expect, test, type Page } from '@playwright/test';

const caret = (page: Page) => page.evaluate(() => window.wendra.ed.saveSel());
const zoom = (page: Page) => page.evaluate(() => window.wendra.ed.zoom);

test.beforeEach(async ({ page }) => {
  await page.goto('/');
  await expect(page.locator('#doc')).toBeFocused();
});

test('Ctrl+wheel zooms by 1.1 per notch; a plain wheel scrolls', async ({ page }) => {
  await page.evaluate(() => window.wendra.ed.setHtml('<p>x</p>'.repeat(200)));
  await page.mouse.move(640, 400);
  await page.keyboard.down('Control');
  await page.mouse.wheel(0, -100);
  await page.keyboard.up('Control');
  await expect.poll(() => zoom(page)).toBe(1.1);
  await page.keyboard.down('Control');
  await page.mouse.wheel(0, 100);
  await page.mouse.wheel(0, 100);
  await page.keyboard.up('Control');
  await expect.poll(() => zoom(page)).toBe(0.91);
  await page.mouse.wheel(0, 300);
  await expect.poll(() => page.locator('#canvas').evaluate((c) => c.scrollTop)).toBeGreaterThan(0);
  expect(await zoom(page)).toBe(0.91);
});

test('a press beside the page focuses the document without moving the caret', async ({ page }) => {
  await page.keyboard.type('abc');
  await page.keyboard.press('ArrowLeft');
  const before = await caret(page);
  await page.locator('#tabs').click();
  await page.mouse.click(100, 300);
  await expect(page.locator('#doc')).toBeFocused();
  expect(await caret(page)).toEqual(before);
});

test('a press level with the last bottom margin puts the caret at the end', async ({ page }) => {
  await page.evaluate(() => window.wendra.ed.setHtml('<p>first</p><p>last</p>'));
  await page.locator('#doc p').first().click();
  const bottom = await page.locator('#doc').evaluate((d) => d.getBoundingClientRect().bottom);
  await page.locator('#canvas').evaluate((c) => { c.scrollTop = c.scrollHeight; });
  const y = await page.locator('#doc').evaluate((d) => d.getBoundingClientRect().bottom - 40);
  expect(bottom).toBeGreaterThan(0);
  await page.mouse.click(100, y);
  await page.keyboard.type('!');
  expect(await page.evaluate(() => window.wendra.ed.getHtml())).toBe('<p>first</p><p>last!</p>');
});

test('links: a plain click places the caret; Ctrl+click on "#" does nothing; Ctrl+click elsewhere opens a window', async ({ page, context }) => {
  await page.evaluate(() => window.wendra.ed.setHtml('<p><a href="#top">inner</a> and <a href="https://example.invalid/">outer</a></p>'));
  await context.route('https://example.invalid/**', (r) => r.fulfill({ body: 'outer' }));
  let popups = 0;
  context.on('page', () => popups++);
  const url = page.url();
  await page.locator('#doc a').first().click();
  const [at] = (await caret(page)) as [number, number];
  expect(at).toBeGreaterThanOrEqual(1);
  expect(at).toBeLessThanOrEqual(6);
  await page.locator('#doc a').first().click({ modifiers: ['Control'] });
  expect(page.url()).toBe(url);
  expect(popups).toBe(0);
  const popup = context.waitForEvent('page');
  await page.locator('#doc a').nth(1).click({ modifiers: ['Control'] });
  const opened = await popup;
  expect(opened.url()).toBe('https://example.invalid/');
  expect(await opened.evaluate(() => window.opener)).toBeNull();
  expect(page.url()).toBe(url);
});
