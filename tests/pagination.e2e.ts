import { expect, test, type Page } from '@playwright/test';
import type { PageSetup } from '../model/page';
import { loadGeneratedDocument } from '../test-support/generated-document';
import { checkPagination } from '../test-support/pagination-check';

const loadGenerated = (page: Page, seed: number, blocks: number) => page.evaluate(loadGeneratedDocument, { seed, blocks });

test.beforeEach(async ({ page }) => {
  await page.goto('/');
  await page.waitForFunction(() => window.wendra !== undefined);
});

test('generated documents keep every block inside its page', async ({ page }) => {
  for (const seed of [1, 2, 3, 4, 5, 6, 8]) {
    await loadGenerated(page, seed, 160);
    const report = await page.evaluate(checkPagination);
    expect(report.problems, `seed ${seed}`).toEqual([]);
    expect(report.pushed, `seed ${seed}`).toBeGreaterThan(0);
  }
});

test('a page setup change re-paginates at once', async ({ page }) => {
  await loadGenerated(page, 9, 120);
  const before = await page.evaluate(() => window.wendra.ed.pageCount);
  const changes: Partial<PageSetup>[] = [
    { size: 'Letter', width: 816, height: 1056, landscape: true },
    { mt: 30, mb: 30, ml: 200, mr: 200 },
  ];
  for (const change of changes) {
    await page.evaluate((c) => {
      const ed = window.wendra.ed;
      ed.setPage({ ...ed.page, ...c });
    }, change);
    await page.waitForTimeout(50);
    const report = await page.evaluate(checkPagination);
    expect(report.problems).toEqual([]);
  }
  expect(await page.evaluate(() => window.wendra.ed.pageCount)).not.toBe(before);
});

test('zoom leaves the layout as it is at zoom 1', async ({ page }) => {
  const pass = () => page.evaluate(() => {
    const ed = window.wendra.ed;
    const index = (el: Element) => Array.prototype.indexOf.call((el.parentElement as Element).children, el);
    return { pages: ed.pageCount, rules: ed.pushes.list().map((p) => `${p.el.tagName} ${index(p.el)} ${p.prop}{${p.px}px}`) };
  });
  await loadGenerated(page, 4, 120);
  const atOne = await pass();
  expect(atOne.rules.length).toBeGreaterThan(0);
  for (const zoom of [0.5, 2]) {
    // Loaded again at this zoom, so that the pass measures the scaled rendering.
    await page.evaluate((z) => window.wendra.ed.setZoom(z), zoom);
    await loadGenerated(page, 4, 120);
    const report = await page.evaluate(checkPagination);
    expect(report.problems, `zoom ${zoom}`).toEqual([]);
    const scaled = await pass();
    expect(scaled.pages, `zoom ${zoom}`).toBe(atOne.pages);
    const value = (rule: string) => Number(/([\d.]+)px/.exec(rule)?.[1]);
    expect(scaled.rules.map((r) => r.split('{')[0]), `zoom ${zoom}`).toEqual(atOne.rules.map((r) => r.split('{')[0]));
    scaled.rules.forEach((r, i) => expect(Math.abs(value(r) - value(atOne.rules[i])), r).toBeLessThan(0.05));
  }
});

test.describe('page boxes', () => {
  const setup = async (page: Page, header: string, footer: string, pageNumbers: string) => {
    await page.evaluate(({ header, footer, pageNumbers }) => {
      const ed = window.wendra.ed;
      ed.setHtml('<p>x</p><hr class="pb"><p>y</p><hr class="pb"><p>z</p>');
      ed.setPage({ ...ed.page, header, footer, pageNumbers } as typeof ed.page);
      ed.layout();
    }, { header, footer, pageNumbers });
    return page.locator('#pages .page').evaluateAll((pages) => pages.map((p) =>
      Array.from(p.querySelectorAll('.hf')).map((h) => `${h.className}:${h.textContent}`)));
  };

  test('header and footer placeholders are filled on every page', async ({ page }) => {
    expect(await setup(page, 'Page {page} of {pages}', 'A & <B>', 'bottom-center')).toEqual([
      ['hf:Page 1 of 3', 'hf:A & <B>'],
      ['hf:Page 2 of 3', 'hf:A & <B>'],
      ['hf:Page 3 of 3', 'hf:A & <B>'],
    ]);
  });

  test('an automatic number sits above the footer', async ({ page }) => {
    expect(await setup(page, '', 'Draft', 'bottom-center')).toEqual([1, 2, 3].map((n) => ['hf:Draft', `hf pn:${n}`]));
    const [footer, number] = await page.locator('#pages .page').first().locator('.hf').evaluateAll((els) => els.map((e) => parseFloat((e as HTMLElement).style.bottom)));
    expect(number - footer).toBe(16);
    expect(footer).toBe(40);
  });

  test('header, footer and numbers sit in the margins of every page, for a person to look at', async ({ page }, info) => {
    await loadGenerated(page, 3, 60);
    await page.evaluate(() => {
      const ed = window.wendra.ed;
      ed.setPage({ ...ed.page, header: 'Quarterly report', footer: 'Confidential', pageNumbers: 'bottom-right' });
      ed.layout();
    });
    const pages = await page.evaluate(() => {
      const ed = window.wendra.ed;
      return Array.from(ed.pagesLayer.children, (p) => {
        const box = p.getBoundingClientRect();
        return Array.from(p.querySelectorAll('.hf'), (h) => {
          const r = h.getBoundingClientRect();
          const [top, bottom] = [(r.top - box.top) / ed.zoom, (r.bottom - box.top) / ed.zoom];
          const inMargin = bottom <= ed.page.mt || top >= box.height / ed.zoom - ed.page.mb;
          return `${h.textContent} ${inMargin ? 'in a margin' : `over the text at ${top}`}`;
        });
      });
    });
    expect(pages.length).toBeGreaterThan(2);
    expect(pages).toEqual(pages.map((_, k) => ['Quarterly report in a margin', 'Confidential in a margin', `${k + 1} in a margin`]));
    // The seam between the first two pages: footer and number, the gap, the next header.
    await page.evaluate(() => {
      const ed = window.wendra.ed;
      ed.scroller.scrollTop = (ed.page.height + 24) * ed.zoom - 360;
    });
    await page.screenshot({ path: info.outputPath('pages.png') });
  });

  test('top-right numbers below a header, and margins of 20 px put the header at 8 px', async ({ page }) => {
    expect(await setup(page, 'Report', '', 'top-right')).toEqual([1, 2, 3].map((n) => ['hf:Report', `hf pn:${n}`]));
    await page.evaluate(() => {
      const ed = window.wendra.ed;
      ed.setPage({ ...ed.page, mt: 20, mb: 20 });
      ed.layout();
    });
    expect(await page.locator('#pages .page .hf').first().evaluate((e) => (e as HTMLElement).style.top)).toBe('8px');
  });
});

test.describe('pagination rules', () => {
  // `leadingTable` takes away the empty paragraph that normalisation puts before a
  // table at the start, to see the rules for a table that starts a page.
  const layout = (page: Page, html: string, leadingTable = false) => page.evaluate(([h, lead]) => {
    const ed = window.wendra.ed;
    ed.setHtml(h);
    if (lead) ed.root.firstElementChild?.remove();
    ed.layout();
    // Each push as what it pushes: the element's tag and path from the root, and the property.
    const rules = ed.pushes.list().map(({ el, prop }) => {
      const path: number[] = [];
      for (let e: Element = el; e !== ed.root; e = e.parentElement as Element) path.unshift(Array.prototype.indexOf.call((e.parentElement as Element).children, e) + 1);
      return `${el.tagName} ${path.join('/')} ${prop}`;
    });
    return { pages: ed.pageCount, rules };
  }, [html, leadingTable] as const);

  test('an empty document has one page as tall as the page', async ({ page }) => {
    const r = await layout(page, '');
    expect(r.pages).toBe(1);
    expect(await page.locator('#doc').evaluate((d) => (d as HTMLElement).style.minHeight)).toBe('1122.5px');
  });

  test('two page breaks in a row start one new page each', async ({ page }) => {
    expect((await layout(page, '<p>a</p><hr class="pb"><p>b</p>')).pages).toBe(2);
    expect((await layout(page, '<p>a</p><hr class="pb"><hr class="pb"><p>b</p>')).pages).toBe(2);
  });

  test('a list with a single item moves as a whole, a long list item by item', async ({ page }) => {
    const filler = '<p>x</p>'.repeat(10);
    const single = await layout(page, `${filler}<ul><li>${'word '.repeat(700)}</li></ul>`);
    expect(single.rules).toEqual(['UL 11 padding-top']);
    const long = await layout(page, `${filler}<ul>${'<li>item</li>'.repeat(60)}</ul>`);
    expect(long.rules).toHaveLength(1);
    expect(long.rules[0]).toMatch(/^LI 11\/\d+ padding-top$/);
    expect((await page.evaluate(checkPagination)).problems).toEqual([]);
  });

  test('an over-tall table moves to the next page once, and stays when already at the top', async ({ page }) => {
    const table = `<table><tbody>${'<tr><td>row</td></tr>'.repeat(80)}</tbody></table>`;
    const mid = await layout(page, `<p>intro</p>${table}<p><br></p>`);
    expect(mid.rules).toEqual(['TABLE 2 margin-top']);
    const top = await layout(page, `${table}<p><br></p>`, true);
    expect(top.rules.filter((r) => r.startsWith('TABLE'))).toEqual([]);
  });

  // Placing pictures one by one once applied only without a page break before the
  // paragraph; after one it moved as a whole and its pictures crossed the margins.
  test('the pictures of an over-tall paragraph after a page break each stay within a page', async ({ page }) => {
    await page.evaluate(async () => {
      const canvas = document.createElement('canvas');
      canvas.width = 50;
      canvas.height = 70;
      const img = `<img src="${canvas.toDataURL('image/png')}" width="500" height="700">`;
      const ed = window.wendra.ed;
      ed.setHtml(`<p>intro</p><hr class="pb"><p>${img}${img}</p>`);
      await Promise.all(Array.from(ed.root.querySelectorAll('img'), (i) => i.decode()));
      ed.layout();
    });
    expect((await page.evaluate(checkPagination)).problems).toEqual([]);
  });
});

// Pagination moves blocks by space that lives outside the content: what the user saves,
// undoes to or copies is the same with and without the pushes in force.
test('the saved file, an undo snapshot and the copied HTML hold nothing of pagination', async ({ page }) => {
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await loadGenerated(page, 5, 160);
  const read = async () => {
    await page.evaluate(() => {
      const ed = window.wendra.ed;
      ed.focus();
      const r = document.createRange();
      r.selectNodeContents(ed.root);
      document.getSelection()?.removeAllRanges();
      document.getSelection()?.addRange(r);
    });
    await page.keyboard.press('Control+c');
    return page.evaluate(async () => {
      const ed = window.wendra.ed;
      const item = (await navigator.clipboard.read())[0];
      const copied = await (await item.getType('text/html')).text();
      return {
        pushes: ed.pushes.list().length,
        saved: new TextDecoder().decode(window.wendra.encode('wendra')),
        snapshot: ed.snapshot().html,
        copied,
      };
    });
  };
  const paginated = await read();
  expect(paginated.pushes).toBeGreaterThan(20);
  await page.evaluate(() => window.wendra.ed.pushes.show(false));
  const natural = await read();
  await page.evaluate(() => window.wendra.ed.pushes.show(true));
  expect(natural.pushes).toBe(paginated.pushes);
  expect(paginated.saved).toBe(natural.saved);
  expect(paginated.snapshot).toBe(natural.snapshot);
  expect(paginated.copied).toBe(natural.copied);
  expect(paginated.copied.length).toBeGreaterThan(10_000);
  // Undo of an edit brings back the document as it was, and the pass the same pushes.
  const undone = await page.evaluate(() => {
    const ed = window.wendra.ed;
    const before = ed.getHtml();
    ed.edit(() => ed.root.firstElementChild?.append(' more'));
    ed.undo();
    ed.layout();
    return ed.getHtml() === before;
  });
  expect(undone).toBe(true);
  expect((await page.evaluate(checkPagination)).problems).toEqual([]);
});
