// Character and paragraph formatting through the window's shortcuts, with real key
// events: each command is one undo step and leaves plain content-model markup.
import { expect, test, type Page } from '@playwright/test';
import { keyCaseGroups, shareEditorPage, typeKeys, type KeyCase } from './editor-page';

let page: Page;
shareEditorPage((p) => { page = p; });

const groups: Record<string, KeyCase[]> = {
  'bold, italic, underline, sub- and superscript': [
    ['{Control+b}', '<p>a[bc]d</p>', '<p>a[<b>bc]</b>d</p>'],
    ['{Control+b}', '<p>a<b>[bc]</b>d</p>', '<p>a[bc]d</p>'],
    ['{Control+b}{Control+z}', '<p>a[bc]d</p>', '<p>a[bc]d</p>'],
    ['{Control+b}x{Control+b}y', '<p>a|</p>', '<p>a<b>x</b>y|</p>'],
    ['{Control+i}', '<p>[ab]</p>', '<p>[<i>ab]</i></p>'],
    ['{Control+u}', '<p>[ab]</p>', '<p>[<u>ab]</u></p>'],
    ['{Control+b}{Control+i}', '<p>a[b</p><p>c]d</p>', '<p>a[<b><i>b</i></b></p><p><b><i>c]</i></b>d</p>'],
    ['{Control+a}{Control+b}', '<h2>a</h2><ul><li>b|</li></ul>', '<h2>[<b>a</b></h2><ul><li><b>b]</b></li></ul>'],
    ['{Control+a}{Control+b}{Control+b}', '<h2>a</h2><ul><li>b|</li></ul>', '<h2>[a</h2><ul><li>b]</li></ul>'],
    ['{Control+Equal}', '<p>H[2]O</p>', '<p>H[<sub>2]</sub>O</p>'],
    ['{Control+Shift+Equal}', '<p>x[2]</p>', '<p>x[<sup>2]</sup></p>'],
    ['{Control+Equal}', '<p>x<sup>[2]</sup></p>', '<p>x[<sub>2]</sub></p>'],
    ['{Control+Shift+Equal}', '<p>x<sub>[2]</sub></p>', '<p>x[<sup>2]</sup></p>'],
  ],
  'growing, shrinking and clearing': [
    ['{Control+BracketRight}', '<p>[ab]</p>', '<p>[<span style="font-size: 12pt;">ab]</span></p>'],
    ['{Control+BracketLeft}', '<p>[ab]</p>', '<p>[<span style="font-size: 10.5pt;">ab]</span></p>'],
    ['{Control+BracketRight}{Control+BracketRight}', '<p>[ab]</p>', '<p>[<span style="font-size: 14pt;">ab]</span></p>'],
    ['{Control+BracketRight}x', '<p>a|</p>', '<p>a<span style="font-size: 12pt;">\u200bx|</span></p>'],
    ['{Control+Space}', '<h2 style="text-align: center"><b>[ab</b> <a href="https://x.test/">c]</a></h2>', '<p>[ab c]</p>'],
    ['{Control+Space}', '<ul><li style="text-align: right"><i>[a]</i></li></ul>', '<ul><li>[a]</li></ul>'],
  ],
  'alignment': [
    ['{Control+e}', '<p>a|b</p>', '<p style="text-align: center;">a|b</p>'],
    ['{Control+r}', '<p>[a</p><p>b]</p>', '<p style="text-align: right;">[a</p><p style="text-align: right;">b]</p>'],
    ['{Control+j}', '<ul><li>a|</li></ul>', '<ul><li style="text-align: justify;">a|</li></ul>'],
    ['{Control+l}', '<p style="text-align: center">a|b</p>', '<p>a|b</p>'],
    ['{Control+l}', '<p style="text-align: center; margin-left: 48px">a|b</p>', '<p style="margin-left: 48px;">a|b</p>'],
  ],
  'paragraph styles': [
    ['{Control+Alt+Digit1}', '<p>a|b</p>', '<h1>a|b</h1>'],
    ['{Control+Alt+Digit2}', '<p>[a</p><p>b</p><p>c]</p>', '<h2>[a</h2><h2>b</h2><h2>c]</h2>'],
    ['{Control+Alt+Digit3}', '<p class="title">a|b</p>', '<h3>a|b</h3>'],
    ['{Control+Alt+Digit0}', '<h2 style="text-align: center">a|b</h2>', '<p style="text-align: center">a|b</p>'],
    ['{Control+Alt+Digit2}', '<ul><li>a</li><li>b|</li><li>c</li></ul>', '<ul><li>a</li></ul><h2>b|</h2><ul><li>c</li></ul>'],
    ['{Control+Alt+Digit0}', '<ul><li>a|</li></ul>', '<ul><li>a|</li></ul>'],
  ],
  'lists': [
    ['{Control+Shift+Digit8}', '<p>[a</p><p>b]</p>', '<ul><li>[a</li><li>b]</li></ul>'],
    ['{Control+Shift+Digit8}{Control+Shift+Digit8}', '<p>[a</p><p>b]</p>', '<p>[a</p><p>b]</p>'],
    ['{Control+Shift+Digit7}', '<ul><li>a|</li><li>b</li></ul>', '<ol><li>a|</li><li>b</li></ol>'],
    ['{Control+Shift+Digit7}', '<h2>a|b</h2>', '<ol><li>a|b</li></ol>'],
    ['{Control+Shift+Digit7}', '<ol><li>a</li></ol><p>[b</p><p>c]</p><ol><li>d</li></ol>', '<ol><li>a</li><li>[b</li><li>c]</li><li>d</li></ol>'],
    ['{Control+Shift+Digit8}', '<pre>a\nb|</pre>', '<ul><li>a<br>b|</li></ul>'],
    ['{Control+Shift+Digit8}', '<ul><li>a<ul><li>b|</li></ul></li></ul>', '<ul><li>a</li></ul><p>b|</p>'],
    ['{Control+Shift+Digit8}', '<ul><li>[a</li><li>b]</li><li>c</li></ul>', '<p>[a</p><p>b]</p><ul><li>c</li></ul>'],
    ['{Control+Shift+Digit8}', '<ol start="3" style="list-style-type: lower-roman"><li>a|</li></ol>', '<ul><li>a|</li></ul>'],
    ['{Control+Shift+Digit8}', '<p>x</p><table><tbody><tr><td>a<br>b|</td></tr></tbody></table><p>y</p>', '<p>x</p><table><tbody><tr><td><ul><li>a</li><li>b|</li></ul></td></tr></tbody></table><p>y</p>'],
    ['{Control+Shift+Digit8}{Control+z}', '<p>a|b</p>', '<p>a|b</p>'],
    ['{Tab}', '<ol><li>a</li><li>b</li><li>c|</li></ol>', '<ol><li>a</li><li>b<ol><li>c|</li></ol></li></ol>'],
    // A first item has no item before it to nest in.
    ['{Tab}{Tab}', '<ol><li>a</li><li>b</li><li>c|</li></ol>', '<ol><li>a</li><li>b<ol><li>c|</li></ol></li></ol>'],
    ['{Tab}', '<ol><li>a</li><li>[b</li><li>c]</li></ol>', '<ol><li>a<ol><li>[b</li><li>c]</li></ol></li></ol>'],
    ['{Tab}', '<ul><li>a<ul><li>x</li></ul></li><li>b|</li></ul>', '<ul><li>a<ul><li>x</li><li>b|</li></ul></li></ul>'],
    ['{Tab}', '<ul><li>a|</li></ul>', '<ul><li>a|</li></ul>'],
    ['{Shift+Tab}', '<ul><li>a<ul><li>b|</li><li>c</li></ul></li></ul>', '<ul><li>a</li><li>b|<ul><li>c</li></ul></li></ul>'],
    ['{Shift+Tab}', '<ol start="4"><li>a</li><li>b|<ol><li>x</li><li>y</li></ol></li><li>c</li></ol>', '<ol start="4"><li>a</li></ol><p>b|</p><ol><li>x</li><li>y</li></ol><ol start="5"><li>c</li></ol>'],
  ],
};

keyCaseGroups(groups, () => page);

test('a document typed from the keyboard: headings, lists, a table and formatting', async () => {
  await page.evaluate(() => {
    window.wendra.ed.setHtml('');
    window.wendra.ed.focus();
  });
  const keys = [
    '# Quarterly report{Enter}',
    'Sales grew {Control+b}strongly{Control+b} in the {Control+i}third{Control+i} quarter -- and {Control+u}costs{Control+u} fell.{Enter}',
    '## Highlights{Enter}',
    '- New customers in three regions{Enter}Two products launched{Enter}{Tab}One of them early{Enter}{Shift+Tab}Fewer returns{Enter}{Enter}',
    '1. Hire{Enter}Build{Enter}Ship{Enter}{Enter}',
    '> Numbers are preliminary.{Enter}',
    '## Figures{Enter}',
  ].join('');
  await typeKeys(page, keys);
  await page.evaluate(() => window.wendra.ed.insertTable(3, 3));
  await typeKeys(page, 'Region{Tab}Q2{Tab}Q3{Tab}North{Tab}12{Tab}15{Tab}South{Tab}9{Tab}11');
  await page.evaluate(() => {
    const ed = window.wendra.ed;
    ed.tableOp('headerRow');
    ed.caretIn(ed.root.lastElementChild as Element, true);
  });
  await typeKeys(page, 'Totals follow on the next page.');
  expect(await page.evaluate(() => window.wendra.ed.getHtml())).toBe([
    '<h1>Quarterly report</h1>',
    '<p>Sales grew <b>strongly</b> in the <i>third</i> quarter — and <u>costs</u> fell.</p>',
    '<h2>Highlights</h2>',
    '<ul><li>New customers in three regions</li><li>Two products launched<ul><li>One of them early</li></ul></li><li>Fewer returns</li></ul>',
    '<ol><li>Hire</li><li>Build</li><li>Ship</li></ol>',
    '<blockquote>Numbers are preliminary.</blockquote>',
    '<h2>Figures</h2>',
    '<table><thead><tr><th>Region</th><th>Q2</th><th>Q3</th></tr></thead><tbody><tr><td>North</td><td>12</td><td>15</td></tr><tr><td>South</td><td>9</td><td>11</td></tr></tbody></table>',
    '<p>Totals follow on the next page.</p>',
  ].join(''));
  // For a person to look at: kept with the test's results.
  const shot = test.info().outputPath('typed-document.png');
  await page.locator('#canvas').screenshot({ path: shot });
  await test.info().attach('typed document', { path: shot, contentType: 'image/png' });
});
