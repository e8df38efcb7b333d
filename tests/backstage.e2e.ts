// The File view, page by page: what each lists, what each entry does, and the state of
// the document afterwards. Screenshots of each page in a light and a dark look.
import { expect, test, type Page } from '@playwright/test';
import { freshPageForFiles } from './editor-page';

freshPageForFiles();

const view = (page: Page) => page.locator('#backstage');
const nav = (page: Page) => view(page).locator('.bs-nav button');
const heading = (page: Page) => view(page).locator('.bs-h');
const dialog = (page: Page) => page.locator('.dlg');
const title = (page: Page) => page.evaluate(() => document.title);
const openView = async (page: Page, entry?: string) => {
  await page.locator('#tabs .tab.file').click();
  if (entry) await nav(page).filter({ hasText: new RegExp(`^${entry}$`) }).click();
};
const typeSomething = async (page: Page) => {
  await page.locator('#doc').focus();
  await page.keyboard.type('changed');
};

test('the File button opens the Info page: the navigation, the new tiles and an empty recent list', async ({ page }) => {
  await openView(page);
  await expect(nav(page)).toHaveText(['Back', 'Info', 'New', 'Open', 'Save', 'Save As', 'Export', 'Print', 'Options']);
  await expect(view(page).locator('.bs-item.on')).toHaveText('Info');
  await expect(heading(page)).toHaveText(['New', 'Recent']);
  await expect(view(page).locator('.bs-caption')).toHaveText(['Blank document', 'Letter', 'Report', 'Meeting notes']);
  await expect(view(page).locator('.bs-muted')).toHaveText('Documents you open or save appear here.');
  await expect(view(page).locator('.bs-back')).toHaveAttribute('title', 'Back to document');
});

test('the navigation column works from the keyboard: arrows move, Enter shows the page', async ({ page }) => {
  await openView(page);
  await expect(view(page).locator('.bs-item.on')).toBeFocused();
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await expect(nav(page).filter({ hasText: /^Open$/ })).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(heading(page).first()).toHaveText('Open');
  await page.keyboard.press('End');
  await expect(nav(page).filter({ hasText: /^Options$/ })).toBeFocused();
  await page.keyboard.press('ArrowDown');
  await expect(nav(page).filter({ hasText: /^Back$/ })).toBeFocused();
});

test.describe('closing', () => {
  for (const [how, act] of [
    ['Back', (page: Page) => view(page).locator('.bs-back').click()],
    ['Escape', (page: Page) => page.keyboard.press('Escape')],
  ] as const) {
    test(`${how} closes the view and gives the document the keyboard`, async ({ page }) => {
      await openView(page);
      await act(page);
      await expect(view(page)).toBeHidden();
      await expect(page.locator('#doc')).toBeFocused();
    });
  }

  test('Escape closes the File view before the find bar', async ({ page }) => {
    await page.keyboard.press('Control+f');
    await openView(page);
    await page.keyboard.press('Escape');
    await expect(view(page)).toBeHidden();
    expect(await page.evaluate(() => window.wendra.findOpen())).toBe(true);
  });
});

test.describe('templates', () => {
  test('a template opens as a new untitled document, changed at once, named with the next counter; New goes on counting', async ({ page }) => {
    await openView(page, 'New');
    await expect(view(page)).toBeHidden();
    expect(await title(page)).toBe('Document2 - Wendra');
    await openView(page);
    await view(page).locator('.bs-tile', { hasText: 'Report' }).click();
    await expect(view(page)).toBeHidden();
    expect(await title(page)).toBe('Report 3 \u2022 - Wendra');
    expect(await page.evaluate(() => [...window.wendra.ed.root.children].map((e) => `${e.tagName}${e.className ? `.${e.className}` : ''} ${e.textContent}`)))
      .toEqual(['P.title Report Title', 'P.subtitle Subtitle or date', 'H1 Summary', 'P Short overview of the report.', 'H1 Details',
        'H2 First topic', 'P Text.', 'H2 Second topic', 'P Text.', 'H1 Conclusion', 'P Text.']);
    await openView(page);
    await view(page).locator('.bs-tile', { hasText: 'Blank document' }).click();
    await dialog(page).getByRole('button', { name: "Don't Save" }).click();
    await expect.poll(() => title(page)).toBe('Document4 - Wendra');
  });

  test('with a changed document the template asks first; Cancel leaves the view open and the document as it was', async ({ page }) => {
    await typeSomething(page);
    await openView(page);
    await view(page).locator('.bs-tile', { hasText: 'Letter' }).click();
    await expect(dialog(page)).toContainText('Do you want to save the changes to “Document1”?');
    await dialog(page).getByRole('button', { name: 'Cancel' }).click();
    await expect(view(page)).toBeVisible();
    expect(await page.evaluate(() => window.wendra.ed.root.textContent)).toBe('changed');
  });

  test('the Letter and Meeting notes templates hold their content, with today\'s date', async ({ page }) => {
    const [long, short] = await page.evaluate(() => [new Date().toLocaleDateString(undefined, { dateStyle: 'long' }), new Date().toLocaleDateString(undefined, { dateStyle: 'short' })]);
    await openView(page);
    await view(page).locator('.bs-tile', { hasText: 'Letter' }).click();
    expect(await page.evaluate(() => [...window.wendra.ed.root.children].map((e) => e.textContent))).toEqual(
      ['Your Name', 'Street Address · City · name@example.com', '', long, '', 'Dear Recipient,', 'Write your letter here.', '', 'Sincerely,', 'Your Name']);
    await openView(page);
    await view(page).locator('.bs-tile', { hasText: 'Meeting notes' }).click();
    await dialog(page).getByRole('button', { name: "Don't Save" }).click();
    await expect.poll(() => page.evaluate(() => window.wendra.ed.getHtml())).toBe(`<h1>Meeting notes</h1><p><b>Date:</b> ${short}</p><p><b>Attendees:</b> </p>`
      + '<h2>Agenda</h2><ul><li>Topic</li></ul><h2>Notes</h2><ul><li><br></li></ul><h2>Action items</h2><p>\u2610 Task \u2014 owner</p>');
  });
});

test.describe('open and the recent list', () => {
  test('the Open page: Browse opens the chooser; a recent entry that no longer opens is reported and leaves the list', async ({ page }) => {
    await page.evaluate(() => localStorage.setItem('wendra.recent', JSON.stringify([
      { path: '/gone/Plan.docx', name: 'Plan.docx', time: 2 }, { path: '/gone/Notes.md', name: 'Notes.md', time: 1 }])));
    await openView(page, 'Open');
    await expect(view(page).locator('.bs-item.on')).toHaveText('Open');
    await expect(heading(page)).toHaveText(['Open', 'Recent']);
    await expect(view(page).locator('.bs-doc b')).toHaveText(['Plan.docx', 'Notes.md']);
    await expect(view(page).locator('.bs-doc').first()).toHaveAttribute('title', '/gone/Plan.docx');
    const chooser = page.waitForEvent('filechooser');
    await view(page).getByRole('button', { name: 'Browse…' }).click();
    await chooser;
    // Nothing chosen yet: the view stays.
    await expect(view(page)).toBeVisible();
    await view(page).locator('.bs-doc', { hasText: 'Plan.docx' }).click();
    await expect(view(page)).toBeHidden();
    await expect(dialog(page)).toContainText('Could not open “Plan.docx”.');
    await dialog(page).getByRole('button', { name: 'OK' }).click();
    await openView(page, 'Open');
    await expect(view(page).locator('.bs-doc b')).toHaveText(['Notes.md']);
  });
});

test.describe('save, export and print', () => {
  test('Save As and each export write a file and close the view; PDF prints', async ({ page }) => {
    for (const [entry, name] of [['Save As', 'Document1.wendra'], ['Word Document (.docx)', 'Document1.docx'], ['Web Page (.html)', 'Document1.html'],
      ['Markdown (.md)', 'Document1.md'], ['Plain Text (.txt)', 'Document1.txt']] as const) {
      await openView(page, entry === 'Save As' ? undefined : 'Export');
      const download = page.waitForEvent('download');
      if (entry === 'Save As') await nav(page).filter({ hasText: /^Save As$/ }).click();
      else await view(page).locator('.bs-export', { hasText: entry }).click();
      expect((await download).suggestedFilename()).toBe(name);
      await expect(view(page)).toBeHidden();
    }
    await page.evaluate(() => { window.print = () => { (window as unknown as { printed: boolean }).printed = true; }; });
    await openView(page, 'Export');
    await expect(view(page).locator('.bs-export b')).toHaveText(['PDF', 'Word Document (.docx)', 'Web Page (.html)', 'Markdown (.md)', 'Plain Text (.txt)']);
    await view(page).locator('.bs-export', { hasText: 'PDF' }).click();
    await expect(view(page)).toBeHidden();
    expect(await page.evaluate(() => (window as unknown as { printed: boolean }).printed)).toBe(true);
  });
});

test.describe('options', () => {
  test('the theme card switches the look and stays open with the other mode offered; the shortcuts and About cards open their dialogs', async ({ page }) => {
    await openView(page, 'Options');
    const cards = view(page).locator('.bs-card b');
    await expect(cards).toHaveText(['Appearance', 'Switch to the dark theme', 'Keyboard shortcuts', 'About Wendra']);
    await page.screenshot({ path: 'build/reports/backstage/options-light.png' });
    await view(page).locator('.bs-card', { hasText: 'Switch to the dark theme' }).click();
    await expect(cards.nth(1)).toHaveText('Switch to the light theme');
    await expect(view(page)).toBeVisible();
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
    await page.screenshot({ path: 'build/reports/backstage/options-dark.png' });
    await view(page).locator('.bs-card', { hasText: 'Keyboard shortcuts' }).click();
    await expect(dialog(page).locator('.dlg-title')).toHaveText('Keyboard Shortcuts');
    await page.keyboard.press('Escape');
    await view(page).locator('.bs-card', { hasText: 'About Wendra' }).click();
    await expect(dialog(page)).toContainText('Wendra');
  });

  test('the Appearance card closes the view and shows the appearance panel, also when it is open already', async ({ page }) => {
    for (let i = 0; i < 2; i++) {
      await openView(page, 'Options');
      await view(page).locator('.bs-card', { hasText: 'Appearance' }).click();
      await expect(view(page)).toBeHidden();
      await expect(page.locator('#studio')).toBeVisible();
    }
  });

  test('screenshots of every page in a light and a dark look', async ({ page }) => {
    await page.evaluate(() => localStorage.setItem('wendra.recent', JSON.stringify([{ path: '/home/ann/Documents/Quarterly report.docx', name: 'Quarterly report.docx', time: 1 }])));
    for (const dark of [false, true]) {
      await page.evaluate((d) => window.wendra.setDark(d), dark);
      await openView(page);
      for (const entry of ['Info', 'Open', 'Export', 'Options']) {
        await nav(page).filter({ hasText: new RegExp(`^${entry}$`) }).click();
        await page.screenshot({ path: `build/reports/backstage/${entry.toLowerCase()}-${dark ? 'dark' : 'light'}.png` });
      }
      await page.keyboard.press('Escape');
    }
  });
});
