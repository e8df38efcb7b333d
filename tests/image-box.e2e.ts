import { expect, test, type Page } from '@playwright/test';

type Corner = 'se' | 'ne' | 'sw' | 'nw';

/** Loads a paragraph holding a picture drawn in the proportions of its size; the history starts empty. */
async function loadPicture(page: Page, width: number, height: number): Promise<void> {
  await page.evaluate(async ({ width, height }) => {
    const canvas = document.createElement('canvas');
    canvas.width = width / 10;
    canvas.height = height / 10;
    const g = canvas.getContext('2d') as CanvasRenderingContext2D;
    const fill = g.createLinearGradient(0, 0, canvas.width, canvas.height);
    fill.addColorStop(0, '#2f6fb3');
    fill.addColorStop(1, '#f0b429');
    g.fillStyle = fill;
    g.fillRect(0, 0, canvas.width, canvas.height);
    const ed = window.wendra.ed;
    ed.setHtml(`<p>text <img src="${canvas.toDataURL('image/png')}" width="${width}" height="${height}"> text</p><p>after</p>`);
    ed.clearHistory();
    await (ed.root.querySelector('img') as HTMLImageElement).decode();
    ed.layout();
  }, { width, height });
}

/** The picture's and the box's places on screen, the label and the picture's size attributes. */
const inspect = (page: Page) => page.evaluate(() => {
  const ed = window.wendra.ed;
  const img = ed.root.querySelector('img') as HTMLImageElement;
  const rect = (el: Element) => { const r = el.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
  return {
    img: rect(img),
    box: rect(ed.imgBox),
    shown: !ed.imgBox.hidden,
    label: ed.imgBox.querySelector('.img-size')?.textContent,
    size: [Number(img.getAttribute('width')), Number(img.getAttribute('height'))],
    zoom: ed.zoom,
  };
});

/** The box lies over the picture and its label reads the picture's displayed size. */
async function expectBoxOverPicture(page: Page): Promise<void> {
  const s = await inspect(page);
  expect(s.shown).toBe(true);
  s.box.forEach((v, i) => expect(Math.abs(v - s.img[i]), `box ${s.box} over picture ${s.img}`).toBeLessThan(1));
  expect(s.label).toBe(`${Math.round(s.img[2] / s.zoom)} × ${Math.round(s.img[3] / s.zoom)}`);
}

/** Presses a corner handle, moves the pointer in steps by (dx, dy) and releases. */
async function drag(page: Page, corner: Corner, dx: number, dy: number): Promise<void> {
  const handle = page.locator(`#img-box .h.${corner}`);
  await handle.scrollIntoViewIfNeeded();
  const b = await handle.boundingBox();
  if (!b) throw new Error(`no ${corner} handle`);
  const x = Math.round(b.x + b.width / 2);
  const y = Math.round(b.y + b.height / 2);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx / 3, y + dy / 3, { steps: 3 });
  await page.mouse.move(x + dx, y + dy, { steps: 4 });
  await page.mouse.up();
}

const contentWidth = (page: Page) => page.evaluate(() => {
  const p = window.wendra.ed.page;
  return (p.landscape ? p.height : p.width) - p.ml - p.mr;
});

test.beforeEach(async ({ page }) => {
  await page.goto('/');
  await expect(page.locator('#doc')).toBeFocused();
});

test('clicking a picture shows the box over it and selects the picture', async ({ page }) => {
  await loadPicture(page, 300, 200);
  await page.locator('#doc img').click();
  await expectBoxOverPicture(page);
  expect((await inspect(page)).label).toBe('300 × 200');
  const selected = await page.evaluate(() => {
    const r = window.wendra.ed.range() as Range;
    const nodes = r.cloneContents().childNodes;
    return nodes.length === 1 && nodes[0].nodeName === 'IMG' && window.wendra.ed.selectedImage() === window.wendra.ed.root.querySelector('img');
  });
  expect(selected).toBe(true);
});

test.describe('dragging a corner handle', () => {
  const START = [300, 200];
  // [corner, pointer movement in x and y, zoom, what the case shows]
  const CASES: [Corner, number, number, number, string][] = [
    ['se', 120, 0, 1, 'a right-hand handle to the right widens'],
    ['ne', 90, -60, 1, 'the other right-hand handle too, whatever the vertical movement'],
    ['sw', 120, 40, 1, 'a left-hand handle to the right narrows'],
    ['nw', -100, 0, 1, 'a left-hand handle to the left widens'],
    ['se', 0, 150, 1, 'vertical movement alone changes nothing'],
    ['sw', 600, 0, 1, 'the width stops at 16 px'],
    ['se', 500, 0, 1, 'the width stops at the content width'],
    ['se', 160, 0, 2, 'at zoom 2 the picture follows the pointer at half the speed'],
  ];
  for (const [corner, dx, dy, zoom, what] of CASES) {
    test(`${what}; the aspect ratio stays and undo takes back the whole drag`, async ({ page }) => {
      await loadPicture(page, START[0], START[1]);
      await page.evaluate((z) => window.wendra.ed.setZoom(z), zoom);
      await page.locator('#doc img').click();
      await drag(page, corner, dx, dy);
      const direction = corner === 'se' || corner === 'ne' ? 1 : -1;
      const w = Math.min(await contentWidth(page), Math.max(16, START[0] + (dx * direction) / zoom));
      expect((await inspect(page)).size).toEqual([Math.round(w), Math.round((START[1] * w) / START[0])]);
      await expectBoxOverPicture(page);
      await page.evaluate(() => window.wendra.ed.undo());
      expect((await inspect(page)).size).toEqual(START);
      expect(await page.evaluate(() => window.wendra.ed.canUndo())).toBe(false);
    });
  }

  test('a tall picture stops growing where its height reaches the content height', async ({ page }) => {
    await loadPicture(page, 200, 800);
    await page.locator('#doc img').click();
    await drag(page, 'se', 300, 0);
    const { size } = await inspect(page);
    const content = await page.evaluate(() => {
      const p = window.wendra.ed.page;
      return (p.landscape ? p.width : p.height) - p.mt - p.mb;
    });
    expect(size[1]).toBeLessThanOrEqual(content);
    expect(size[1]).toBeGreaterThan(content - 2);
    expect(Math.abs(size[0] / size[1] - 200 / 800)).toBeLessThan(0.01);
    // The box frames the picture as drawn: no room is left beside it.
    await expectBoxOverPicture(page);
    const drawn = await page.evaluate(() => {
      const img = window.wendra.ed.root.querySelector('img') as HTMLImageElement;
      const r = img.getBoundingClientRect();
      return r.width / r.height;
    });
    expect(Math.abs(drawn - 200 / 800)).toBeLessThan(0.01);
  });
});

test('the box follows layout passes and zoom', async ({ page }, info) => {
  await loadPicture(page, 300, 200);
  await page.locator('#doc img').click();
  // Text above the picture moves it to the second page once a pass has run.
  await page.evaluate(() => {
    const ed = window.wendra.ed;
    ed.root.insertAdjacentHTML('afterbegin', '<p>line</p>'.repeat(45));
    ed.layout();
  });
  expect(await page.evaluate(() => {
    const ed = window.wendra.ed;
    const y = (ed.root.querySelector('img') as HTMLElement).getBoundingClientRect().top - ed.host.getBoundingClientRect().top;
    return y > ed.page.height;
  })).toBe(true);
  await expectBoxOverPicture(page);
  for (const zoom of [1.5, 0.5]) {
    await page.evaluate((z) => window.wendra.ed.setZoom(z), zoom);
    await expectBoxOverPicture(page);
  }
  await page.evaluate(() => window.wendra.ed.setZoom(1));
  await page.locator('#doc img').scrollIntoViewIfNeeded();
  await page.locator('#canvas').screenshot({ path: info.outputPath('picture-box.png') });
});

test('the box goes when the picture leaves by undo, on typing and on a click elsewhere', async ({ page }) => {
  await page.evaluate(() => {
    const ed = window.wendra.ed;
    ed.setHtml('<p>before</p><p>after</p>');
    ed.clearHistory();
  });
  await page.locator('#doc p').first().click();
  await page.keyboard.press('End');
  await page.evaluate(async () => {
    const canvas = document.createElement('canvas');
    canvas.width = 30;
    canvas.height = 20;
    const ed = window.wendra.ed;
    ed.insertHtml(`<img src="${canvas.toDataURL('image/png')}" width="300" height="200">`);
    await (ed.root.querySelector('img') as HTMLImageElement).decode();
    ed.layout();
  });
  const shown = () => page.evaluate(() => !window.wendra.ed.imgBox.hidden);
  await page.locator('#doc img').click();
  expect(await shown()).toBe(true);
  // Gone with the picture at once, not only after the next layout pass.
  expect(await page.evaluate(() => {
    const ed = window.wendra.ed;
    ed.undo();
    return { pictures: ed.root.querySelectorAll('img').length, shown: !ed.imgBox.hidden };
  })).toEqual({ pictures: 0, shown: false });

  await page.evaluate(() => window.wendra.ed.redo());
  await page.locator('#doc img').click();
  expect(await shown()).toBe(true);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.type('x');
  expect(await shown()).toBe(false);
  expect(await page.locator('#doc img').count()).toBe(1);

  await page.locator('#doc img').click();
  expect(await shown()).toBe(true);
  await page.locator('#doc p').last().click();
  expect(await shown()).toBe(false);
});

test('text typed right after a drag is an undo step of its own', async ({ page }) => {
  await loadPicture(page, 300, 200);
  await page.locator('#doc p').last().click();
  await page.keyboard.type('ab');
  await page.locator('#doc img').click();
  await drag(page, 'se', 60, 0);
  await page.locator('#doc p').last().click();
  await page.keyboard.press('End');
  await page.keyboard.type('c');
  await page.evaluate(() => window.wendra.ed.undo());
  expect(await page.locator('#doc p').last().textContent()).toBe('afterab');
  expect((await inspect(page)).size).toEqual([360, 240]);
});

test('a press on a handle that changes nothing leaves the history and the document alone', async ({ page }) => {
  await loadPicture(page, 300, 200);
  await page.locator('#doc img').click();
  await drag(page, 'se', 60, 0);
  await page.evaluate(() => {
    const w = window as unknown as { changes: number };
    const ed = window.wendra.ed;
    ed.undo();
    w.changes = 0;
    const report = ed.onChange;
    ed.onChange = () => { w.changes++; report(); };
  });
  await page.locator('#doc img').click();
  // [corner, movement, mouse button]
  const presses: [Corner, number, 'left' | 'right'][] = [['se', 0, 'left'], ['nw', 0, 'left'], ['se', 80, 'right']];
  for (const [corner, dx, button] of presses) {
    const b = await page.locator(`#img-box .h.${corner}`).boundingBox();
    if (!b) throw new Error(`no ${corner} handle`);
    await page.mouse.move(b.x + 5, b.y + 5);
    await page.mouse.down({ button });
    await page.mouse.move(b.x + 5 + dx, b.y + 5, { steps: 3 });
    await page.mouse.up({ button });
    await page.keyboard.press('Escape');
  }
  expect(await page.evaluate(() => ({
    changes: (window as unknown as { changes: number }).changes,
    redo: window.wendra.ed.canRedo(),
  }))).toEqual({ changes: 0, redo: true });
  expect((await inspect(page)).size).toEqual([300, 200]);
});
