import { afterEach, describe, expect, it } from 'vitest';
import { userEvent } from 'vitest/browser';
import type { Editor } from '../editor/editor';
import { cmToPx, defaultPageSetup, pxToCm, type PageSetup } from '../model/page';
import { load, makeEditor } from '../test-support/editor';
import { buttonOf, clearShell, countingShell, fieldOf, openDialog } from '../test-support/shell';
import { pageSetupDialog, updatePage } from './page-setup';

let ed: Editor;
afterEach(() => {
  clearShell();
  ed?.scroller.remove();
});

function open(page: Partial<PageSetup> = {}) {
  ed = makeEditor();
  load(ed, '<p>a|</p>');
  ed.setPage({ ...defaultPageSetup(), ...page });
  return countingShell(ed);
}

describe('updatePage', () => {
  it('fits the margins, records one undo step without touching the content, and marks the document dirty', () => {
    const app = open();
    updatePage(app, { ml: 500, mr: 500 });
    // 793.7 px of width less one inch of writing space, shared in proportion.
    expect([ed.page.ml, ed.page.mr]).toEqual([expect.closeTo(348.85, 9), expect.closeTo(348.85, 9)]);
    expect([app.dirty, ed.canUndo(), ed.getHtml()]).toEqual([1, true, '<p>a</p>']);
  });

  it('does not change the record the editor held', () => {
    const app = open();
    const before = ed.page;
    updatePage(app, { landscape: true });
    expect([before.landscape, ed.page.landscape]).toEqual([false, true]);
  });
});

describe('centimetres', () => {
  it.each([96, 72, 48, 192, 793.7, 1122.5, 37.5])('%s px shown in cm and read back lands within half a hundredth of a cm', (px) => {
    expect(Math.abs(cmToPx(pxToCm(px)) - px)).toBeLessThanOrEqual(cmToPx(0.005));
  });

  it.each([2.54, 1.91, 0.5, 29.7, 0])('%s cm entered and shown again is %s cm', (cm) => {
    expect(pxToCm(cmToPx(cm))).toBe(cm);
  });
});

describe('page setup dialog', () => {
  /** Opens the dialog, lets `fill` act on it as a user would, and presses OK. */
  async function submit(app: ReturnType<typeof open>, fill: (dialog: HTMLElement) => Promise<void>, pane: 'page' | 'hf' = 'page') {
    pageSetupDialog(app, pane);
    const dialog = await openDialog();
    await fill(dialog);
    await userEvent.click(buttonOf(dialog, 'OK'));
    return dialog;
  }
  const type = (label: string, text: string) => (d: HTMLElement) => userEvent.fill(fieldOf(d, label), text);

  it('shows the margins in centimetres and the custom size fields only for a custom size', async () => {
    pageSetupDialog(open({ mt: 72 }), 'page');
    const dialog = await openDialog();
    expect(['Top:', 'Bottom:'].map((l) => fieldOf(dialog, l).value)).toEqual(['1.91', '2.54']);
    const custom = fieldOf(dialog, 'Width (cm):').closest('.form') as HTMLElement;
    expect(custom.checkVisibility()).toBe(false);
    await userEvent.selectOptions(fieldOf(dialog, 'Size:'), 'Custom size');
    expect(custom.checkVisibility()).toBe(true);
    expect(fieldOf(dialog, 'Width (cm):').value).toBe('21');
    await userEvent.selectOptions(fieldOf(dialog, 'Size:'), 'Letter (8.5 × 11 in)');
    expect(custom.checkVisibility()).toBe(false);
  });

  it.each<[string, (d: HTMLElement) => Promise<void>, Partial<PageSetup>]>([
    ['an emptied length keeps its old value', (d) => userEvent.clear(fieldOf(d, 'Top:')), { mt: 96 }],
    ['a negative length becomes 0', type('Left:', '-2'), { ml: 0 }],
    ['a length is read in centimetres', type('Bottom:', '3'), { mb: cmToPx(3) }],
    ['a named size takes its dimensions, the orientation follows its choice', async (d) => {
      await userEvent.selectOptions(fieldOf(d, 'Size:'), 'Letter (8.5 × 11 in)');
      await userEvent.selectOptions(fieldOf(d, 'Orientation:'), 'Landscape');
    }, { size: 'Letter', width: 816, height: 1056, landscape: true }],
    ['a custom size 30 × 20 cm is a landscape page whose width is the 20 cm side', async (d) => {
      await userEvent.selectOptions(fieldOf(d, 'Size:'), 'Custom size');
      await type('Width (cm):', '30')(d);
      await type('Height (cm):', '20')(d);
    }, { size: 'Custom', width: cmToPx(20), height: cmToPx(30), landscape: true }],
    ['a custom size ignores the orientation choice', async (d) => {
      await userEvent.selectOptions(fieldOf(d, 'Size:'), 'Custom size');
      await userEvent.selectOptions(fieldOf(d, 'Orientation:'), 'Landscape');
      await type('Width (cm):', '15')(d);
    }, { size: 'Custom', width: cmToPx(15), height: 1122.5, landscape: false }],
    // 40 cm is first brought to 960 px, then shares the page's height less an inch with the bottom margin.
    ['a margin too large for the page is fitted', type('Top:', '40'), { mt: expect.closeTo(933.18, 2), mb: expect.closeTo(93.32, 2) }],
  ])('%s', async (_, fill, expected) => {
    const app = open();
    await submit(app, fill);
    expect(ed.page).toEqual({ ...defaultPageSetup(), ...expected });
  });

  it('the header and footer pane opens first when asked, and sets texts and page numbers', async () => {
    const app = open();
    const dialog = await submit(app, async (d) => {
      expect(d.querySelector('.dlg-tabs .on')?.textContent).toBe('Header & Footer');
      expect(document.activeElement).toBe(fieldOf(d, 'Header'));
      await type('Header', 'Report')(d);
      await type('Footer', 'Page {page} of {pages}')(d);
      await userEvent.selectOptions(fieldOf(d, 'Page numbers'), 'Top, right');
    }, 'hf');
    expect([ed.page.header, ed.page.footer, ed.page.pageNumbers]).toEqual(['Report', 'Page {page} of {pages}', 'top-right']);
    expect(dialog.isConnected).toBe(false);
  });

  it('a tab shows its pane', async () => {
    pageSetupDialog(open(), 'page');
    const dialog = await openDialog();
    await userEvent.click(buttonOf(dialog, 'Header & Footer'));
    expect(fieldOf(dialog, 'Header').checkVisibility()).toBe(true);
    expect(fieldOf(dialog, 'Top:').checkVisibility()).toBe(false);
    expect(dialog.querySelector('.dlg-tabs .on')?.textContent).toBe('Header & Footer');
  });

  it('a change is one undo step and one dirty mark; undo brings the old page back', async () => {
    const app = open();
    expect(ed.canUndo()).toBe(false);
    await submit(app, type('Right:', '1'));
    expect([app.dirty, ed.canUndo(), ed.page.mr]).toEqual([1, true, cmToPx(1)]);
    ed.undo();
    expect([ed.canUndo(), ed.getHtml(), ed.page.mr]).toEqual([false, '<p>a</p>', 96]);
  });

  it.each<[string, Partial<PageSetup>]>([
    ['a default page', {}],
    ['margins that do not show exactly in centimetres', { mr: 72, ml: 72, mt: 100.3 }],
    ['a landscape custom page', { size: 'Custom', width: 500.123, height: 700.456, landscape: true }],
  ])('OK without a change leaves %s exactly as it was, with no undo step and no dirty mark', async (_, page) => {
    const app = open(page);
    const before = ed.page;
    await submit(app, async () => {});
    expect([ed.page, app.dirty, ed.canUndo()]).toEqual([before, 0, false]);
  });

  it('Cancel changes nothing', async () => {
    const app = open();
    pageSetupDialog(app, 'page');
    const dialog = await openDialog();
    await type('Top:', '5')(dialog);
    await userEvent.click(buttonOf(dialog, 'Cancel'));
    expect([ed.page.mt, app.dirty]).toEqual([96, 0]);
  });
});
