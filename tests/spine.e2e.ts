import { expect, test, type Page } from '@playwright/test';

const docHtml = (page: Page) => page.evaluate(() => window.wendra.ed.getHtml());

test.beforeEach(async ({ page }) => {
  await page.goto('/');
  await expect(page.locator('#doc')).toBeFocused();
});

test('opens an untitled document on an empty A4 page', async ({ page }) => {
  await expect(page).toHaveTitle('Document1 - Wendra');
  await expect(page.locator('#doc-title')).toHaveText('Document1 - Wendra');
  expect(await docHtml(page)).toBe('<p><br></p>');
  await expect(page.locator('#doc')).toHaveClass(/is-empty/);
  const size = await page.locator('#pages .page').evaluate((el) => [(el as HTMLElement).offsetWidth, (el as HTMLElement).offsetHeight]);
  expect(size).toEqual([Math.round(793.7), Math.round(1122.5)]);
  // Browser mode: the browser owns the window, so its buttons are hidden.
  await expect(page.locator('.tb-ctrl')).toBeHidden();
  await expect(page.locator('#sidebar')).toBeHidden();
});

test('marks the title unsaved after the first change only', async ({ page }) => {
  await page.keyboard.type('H');
  await expect(page.locator('#doc-title')).toHaveText('Document1 • - Wendra');
  await expect(page).toHaveTitle('Document1 • - Wendra');
  await expect(page.locator('#doc')).not.toHaveClass(/is-empty/);
});

test('typing a word is one undo step; Ctrl+Y brings it back', async ({ page }) => {
  await page.keyboard.type('Hello');
  expect(await docHtml(page)).toBe('<p>Hello</p>');
  await page.keyboard.press('Control+z');
  expect(await docHtml(page)).toBe('<p><br></p>');
  await page.keyboard.press('Control+y');
  expect(await docHtml(page)).toBe('<p>Hello</p>');
  // The caret comes back where it was, so typing continues the word.
  await page.keyboard.type('!');
  expect(await docHtml(page)).toBe('<p>Hello!</p>');
});

test('a pause of more than 1200 ms starts a new undo step', async ({ page }) => {
  await page.keyboard.type('abc');
  await page.waitForTimeout(1300);
  await page.keyboard.type('de');
  await page.keyboard.press('Control+z');
  expect(await docHtml(page)).toBe('<p>abc</p>');
  await page.keyboard.press('Control+z');
  expect(await docHtml(page)).toBe('<p><br></p>');
});

test('typing, deleting and typing again are three steps; each Enter is its own', async ({ page }) => {
  await page.keyboard.type('abc');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('x');
  await page.keyboard.press('Enter');
  await page.keyboard.type('y');
  const steps: string[] = [];
  for (let i = 0; i < 5; i++) {
    await page.keyboard.press('Control+z');
    steps.push(await docHtml(page));
  }
  expect(steps).toEqual([
    '<p>abx</p><p><br></p>',
    '<p>abx</p>',
    '<p>ab</p>',
    '<p>abc</p>',
    '<p><br></p>',
  ]);
});
