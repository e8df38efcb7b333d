// The ribbon as a user meets it: every tab's groups and controls, what a click does to
// the document and its history, the state the controls show at the caret, and use by
// keyboard alone.
import { expect, test, type Page } from '@playwright/test';
import { loadDoc, readDoc, shareEditorPage, TABLE } from './editor-page';

let page: Page;
shareEditorPage((p) => { page = p; });

test.beforeEach(async () => {
  await page.keyboard.press('Escape');
  await page.evaluate(() => {
    document.querySelectorAll('.dlg-backdrop').forEach((d) => d.remove());
    document.getElementById('app')?.classList.remove('no-ribbon');
  });
  await showTab('Home');
});

const showTab = (label: string) => page.locator('#tabs [role="tab"]', { hasText: label }).click();
const control = (title: string) => page.locator(`#ribbon [title="${title}"]`);
const menuRow = (label: string) => page.locator('.menu .menu-item', { hasText: label });
const undoDepth = () => page.evaluate(() => {
  let n = 0;
  const ed = window.wendra.ed;
  while (ed.canUndo()) {
    ed.undo();
    n++;
  }
  return n;
});

/** A group: its label, then each control's tooltip and the label shown beside it. */
type GroupCase = [group: string, controls: [tooltip: string, label?: string][]];

const TABS: Record<string, GroupCase[]> = {
  Home: [
    ['Clipboard', [['Paste (Ctrl+V)', 'Paste'], ['Cut (Ctrl+X)'], ['Copy (Ctrl+C)'],
      ['Format Painter: copy the formatting here, then select text to apply it']]],
    ['Font', [['Font'], ['Font Size'], ['Increase Font Size (Ctrl+])'], ['Decrease Font Size (Ctrl+[)'], ['Change Case'],
      ['Clear All Formatting (Ctrl+Space)'], ['Bold (Ctrl+B)'], ['Italic (Ctrl+I)'], ['Underline (Ctrl+U)'], ['Strikethrough'],
      ['Subscript (Ctrl+=)'], ['Superscript (Ctrl+Shift+=)'], ['Text Highlight Color'], ['Font Color']]],
    ['Paragraph', [['Bullets'], ['Numbering'], ['Decrease Indent (Shift+Tab in lists)'], ['Increase Indent (Tab in lists)'],
      ['Align Left (Ctrl+L)'], ['Center (Ctrl+E)'], ['Align Right (Ctrl+R)'], ['Justify (Ctrl+J)'], ['Line and Paragraph Spacing']]],
    ['Styles', [['Normal (Ctrl+Alt+0)', 'Normal'], ['Title', 'Title'], ['Subtitle', 'Subtitle'], ['Heading 1 (Ctrl+Alt+1)', 'Heading 1'],
      ['Heading 2 (Ctrl+Alt+2)', 'Heading 2'], ['Heading 3 (Ctrl+Alt+3)', 'Heading 3'], ['Heading 4', 'Heading 4'],
      ['Quote', 'Quote'], ['Code', 'Code']]],
    ['Editing', [['Find (Ctrl+F)', 'Find'], ['Replace (Ctrl+H)', 'Replace'], ['Select All (Ctrl+A)', 'Select all']]],
  ],
  Insert: [
    ['Pages', [['Page Break (Ctrl+Enter)', 'Page Break'], ['Table of Contents: lists the headings with their page numbers', 'Contents']]],
    ['Tables', [['Insert Table', 'Table']]],
    ['Illustrations', [['Insert a picture from this device', 'Picture']]],
    ['Links', [['Insert Link (Ctrl+K)', 'Link']]],
    ['Text', [['Horizontal Line', 'Horizontal line'], ['Insert the current date', 'Date & time'], ['Insert a checkbox', 'Checkbox']]],
    ['Symbols', [['Insert Symbol', 'Symbol']]],
    ['Header & Footer', [['Edit header', 'Header'], ['Edit footer', 'Footer'], ['Page numbers', 'Page Number']]],
  ],
  Layout: [
    ['Page Setup', [['Margins', 'Margins'], ['Orientation', 'Orientation'], ['Page Size', 'Size'], ['Page Setup dialog', 'Page Setup']]],
    ['Paragraph', [['Decrease Indent', 'Indent less'], ['Increase Indent', 'Indent more'], ['Spacing', 'Spacing'], ['Insert a page break', 'Break']]],
    ['Table', [['Insert Row Above'], ['Insert Row Below'], ['Insert Column Left'], ['Insert Column Right'], ['Delete Row'],
      ['Delete Column'], ['Delete Table'], ['Cell Shading']]],
  ],
  View: [
    ['Show', [['Navigation pane with the document headings', 'Navigation pane'], ['Underline misspelled words', 'Spell check'],
      ['Word Count (Ctrl+Shift+C)', 'Word count']]],
    ['Zoom', [['Zoom options', 'Zoom'], ['Zoom to 100%', '100%'], ['Fit the page width to the window', 'Page Width']]],
    ['Appearance', [['Themes, colors and animated backgrounds', 'Themes'], ['Switch between light and dark interface', 'Dark Mode'],
      ['Hide the ribbon (Ctrl+F1)', 'Focus']]],
  ],
};

test('the tab strip holds the File button and the four tabs, Home shown first', async () => {
  await expect(page.locator('#tabs > button')).toHaveText(['File', 'Home', 'Insert', 'Layout', 'View']);
  await expect(page.locator('#tabs .tab.file')).not.toHaveAttribute('role', 'tab');
  await expect(page.locator('#tabs .tab.active')).toHaveText('Home');
  await expect(page.locator('#tabs .tab.active')).toHaveAttribute('aria-selected', 'true');
});

test.describe('each tab shows its groups and controls', () => {
  for (const [tab, groups] of Object.entries(TABS)) {
    test(tab, async ({}, info) => {
      await showTab(tab);
      await page.screenshot({ path: info.outputPath(`ribbon-${tab}.png`), clip: { x: 0, y: 0, width: 1280, height: 200 } });
      const shown = await page.evaluate(() => Array.from(document.querySelectorAll('#ribbon .grp')).map((g) => [
        g.querySelector('.grp-lbl')?.textContent,
        Array.from(g.querySelectorAll<HTMLElement>('[title]:not(.sp-arrow)')).map((c) => {
          const label = c.querySelector('.rb-label')?.firstChild?.textContent ?? (c.classList.contains('sty') ? c.textContent : null);
          return label ? [c.title, label] : [c.title];
        }),
      ]));
      expect(shown).toEqual(groups);
      // Every control has a name a screen reader announces.
      const unnamed = await page.evaluate(() => Array.from(document.querySelectorAll('#ribbon button, #ribbon input'))
        .filter((c) => !c.getAttribute('aria-label') && c.getAttribute('tabindex') !== '-1').length);
      expect(unnamed).toBe(0);
    });
  }
});

/** A click on the ribbon: the tab, then the controls and menu rows to click in turn. */
type ClickCase = [tab: string, clicks: string[], before: string, after: string];

const click = async (what: string) => {
  if (what.startsWith('menu:')) await menuRow(what.slice(5)).first().click();
  else if (what.startsWith('.')) await page.locator(`#ribbon ${what}`).click();
  else await control(what).click();
};

const CONTENT_CLICKS: Record<string, ClickCase[]> = {
  'character formatting': [
    ['Home', ['Bold (Ctrl+B)'], '<p>a[bc]d</p>', '<p>a[<b>bc]</b>d</p>'],
    ['Home', ['Italic (Ctrl+I)'], '<p>a[bc]d</p>', '<p>a[<i>bc]</i>d</p>'],
    ['Home', ['Underline (Ctrl+U)'], '<p>[ab]</p>', '<p>[<u>ab]</u></p>'],
    ['Home', ['Strikethrough'], '<p>[ab]</p>', '<p>[<s>ab]</s></p>'],
    ['Home', ['Increase Font Size (Ctrl+])'], '<p>[ab]</p>', '<p>[<span style="font-size: 12pt;">ab]</span></p>'],
    ['Home', ['Change Case', 'menu:UPPERCASE'], '<p>[ab] c</p>', '<p>[AB] c</p>'],
    ['Home', ['Text Highlight Color'], '<p>[ab]</p>', '<p>[<span style="background-color: rgb(255, 255, 0);">ab]</span></p>'],
  ],
  'paragraphs': [
    ['Home', ['.sty-h1'], '<p>a|b</p>', '<h1>a|b</h1>'],
    ['Home', ['.sty-blockquote'], '<p>a|b</p>', '<blockquote>a|b</blockquote>'],
    ['Home', ['Center (Ctrl+E)'], '<p>a|b</p>', '<p style="text-align: center;">a|b</p>'],
    ['Home', ['Align Right (Ctrl+R)'], '<p>a|b</p>', '<p style="text-align: right;">a|b</p>'],
    ['Home', ['Justify (Ctrl+J)'], '<p>a|b</p>', '<p style="text-align: justify;">a|b</p>'],
    ['Home', ['Align Left (Ctrl+L)'], '<p style="text-align: center">a|b</p>', '<p>a|b</p>'],
    ['Home', ['Bullets'], '<p>[a</p><p>b]</p>', '<ul><li>[a</li><li>b]</li></ul>'],
    ['Home', ['Numbering'], '<p>a|</p>', '<ol><li>a|</li></ol>'],
    ['Home', ['Bullets options', 'menu:Square'], '<p>a|</p>', '<ul style="list-style-type: square;"><li>a|</li></ul>'],
    ['Home', ['Increase Indent (Tab in lists)'], '<p>a|</p>', '<p style="margin-left: 48px;">a|</p>'],
    ['Layout', ['Insert a page break'], '<p>ab|cd</p>', '<p>ab</p><hr class="pb"><p>|cd</p>'],
  ],
  'insertions': [
    ['Insert', ['Insert a checkbox'], '<p>a|</p>', '<p>a\u2610 |</p>'],
  ],
};

test.describe('a click changes the document as one undo step', () => {
  for (const [group, cases] of Object.entries(CONTENT_CLICKS)) {
    test.describe(group, () => {
      for (const [tab, clicks, before, after] of cases) {
        test(`${clicks.join(' > ')} in ${before}`, async () => {
          await showTab(tab);
          await loadDoc(page, before);
          for (const c of clicks) await click(c);
          expect(await readDoc(page)).toBe(after);
          await expect(page.locator('#doc')).toBeFocused();
          expect(await undoDepth()).toBe(1);
          expect(await readDoc(page)).toBe(before);
        });
      }
    });
  }
});

test('a symbol from the picker goes in at the caret', async () => {
  await showTab('Insert');
  await loadDoc(page, '<p>a|</p>');
  await control('Insert Symbol').click();
  await page.locator('.menu.popup [title="U+00A9"]').click();
  expect(await readDoc(page)).toBe('<p>a\u00a9|</p>');
});

const pageOf = () => page.evaluate(() => {
  const p = window.wendra.ed.page;
  return { size: p.size, landscape: p.landscape, margins: [p.mt, p.mr, p.mb, p.ml] };
});

test.describe('page setup from the Layout tab', () => {
  const CASES: [clicks: string[], expected: Record<string, unknown>][] = [
    [['Margins', 'menu:Narrow'], { margins: [48, 48, 48, 48] }],
    [['Margins', 'menu:Wide'], { margins: [96, 192, 96, 192] }],
    [['Page Size', 'menu:Letter'], { size: 'Letter', landscape: false }],
    [['Orientation', 'menu:Landscape'], { landscape: true, size: 'A4' }],
  ];
  for (const [clicks, expected] of CASES) {
    test(clicks.join(' > '), async () => {
      await showTab('Layout');
      await loadDoc(page, '<p>a|</p>');
      await page.evaluate(() => window.wendra.ed.setPage({ ...window.wendra.ed.page, size: 'A4', landscape: false, mt: 96, mr: 96, mb: 96, ml: 96 }));
      await page.evaluate(() => { window.wendra.doc.dirty = false; });
      for (const c of clicks) await click(c);
      expect(await pageOf()).toMatchObject(expected);
      expect(await page.evaluate(() => window.wendra.doc.dirty)).toBe(true);
      // The page change is one step of the history, and undo takes it back.
      expect(await undoDepth()).toBe(1);
      expect(await pageOf()).toEqual({ size: 'A4', landscape: false, margins: [96, 96, 96, 96] });
    });
  }

  test('the menus check what the page has', async ({}, info) => {
    await showTab('Layout');
    await page.evaluate(() => window.wendra.ed.setPage({ ...window.wendra.ed.page, size: 'Letter', landscape: true, mt: 48, mr: 48, mb: 48, ml: 48 }));
    await control('Orientation').click();
    await expect(page.locator('.menu [aria-checked="true"]')).toHaveText('Landscape');
    await control('Page Size').click();
    await expect(page.locator('.menu [aria-checked="true"]')).toContainText('Letter');
    await control('Margins').click();
    await expect(page.locator('.menu [aria-checked="true"]')).toContainText('Narrow');
    await page.screenshot({ path: info.outputPath('menu-margins.png'), clip: { x: 0, y: 0, width: 640, height: 400 } });
    await page.keyboard.press('Escape');
  });

  test('a change in the page setup dialog reflows the pages at once', async ({}, info) => {
    await showTab('Layout');
    await loadDoc(page, '<p>a|</p>');
    await page.evaluate(() => window.wendra.ed.setPage({ ...window.wendra.ed.page, size: 'A4', landscape: false, mt: 96, mr: 96, mb: 96, ml: 96 }));
    const width = () => page.locator('#doc > p').evaluate((p) => p.getBoundingClientRect().width);
    const before = await width();
    await control('Page Setup dialog').click();
    const left = page.locator('.dlg').getByLabel('Left:');
    await left.fill('5');
    await page.screenshot({ path: info.outputPath('page-setup.png') });
    await page.locator('.dlg .btn.primary').click();
    await expect(page.locator('.dlg')).toHaveCount(0);
    expect(await pageOf()).toMatchObject({ margins: [96, 96, 96, 5 * 96 / 2.54] });
    expect(await width()).toBeCloseTo(before - (5 * 96 / 2.54 - 96), 0);
  });
});

test.describe('the controls show the state at the caret', () => {
  const pressed = (title: string) => control(title).getAttribute('aria-pressed');
  const marked = () => page.locator('#ribbon .sty.on').textContent();

  test('bold, headings, lists and tables', async () => {
    await loadDoc(page, '<p><b>b|old</b> plain</p><h2>head</h2><ul><li>item</li></ul>' + TABLE('<tr><td>cell</td></tr>'));
    await expect.poll(() => pressed('Bold (Ctrl+B)')).toBe('true');
    await expect.poll(marked).toBe('Normal');
    // Into the last text of the element, as a click there would put it.
    const caretIn = (selector: string, offset: number) => page.evaluate(([s, o]) => {
      const walker = document.createTreeWalker(document.querySelector(`#doc ${s}`)!, NodeFilter.SHOW_TEXT);
      let text: Node | null = null;
      for (let n = walker.nextNode(); n; n = walker.nextNode()) text = n;
      getSelection()!.collapse(text, o as number);
    }, [selector, offset] as const);
    await caretIn('p', 2);
    await expect.poll(() => pressed('Bold (Ctrl+B)')).toBe('false');
    await caretIn('h2', 1);
    await expect.poll(marked).toBe('Heading 2');
    await caretIn('li', 1);
    await expect.poll(() => pressed('Bullets')).toBe('true');
    expect(await pressed('Numbering')).toBe('false');
    await caretIn('td', 1);
    await expect.poll(marked).toBe('Normal');
    await showTab('Layout');
    await expect(control('Insert Row Below')).toBeEnabled();
  });

  test('outside a table the row and column buttons are disabled and shading does nothing', async () => {
    await showTab('Layout');
    await loadDoc(page, '<p>a[b]c</p>');
    for (const title of ['Insert Row Above', 'Insert Row Below', 'Insert Column Left', 'Insert Column Right', 'Delete Row', 'Delete Column', 'Delete Table']) {
      await expect(control(title)).toBeDisabled();
    }
    await control('Cell Shading').click();
    expect(await readDoc(page)).toBe('<p>a[b]c</p>');
    expect(await page.evaluate(() => window.wendra.ed.canUndo())).toBe(false);
  });

  test('the font and size boxes follow the caret', async () => {
    await loadDoc(page, '<p><span style="font-family: Georgia; font-size: 14pt">a|b</span></p>');
    await expect(control('Font')).toHaveValue('Georgia');
    await expect(control('Font Size')).toHaveValue('14');
  });
});

test.describe('the font and size boxes', () => {
  const SIZES: [typed: string, after: string, message: string | null][] = [
    ['abc', '<p>[ab]</p>', 'Enter a font size between 1 and 1638.'],
    ['0', '<p>[ab]</p>', 'Enter a font size between 1 and 1638.'],
    ['', '<p>[ab]</p>', 'Enter a font size between 1 and 1638.'],
    ['2000', '<p>[ab]</p>', 'Enter a font size between 1 and 1638.'],
    ['0.5', '<p>[<span style="font-size: 1pt;">ab]</span></p>', null],
    ['13', '<p>[<span style="font-size: 13pt;">ab]</span></p>', null],
  ];
  for (const [typed, after, message] of SIZES) {
    test(`size ${JSON.stringify(typed)}`, async () => {
      await loadDoc(page, '<p>[ab]</p>');
      await page.evaluate(() => document.getElementById('toast')?.classList.remove('show'));
      await control('Font Size').fill(typed);
      await control('Font Size').press('Enter');
      if (message) {
        await expect(page.locator('#toast.show')).toHaveText(message);
        await page.evaluate(() => window.wendra.ed.focus());
      }
      expect(await readDoc(page)).toBe(after);
    });
  }

  test('a font name not in the list is applied as typed; a list row as chosen', async () => {
    await loadDoc(page, '<p>[ab]</p>');
    await control('Font').fill('My Own Face');
    await control('Font').press('Enter');
    expect(await readDoc(page)).toBe('<p>[<span style="font-family: &quot;My Own Face&quot;;">ab]</span></p>');
    await expect(page.locator('#doc')).toBeFocused();
    await page.locator('#ribbon .combo-arrow').first().click();
    await expect(page.locator('.combo-menu .menu-item')).toHaveCount(30);
    await page.locator('.combo-menu .menu-item', { hasText: 'Verdana' }).click();
    expect(await readDoc(page)).toBe('<p>[<span style="font-family: Verdana;">ab]</span></p>');
  });
});

test.describe('the colour buttons remember the last colour picked', () => {
  const swatch = (title: string) => control(title).locator('.a').first().evaluate((e) => getComputedStyle(e).fill);

  test('picking a colour applies it and makes it the button colour; "No Color" removes and forgets nothing', async () => {
    await loadDoc(page, '<p>[ab]</p>');
    expect(await swatch('Text Highlight Color')).toBe('rgb(255, 255, 0)');
    await page.locator('#ribbon [title="Text Highlight Color options"]').click();
    await page.locator('.menu.popup [title="Standard color"]').nth(4).click();
    expect(await readDoc(page)).toBe('<p>[<span style="background-color: rgb(146, 208, 80);">ab]</span></p>');
    expect(await swatch('Text Highlight Color')).toBe('rgb(146, 208, 80)');
    await page.locator('#ribbon [title="Text Highlight Color options"]').click();
    await page.locator('.menu.popup .menu-item', { hasText: 'No Color' }).click();
    expect(await readDoc(page)).toBe('<p>[ab]</p>');
    expect(await swatch('Text Highlight Color')).toBe('rgb(146, 208, 80)');
    expect(await page.evaluate(() => window.wendra.colorState)).toEqual({ font: '#c00000', hl: '#92d050', shade: '#dbe5f1' });
  });
});

test.describe('tables from the ribbon', () => {
  test('the picker inserts the size pointed at', async () => {
    await showTab('Insert');
    await loadDoc(page, '<p>a|</p>');
    await control('Insert Table').click();
    const cells = page.locator('.menu.popup .tp-grid > *');
    await cells.nth(10 + 2).hover();
    await expect(page.locator('.menu.popup')).toContainText('3 \u00d7 2 Table');
    await cells.nth(10 + 2).click();
    expect(await page.evaluate(() => Array.from(document.querySelectorAll('#doc table tr')).map((r) => r.children.length))).toEqual([3, 3]);
    expect(await undoDepth()).toBe(1);
  });

  test('the Insert Table dialog keeps rows and columns within their limits', async () => {
    await showTab('Insert');
    await loadDoc(page, '<p>a|</p>');
    await control('Insert Table').click();
    await menuRow('Insert Table\u2026').click();
    const dialog = page.locator('.dlg');
    await dialog.getByLabel('Number of columns:').fill('');
    await dialog.getByLabel('Number of rows:').fill('500');
    await dialog.locator('.btn.primary').click();
    expect(await page.evaluate(() => [document.querySelectorAll('#doc tr').length, document.querySelector('#doc tr')!.children.length])).toEqual([200, 1]);
  });

  test('the Layout tab works on the table at the caret', async () => {
    await showTab('Layout');
    await loadDoc(page, TABLE('<tr><td>a|</td><td>b</td></tr>'));
    await control('Insert Row Below').click();
    await control('Insert Column Right').click();
    await control('Cell Shading').click();
    expect(await page.evaluate(() => Array.from(document.querySelectorAll('#doc tr')).map((r) => r.children.length))).toEqual([3, 3]);
    expect(await page.locator('#doc td[style="background-color: rgb(219, 229, 241);"]').count()).toBe(1);
    expect(await undoDepth()).toBe(3);
  });
});

test.describe('the ribbon by keyboard alone', () => {
  test('F6 to the active tab, arrows to a tab and a control, Enter runs it, the document keeps typing', async () => {
    await loadDoc(page, '<p>a[bc]d</p>');
    await page.keyboard.press('F6');
    await expect(page.locator('#tabs .tab.active')).toBeFocused();
    await page.keyboard.press('ArrowRight');
    await expect(page.locator('#tabs .tab.active')).toHaveText('Insert');
    await expect(page.locator('#tabs .tab.active')).toBeFocused();
    await page.keyboard.press('ArrowLeft');
    await expect(page.locator('#tabs .tab.active')).toHaveText('Home');
    await page.keyboard.press('ArrowDown');
    await expect(control('Paste (Ctrl+V)')).toBeFocused();
    // Paste, Cut, Copy, Format Painter, Font, Font Size, Grow, Shrink, Change Case, Clear, Bold.
    for (let i = 0; i < 10; i++) await page.keyboard.press('Tab');
    await expect(control('Bold (Ctrl+B)')).toBeFocused();
    await page.keyboard.press('Enter');
    await expect(page.locator('#doc')).toBeFocused();
    expect(await readDoc(page)).toBe('<p>a[<b>bc]</b>d</p>');
    await page.keyboard.type('X');
    expect(await readDoc(page)).toBe('<p>a<b>X|</b>d</p>');
  });

  test('Escape leaves the ribbon with the selection as it was; a lone Alt enters it', async () => {
    await loadDoc(page, '<p>a[bc]d</p>');
    await page.keyboard.press('Alt');
    await expect(page.locator('#tabs .tab.active')).toBeFocused();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowRight');
    await expect(control('Cut (Ctrl+X)')).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(page.locator('#doc')).toBeFocused();
    expect(await readDoc(page)).toBe('<p>a[bc]d</p>');
  });

  test('a menu opened by keyboard takes the focus, and its command returns it to the document', async () => {
    await loadDoc(page, '<p>a|</p>');
    await page.keyboard.press('F6');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await expect(page.locator('.menu .menu-item').first()).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(page.locator('.menu')).toHaveCount(0);
    await expect(page.locator('#doc')).toBeFocused();
    await page.keyboard.press('F6');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await expect(page.locator('#doc')).toBeFocused();
    expect(await pageOf()).toMatchObject({ margins: [48, 48, 48, 48] });
  });
});

test.describe('focus mode', () => {
  test('Focus hides the ribbon; a tab click shows it again with that tab; Escape leaves too', async () => {
    await showTab('View');
    await control('Hide the ribbon (Ctrl+F1)').click();
    await expect(page.locator('#ribbon')).toBeHidden();
    await showTab('Insert');
    await expect(page.locator('#ribbon')).toBeVisible();
    await expect(control('Insert Table')).toBeVisible();
    await page.locator('#doc').focus();
    await page.keyboard.press('Control+F1');
    await expect(page.locator('#ribbon')).toBeHidden();
    await page.keyboard.press('Escape');
    await expect(page.locator('#ribbon')).toBeVisible();
  });
});

test('Themes opens and closes the appearance panel, pressed while it shows, and leaves the document alone', async () => {
  await showTab('View');
  await loadDoc(page, '<p>a|b</p>');
  const themes = control('Themes, colors and animated backgrounds');
  await themes.click();
  await expect(page.locator('#studio')).toBeVisible();
  await expect(themes).toHaveAttribute('aria-pressed', 'true');
  await themes.click();
  await expect(page.locator('#studio')).toBeHidden();
  await expect(themes).toHaveAttribute('aria-pressed', 'false');
  expect(await readDoc(page)).toBe('<p>a|b</p>');
  expect(await page.evaluate(() => window.wendra.ed.canUndo())).toBe(false);
});

test('spell check switches the document flag, keeps it, and leaves the history alone', async () => {
  await showTab('View');
  await loadDoc(page, '<p>a|b</p>');
  const pressed = () => control('Underline misspelled words').getAttribute('aria-pressed');
  const before = await pressed();
  await control('Underline misspelled words').click();
  await expect.poll(pressed).not.toBe(before);
  expect(await page.evaluate(() => [window.wendra.ed.root.spellcheck, localStorage.getItem('wendra.spell')]))
    .toEqual(before === 'true' ? [false, '0'] : [true, '1']);
  expect(await readDoc(page)).toBe('<p>a|b</p>');
  expect(await page.evaluate(() => window.wendra.ed.canUndo())).toBe(false);
  await control('Underline misspelled words').click();
  await expect.poll(pressed).toBe(before);
});
