// The appearance panel in the running page: each of its pages (a screenshot of each),
// a theme card put in force at once and taken back by Undo, keys kept inside the panel,
// and a picture chosen as the wallpaper.
import { expect, test, type Page } from '@playwright/test';

const panel = (page: Page) => page.locator('#studio');
const tab = (page: Page, label: string) => panel(page).locator('.st-tabs [role="tab"]', { hasText: label });
const lookOf = (page: Page) => page.evaluate(() => ({ id: window.wendra.looks.look.id, anim: window.wendra.looks.look.anim.id }));

async function openPanel(page: Page) {
  await page.goto('/');
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await expect(page.locator('#doc')).toBeFocused();
  await page.locator('#tab-view').click();
  await page.locator('#ribbon [title="Themes, colors and animated backgrounds"]').click();
  await expect(panel(page)).toBeVisible();
}

test('each page of the panel', async ({ page }) => {
  await openPanel(page);
  for (const label of ['Themes', 'Colors', 'Background', 'Motion', 'Style']) {
    await tab(page, label).click();
    await expect(tab(page, label)).toHaveClass(/\bon\b/);
    await page.screenshot({ path: `build/reports/studio/${label.toLowerCase()}-chromium.png` });
  }
  await tab(page, 'Motion').click();
  await expect(panel(page).locator('.anim-grid > *')).toHaveCount(11);
});

test('a theme card previews at once, Undo takes it back, and Escape closes the panel with the document focused', async ({ page }) => {
  await openPanel(page);
  await panel(page).locator('.theme-card[title="Black Hole"]').click();
  expect(await lookOf(page)).toEqual({ id: 'blackhole', anim: 'blackhole' });
  await expect(panel(page).locator('.theme-card[title="Black Hole"]')).toHaveClass(/\bon\b/);
  await expect.poll(() => page.evaluate(() => window.wendra.wallpaper.running)).toBe(true);
  await page.screenshot({ path: 'build/reports/studio/black-hole-chromium.png' });
  await panel(page).locator('.st-foot button', { hasText: 'Undo' }).click();
  expect(await lookOf(page)).toEqual({ id: 'classic', anim: 'none' });
  await panel(page).locator('.st-foot button', { hasText: 'Reset' }).focus();
  await page.keyboard.press('Escape');
  await expect(panel(page)).toBeHidden();
  await expect(page.locator('#doc')).toBeFocused();
});

test('Ctrl+S typed in a colour field of the panel saves nothing', async ({ page }) => {
  await openPanel(page);
  await tab(page, 'Colors').click();
  await panel(page).locator('input[aria-label="Hex color"]').first().focus();
  await page.keyboard.press('Control+s');
  await page.waitForTimeout(300);
  await expect(page.locator('.dlg')).toHaveCount(0);
  expect(await page.evaluate(() => window.wendra.doc.dirty)).toBe(false);
});

test('a picture chosen on the Background page becomes the wallpaper', async ({ page }) => {
  await openPanel(page);
  await tab(page, 'Background').click();
  const png = await page.evaluate(() => {
    const c = document.createElement('canvas');
    c.width = 64;
    c.height = 48;
    const ctx = c.getContext('2d') as CanvasRenderingContext2D;
    ctx.fillStyle = '#3080c0';
    ctx.fillRect(0, 0, 64, 48);
    return c.toDataURL('image/png').split(',')[1];
  });
  const chooser = page.waitForEvent('filechooser');
  await panel(page).locator('.st-seg button', { hasText: 'Picture' }).click();
  await (await chooser).setFiles({ name: 'sky.png', mimeType: 'image/png', buffer: Buffer.from(png, 'base64') });
  await expect.poll(() => page.evaluate(() => getComputedStyle(document.getElementById('wp-base') as HTMLElement).backgroundImage))
    .toContain('data:image/jpeg');
  expect(await page.evaluate(() => [window.wendra.looks.look.wall.mode, localStorage.getItem('wendra.look.image')?.slice(0, 23)]))
    .toEqual(['image', 'data:image/jpeg;base64,']);
  await expect(panel(page).locator('button', { hasText: 'Choose another picture' })).toBeVisible();
});
