// The wallpaper in the running page: each animated look draws its scene behind the
// see-through window (a screenshot of each), reduced motion holds the scene still and
// lets it go again, and a stored picture that is damaged falls back quietly.
import { expect, test, type Page } from '@playwright/test';
import { startWithStorage } from './editor-page';

const SCENES = ['blackhole', 'warp', 'aurora', 'retro', 'waves', 'fireflies', 'rain', 'snow', 'lava', 'constellation'];

/** The look in force with an animated scene over a gradient, seen through the window. */
const useScene = (page: Page, id: string) => page.evaluate((scene) => {
  const look = JSON.parse(JSON.stringify(window.wendra.looks.look));
  Object.assign(look.wall, { mode: 'gradient', a: '#14052b', b: '#3a0a4f' });
  Object.assign(look.anim, { id: scene, pauseUnfocused: false });
  Object.assign(look, { sheetAlpha: 70, uiAlpha: 80 });
  window.wendra.setLook(look);
}, id);

/** How many distinct colours a sample of the animation canvas holds. */
const canvasColours = (page: Page) => page.evaluate(() => {
  const cv = document.getElementById('wp-anim') as HTMLCanvasElement;
  const data = (cv.getContext('2d') as CanvasRenderingContext2D).getImageData(0, 0, cv.width, cv.height).data;
  const seen = new Set<number>();
  for (let i = 0; i < data.length; i += 4 * 97) seen.add((data[i] << 24) | (data[i + 1] << 16) | (data[i + 2] << 8) | data[i + 3]);
  return seen.size;
});

const engineState = (page: Page) => page.evaluate(() => {
  const w = window.wendra.wallpaper;
  return { running: w.running, t: w.t, shown: !w.root.hidden && !w.cv.hidden };
});

test('each animated look draws its scene behind the window', async ({ page }) => {
  const errors = await startWithStorage(page);
  for (const id of SCENES) {
    await useScene(page, id);
    const before = (await engineState(page)).t;
    await expect.poll(async () => (await engineState(page)).t).toBeGreaterThan(before + 0.2);
    expect(await engineState(page)).toMatchObject({ running: true, shown: true });
    expect(await canvasColours(page)).toBeGreaterThan(3);
    await page.screenshot({ path: `build/reports/wallpaper/${id}-chromium.png` });
  }
  expect(errors).toEqual([]);
});

test('reduced motion leaves one still frame and lets the same scene go on when lifted', async ({ page }) => {
  await page.emulateMedia({ reducedMotion: 'reduce' });
  await startWithStorage(page);
  await useScene(page, 'snow');
  const still = await engineState(page);
  expect(still).toMatchObject({ running: false, shown: true });
  expect(await canvasColours(page)).toBeGreaterThan(1);
  await page.evaluate(() => { (window as unknown as { scene: unknown }).scene = window.wendra.wallpaper.draw; });
  await page.emulateMedia({ reducedMotion: 'no-preference' });
  await expect.poll(async () => (await engineState(page)).running).toBe(true);
  await expect.poll(async () => (await engineState(page)).t).toBeGreaterThan(still.t + 0.2);
  expect(await page.evaluate(() => (window as unknown as { scene: unknown }).scene === window.wendra.wallpaper.draw)).toBe(true);
});

test('the File view freezes the scene, which goes on from there when it closes', async ({ page }) => {
  await startWithStorage(page);
  await useScene(page, 'rain');
  await page.locator('#tabs .tab.file').click();
  await expect(page.locator('#backstage')).toBeVisible();
  const frozen = (await engineState(page)).t;
  await page.waitForTimeout(300);
  expect((await engineState(page)).t).toBe(frozen);
  await page.keyboard.press('Escape');
  await expect(page.locator('#backstage')).toBeHidden();
  await expect.poll(async () => (await engineState(page)).t).toBeGreaterThan(frozen);
  expect((await engineState(page)).t).toBeLessThan(frozen + 1);
});

test.describe('a stored picture wallpaper', () => {
  const pictureLook = JSON.stringify({ id: 'custom', name: 'Custom', wall: { mode: 'image', a: '#ffffff', b: '#eeeeee', angle: 135, radial: false }, sheetAlpha: 78, uiAlpha: 86 });

  for (const [name, image] of [
    ['missing', null],
    ['unreadable', 'data:image/jpeg;base64,/9j/AAAAAAAA'],
    ['not a picture at all', 'javascript:alert(1)'],
  ] as const) {
    test(`${name}: the wallpaper shows its colour, without an error`, async ({ page }) => {
      const errors = await startWithStorage(page, { 'wendra.look': pictureLook, ...(image ? { 'wendra.look.image': image } : {}) });
      await page.waitForTimeout(200);
      const base = await page.evaluate(() => {
        const style = getComputedStyle(document.getElementById('wp-base') as HTMLElement);
        return { image: style.backgroundImage, shown: !(document.getElementById('wallpaper') as HTMLElement).hidden };
      });
      expect([base, errors]).toEqual([{ image: 'none', shown: true }, []]);
    });
  }

  test('a readable one shows, and still does after a restart', async ({ page }) => {
    const picture = await startWithStorage(page).then(() => page.evaluate(() => {
      const c = document.createElement('canvas');
      c.width = 40;
      c.height = 30;
      const ctx = c.getContext('2d') as CanvasRenderingContext2D;
      ctx.fillStyle = '#c04080';
      ctx.fillRect(0, 0, 40, 30);
      return c.toDataURL('image/jpeg', 0.8);
    }));
    await page.evaluate(([look, image]) => {
      localStorage.setItem('wendra.look', look);
      localStorage.setItem('wendra.look.image', image);
    }, [pictureLook, picture]);
    await page.reload();
    await expect.poll(() => page.evaluate(() => getComputedStyle(document.getElementById('wp-base') as HTMLElement).backgroundImage))
      .toContain('data:image/jpeg');
  });
});
