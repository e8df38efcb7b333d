// Find and replace, the navigation pane and the status bar in the desktop program,
// used as a person would: real key presses and clicks of the X server.
import { test, expect } from '@playwright/test';
import { join } from 'node:path';
import { reports, shareMarkedProgram } from './harness.mjs';

let session;
shareMarkedProgram((d, s) => {
  session = s;
});

const text = (selector) => session.execute('return document.querySelector(arguments[0])?.textContent ?? null', selector);
const keys = (...names) => session.keys(...names);
const type = (s) => session.type(s);
const click = (selector) => session.click(selector);

const DOC = '<p class="title">Quarterly report</p><h1>Introduction</h1><p>The report covers the <b>rep</b>ort period.|</p>'
  + '<h2>Findings</h2><p>Another report, and the last report.</p>';

test('Ctrl+F, a word typed, Enter steps through the matches; Ctrl+H replaces them all; screenshots', async () => {
  await session.loadMarked(DOC);
  await session.execute('if (document.getElementById("sidebar").hidden) window.wendra.toggleOutline(); return true');
  await keys('ctrl+f');
  await expect.poll(() => session.execute('return document.activeElement.id')).toBe('find-q');
  await type('report');
  // The caret stood after the second paragraph's matches: the next one on is current.
  await expect.poll(() => text('.find-count')).toBe('4 of 5');
  await keys('Return');
  await expect.poll(() => text('.find-count')).toBe('5 of 5');
  await keys('Return');
  await expect.poll(() => text('.find-count')).toBe('1 of 5');
  await keys('shift+Return');
  await expect.poll(() => text('.find-count')).toBe('5 of 5');
  expect(await session.execute('return [CSS.highlights.get("find")?.size, CSS.highlights.get("find-cur")?.size]')).toEqual([5, 1]);
  await expect.poll(() => session.execute('return [...document.querySelectorAll("#outline-list .ol-item")].map((b) => b.textContent)'))
    .toEqual(['Quarterly report', 'Introduction', 'Findings']);
  await expect.poll(() => text('#statusbar [title="Word count"]')).toBe('16 words');
  const dir = join(reports, 'find');
  await session.screenshot(join(dir, 'find-bar.png'));

  await keys('ctrl+h');
  await click('#find-r');
  await type('memo');
  await click('#findbar [title="Replace all matches"]');
  await expect.poll(() => text('#toast')).toBe('Replaced 5 matches.');
  await expect.poll(() => session.execute('return window.wendra.ed.getHtml()')).toBe(
    '<p class="title">Quarterly memo</p><h1>Introduction</h1><p>The memo covers the <b>memo</b> period.</p>'
    + '<h2>Findings</h2><p>Another memo, and the last memo.</p>');
  await expect.poll(() => text('.find-count')).toBe('No results');
  await session.screenshot(join(dir, 'replace-all.png'));
  await keys('Escape');
  await expect.poll(() => session.execute('return document.getElementById("findbar").hidden')).toBe(true);
  await session.execute('window.wendra.ed.undo(); return true');
  expect(await session.execute('return window.wendra.ed.getHtml()')).toContain('Quarterly report');
});
