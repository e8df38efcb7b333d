import { expect, test } from '@playwright/test';

test.beforeEach(async ({ page }) => {
  await page.goto('/');
  await expect(page.locator('#doc')).toBeFocused();
});

// [selector, icon size in px]
const TITLE_BAR_ICONS: [string, number][] = [
  ['#app-mark > svg', 18],
  ['#qat button[title="Undo (Ctrl+Z)"] > svg.ic', 14],
  ['#qat button[title="Redo (Ctrl+Y)"] > svg.ic', 14],
  ['#win-min > svg.ic', 14],
  ['#win-max > svg.ic', 12],
  ['#win-close > svg.ic', 14],
];

test('the title bar shows the product mark and the icons of its buttons', async ({ page }, info) => {
  // Browser mode hides the window buttons; show them to see the bar as the host shows it.
  await page.evaluate(() => { (document.querySelector('.tb-ctrl') as HTMLElement).hidden = false; });
  for (const [selector, size] of TITLE_BAR_ICONS) {
    const box = await page.locator(selector).boundingBox();
    expect([box?.width, box?.height], selector).toEqual([size, size]);
  }
  // The mark and the icons draw in the bar's text colour on the bar's colour.
  const colours = await page.evaluate(() => {
    const bar = getComputedStyle(document.getElementById('titlebar')!);
    const icon = getComputedStyle(document.querySelector('#qat svg')!);
    return [bar.color, icon.color, icon.stroke];
  });
  expect(colours).toEqual(['rgb(255, 255, 255)', 'rgb(255, 255, 255)', 'rgb(255, 255, 255)']);

  await page.locator('#titlebar').screenshot({ path: info.outputPath('titlebar.png') });
  await page.locator('#win-close').hover();
  await page.locator('#titlebar').screenshot({ path: info.outputPath('titlebar-close-hover.png') });
});
