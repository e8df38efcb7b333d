// The ribbon in the desktop program, used as a person would: real key presses and
// mouse clicks of the X server on the window, in the program's own web view.
import { test, expect } from '@playwright/test';
import { join } from 'node:path';
import { reports, shareMarkedProgram } from './harness.mjs';

let desktop;
let session;
shareMarkedProgram((d, s) => {
  desktop = d;
  session = s;
});

const read = () => session.readMarked();
const load = (html) => session.loadMarked(html);
const keys = (...names) => session.keys(...names);
const focused = () => session.execute('const a = document.activeElement; return a.id === "doc" ? "doc" : a.title || a.textContent');

const click = (selector) => session.click(selector);

test('keyboard only: F6, arrows, Enter on Bold, Escape, and typing goes on', async () => {
  await load('<p>a[bc]d</p>');
  await keys('F6');
  await expect.poll(focused).toBe('Home');
  await keys('Right');
  await expect.poll(focused).toBe('Insert');
  await keys('Left', 'Down');
  await expect.poll(focused).toBe('Paste (Ctrl+V)');
  // Cut, Copy, Format Painter, Font, Font Size, Grow, Shrink, Change Case, Clear, Bold.
  for (let i = 0; i < 10; i++) await keys('Tab');
  await expect.poll(focused).toBe('Bold (Ctrl+B)');
  await keys('Return');
  await expect.poll(read).toBe('<p>a[<b>bc]</b>d</p>');
  await expect.poll(focused).toBe('doc');
  await keys('F6', 'Down', 'Escape');
  await expect.poll(focused).toBe('doc');
  expect(await read()).toBe('<p>a[<b>bc]</b>d</p>');
  await desktop.x('xdotool', 'type', '--delay', '80', 'xy');
  await expect.poll(read).toBe('<p>a<b>xy|</b>d</p>');
});

test('mouse: Bold, a style from the gallery and a size from the size list', async () => {
  await load('<p>a[bc]d</p>');
  await click('#ribbon [title="Bold (Ctrl+B)"]');
  await expect.poll(read).toBe('<p>a[<b>bc]</b>d</p>');
  await click('#ribbon .sty-h2');
  await expect.poll(read).toBe('<h2>a[<b>bc]</b>d</h2>');
  await click('#ribbon .combo:has([title="Font Size"]) .combo-arrow');
  await expect.poll(() => session.execute('return document.querySelectorAll(".combo-menu .menu-item").length')).toBe(17);
  const row = await session.execute('return [...document.querySelectorAll(".combo-menu .menu-item")].findIndex((r) => r.textContent === "24")');
  await click(`.combo-menu .menu-item:nth-child(${row + 1})`);
  // This engine may put the size on the bold element itself.
  await expect.poll(read).toMatch(/^<h2>a\[<b( style="font-size: 24pt;")?>(<span style="font-size: 24pt;">)?bc\](<\/span>)?<\/b>d<\/h2>$/);
  expect(await read()).toContain('font-size: 24pt');
  expect(await session.execute('return document.activeElement.id')).toBe('doc');
  // Three clicks, three steps back to where it started.
  await session.execute('const ed = window.wendra.ed; ed.undo(); ed.undo(); ed.undo(); return true');
  expect(await read()).toBe('<p>a[bc]d</p>');
});

test('a 3 × 3 table from the picker: typing, Tab adds a row, shading, and undo back to the empty document', async () => {
  await load('<p>|<br></p>');
  const empty = await read();
  await click('#tabs #tab-insert');
  await click('#ribbon [title="Insert Table"]');
  const cell = '.menu.popup .tp-grid > :nth-child(23)';
  await click(cell);
  await expect.poll(() => session.execute('return [...document.querySelectorAll("#doc tr")].map((r) => r.children.length).join()')).toBe('3,3,3');
  for (let i = 0; i < 9; i++) {
    await desktop.x('xdotool', 'type', '--delay', '60', String(i + 1));
    await keys('Tab');
  }
  await desktop.x('xdotool', 'type', '--delay', '60', 'new');
  await expect.poll(() => session.execute('return [...document.querySelectorAll("#doc td")].map((c) => c.textContent).join()'))
    .toBe('1,2,3,4,5,6,7,8,9,new,,');
  await click('#tabs #tab-layout');
  await click('#ribbon [title="Cell Shading"]');
  await expect.poll(() => session.execute('return document.querySelectorAll("#doc td")[9].style.backgroundColor')).toBe('rgb(219, 229, 241)');
  await session.execute('const ed = window.wendra.ed; while (ed.canUndo()) ed.undo(); return true');
  expect(await read()).toBe(empty);
});

test('screenshots of each tab, an open menu and the page setup dialog', async () => {
  const dir = join(reports, 'screens', 'desktop');
  await load('<h1>Quarterly report</h1><p>Sales rose in <b>every</b> region.</p><ul><li>North</li><li>South</li></ul>');
  for (const tab of ['home', 'insert', 'layout', 'view']) {
    await click(`#tabs #tab-${tab}`);
    await session.screenshot(join(dir, `ribbon-${tab}.png`));
  }
  await click('#tabs #tab-layout');
  await click('#ribbon [title="Margins"]');
  await session.screenshot(join(dir, 'menu-margins.png'));
  await keys('Escape');
  await click('#ribbon [title="Page Setup dialog"]');
  await expect.poll(() => session.execute('return document.querySelectorAll(".dlg").length')).toBe(1);
  await session.screenshot(join(dir, 'page-setup.png'));
  await keys('Escape');
  await expect.poll(() => session.execute('return document.querySelectorAll(".dlg").length')).toBe(0);
});
