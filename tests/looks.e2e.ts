// The look in force: what start-up takes from storage, the Dark Mode switch there and
// back, and the stored look after a change. Screenshots of a light and a dark window.
import { expect, test, type Page } from '@playwright/test';
import { startWithStorage } from './editor-page';

const current = (page: Page) => page.evaluate(() => ({
  ...window.wendra.looks.look,
  theme: document.documentElement.dataset.theme,
  accent: getComputedStyle(document.getElementById('ribbon') as HTMLElement).getPropertyValue('--accent').trim(),
}));

test.describe('start-up', () => {
  for (const [name, stored, id, theme] of [
    ['empty storage: Wendra Classic', {}, 'classic', 'light'],
    ['only the dark theme stored: Wendra Dark', { 'wendra.theme': 'dark' }, 'dark', 'dark'],
    ['a look that is not JSON: Wendra Classic, without an error', { 'wendra.look': '{"id": "ocean", "c": ' }, 'classic', 'light'],
    ['a stored preset with damaged fields is repaired from its preset', { 'wendra.look': '{"id": "ocean", "c": {"accent": "red"}, "fontSize": 20}' }, 'ocean', 'light'],
  ] as const) {
    test(name, async ({ page }) => {
      const errors = await startWithStorage(page, stored);
      const look = await current(page);
      expect([look.id, look.theme, errors]).toEqual([id, theme, []]);
      if (id === 'ocean') expect([look.c.accent, look.fontSize, look.accent]).toEqual(['#0a84c6', 14, '#0a84c6']);
    });
  }

  // The program's main script is held back, so the page stays as its first frame shows it.
  test('the window before the program has loaded carries the stored look, with the ribbon band at its full height', async ({ page }) => {
    let release = () => {};
    const held = new Promise<void>((resolve) => { release = resolve; });
    await page.route(/\/assets\/start-[^/]*\.js$/, async (route) => {
      await held;
      await route.continue();
    });
    await page.addInitScript(() => {
      if (!sessionStorage.getItem('seeded')) localStorage.setItem('wendra.look', JSON.stringify({ id: 'northern' }));
      sessionStorage.setItem('seeded', '1');
    });
    await page.goto('/');
    const parts = () => page.evaluate(() => ({
      theme: document.documentElement.dataset.theme,
      ...Object.fromEntries(['titlebar', 'tabs', 'ribbon', 'statusbar'].map((id) => {
        const el = document.getElementById(id) as HTMLElement;
        const style = getComputedStyle(el);
        return [id, `${style.backgroundColor} ${style.backgroundImage} ${el.getBoundingClientRect().height}`];
      })),
    }));
    const first = await parts();
    expect(await page.evaluate(() => window.wendra)).toBeUndefined();
    release();
    await expect(page.locator('#doc')).toBeFocused();
    expect(first.theme).toBe('dark');
    expect(await parts()).toEqual(first);
  });
});

test('Dark Mode and back restores exactly the light look used before, customisations and all, and stores each', async ({ page }) => {
  await startWithStorage(page, {});
  await page.evaluate(() => {
    const look = JSON.parse(JSON.stringify(window.wendra.looks.look));
    look.id = 'custom';
    look.name = 'Custom';
    look.c.accent = '#217346';
    look.radius = 6;
    window.wendra.setLook(look);
  });
  const light = await current(page);
  const darkButton = page.locator('#ribbon [title="Switch between light and dark interface"]');
  await page.locator('#tabs .tab', { hasText: 'View' }).click();
  await darkButton.click();
  const dark = await current(page);
  // A customised light look has no dark twin yet: one is derived around the same accent.
  expect([dark.name, dark.theme, dark.c.accent, dark.radius]).toEqual(['Custom', 'dark', '#217346', 6]);
  await expect(darkButton).toHaveClass(/active|on/);
  await expect.poll(() => page.evaluate(() => [localStorage.getItem('wendra.theme'), JSON.parse(localStorage.getItem('wendra.look') ?? '{}').c?.panel]))
    .toEqual(['dark', dark.c.panel]);
  await page.screenshot({ path: 'build/reports/looks/dark-chromium.png' });
  await darkButton.click();
  expect(await current(page)).toEqual(light);
  await expect.poll(() => page.evaluate(() => localStorage.getItem('wendra.theme'))).toBe('light');
  await page.screenshot({ path: 'build/reports/looks/light-chromium.png' });
});

test('the built-in looks switch to their twin presets', async ({ page }) => {
  await startWithStorage(page, {});
  await page.evaluate(() => window.wendra.setDark(true));
  expect((await current(page)).id).toBe('dark');
  await page.evaluate(() => window.wendra.setDark(true));
  expect((await current(page)).id).toBe('dark');
  await page.evaluate(() => window.wendra.setDark(false));
  expect((await current(page)).id).toBe('classic');
});
