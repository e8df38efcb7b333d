// Shortcuts, paste from the system clipboard, the context menu and the looks in the
// desktop program, used as a person would: real keys and clicks of the X server, and
// a clipboard filled by another program (a small GTK script) with markup the sanitizer must reduce.
import { test, expect } from '@playwright/test';
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { reports, shareMarkedProgram } from './harness.mjs';

let desktop;
let session;
shareMarkedProgram((d, s) => {
  desktop = d;
  session = s;
});

const read = () => session.readMarked();
const load = async (html) => {
  await session.loadMarked(html);
  await session.execute('window.wendra.ed.focus(); return true');
};
const dir = join(reports, 'keys');
const here = dirname(fileURLToPath(import.meta.url));

test.describe('shortcuts with real keys', () => {
  for (const [keys, before, after] of [
    [['ctrl+b'], '<p>a[bc]d</p>', '<p>a[<b>bc]</b>d</p>'],
    [['ctrl+alt+2'], '<p>a|b</p>', '<h2>a|b</h2>'],
    [['ctrl+shift+8'], '<p>[a</p><p>b]</p>', '<ul><li>[a</li><li>b]</li></ul>'],
    [['ctrl+e'], '<p>a|b</p>', '<p style="text-align: center;">a|b</p>'],
  ]) {
    test(`${keys.join(' ')}: ${before} becomes ${after}`, async () => {
      await load(before);
      await session.keys(...keys);
      await expect.poll(read).toBe(after);
    });
  }

  test('Ctrl+A and Ctrl+Space clear the formatting of the whole document', async () => {
    await load('<h2><b>a|</b></h2><ul><li><i>b</i></li></ul>');
    await session.keys('ctrl+a', 'ctrl+space');
    await expect.poll(() => session.execute('return window.wendra.ed.getHtml()')).toBe('<p>a</p><ul><li>b</li></ul>');
  });

  test('typing, Ctrl+Z and Ctrl+Y', async () => {
    await load('<p>a|</p>');
    await session.type('xy');
    await expect.poll(read).toBe('<p>axy|</p>');
    await session.keys('ctrl+z');
    await expect.poll(read).toBe('<p>a|</p>');
    await session.keys('ctrl+y');
    await expect.poll(read).toBe('<p>axy|</p>');
  });

  test('Ctrl+F1 hides the ribbon and Escape brings it back', async () => {
    await load('<p>a|</p>');
    await session.keys('ctrl+F1');
    await expect.poll(() => session.execute('return window.wendra.inFocusMode()')).toBe(true);
    await session.keys('Escape');
    await expect.poll(() => session.execute('return window.wendra.inFocusMode()')).toBe(false);
  });
});

test.describe('paste from the system clipboard', () => {
  const HOSTILE = '<h1 onclick="steal()">Big <script>steal()</script><img src=x onerror="steal()"><span style="position:fixed">words</span></h1>';
  let owner;

  test.beforeAll(async () => {
    // Another program that copied a heading from a hostile page: it owns the clipboard
    // with the markup and its text.
    owner = spawn('/usr/bin/python3', [join(here, 'clipboard-owner.py'), HOSTILE, 'Big words'], { env: desktop.env, stdio: ['ignore', 'pipe', 'inherit'] });
    await new Promise((owned) => owner.stdout.once('data', owned));
  });
  test.afterAll(() => owner?.kill());

  for (const [how, plain, steps] of [
    ['Ctrl+V', false, () => session.keys('ctrl+v')],
    ['Ctrl+Shift+V', true, () => session.keys('ctrl+shift+v')],
    ['the ribbon\'s Paste', false, async () => {
      await session.click('#ribbon [title="Paste (Ctrl+V)"]');
      await session.click('.menu .menu-item:nth-child(1)');
    }],
    ['the ribbon\'s Paste as plain text', true, async () => {
      await session.click('#ribbon [title="Paste (Ctrl+V)"]');
      await session.click('.menu .menu-item:nth-child(2)');
    }],
  ]) {
    test(`${how}: ${plain ? 'the text alone' : 'the heading, with nothing of the page that could run'}`, async () => {
      await session.execute('window.stolen = 0; window.steal = () => window.stolen++; return true');
      await load('<p>a|b</p>');
      await steps();
      if (plain) {
        await expect.poll(() => session.execute('return window.wendra.ed.getHtml()')).toBe('<p>aBig wordsb</p>');
      } else {
        await expect.poll(() => session.execute('return [...window.wendra.ed.root.children].map((e) => e.tagName + " " + e.textContent)'))
          .toEqual(['P a', 'H1 Big\u00a0words', 'P b']);
        expect(await session.execute('return window.wendra.ed.getHtml()')).not.toMatch(/script|onclick|onerror|<img|position/);
      }
      expect(await session.execute('return window.stolen')).toBe(0);
    });
  }
});

test('the context menu by a right click and by Shift+F10 and the Menu key, operated with the keyboard; screenshots', async () => {
  await load('<p>some |text to style</p>');
  await session.click('#doc p', 3);
  await expect.poll(() => session.execute('return document.querySelectorAll(".menu .menu-item").length')).toBeGreaterThan(5);
  await session.screenshot(join(dir, 'context-menu.png'));
  await session.keys('Escape');
  await expect.poll(() => session.execute('return document.querySelectorAll(".menu").length')).toBe(0);
  for (const [key, style] of [['shift+F10', 'H1'], ['Menu', 'H2']]) {
    await session.keys(key);
    await expect.poll(() => session.execute('return document.activeElement.closest(".menu") !== null')).toBe(true);
    // Nothing of the toolkit's own opened over the page.
    expect(await session.ownWindows()).toHaveLength(1);
    await session.keys('End', 'Up', 'Return');
    await expect.poll(() => session.execute('return document.activeElement.textContent')).toBe('Normal');
    await session.keys(...Array(style === 'H1' ? 3 : 4).fill('Down'), 'Return');
    await expect.poll(() => session.execute('return window.wendra.ed.root.firstElementChild.tagName')).toBe(style);
  }
});

test('a light and a dark look, switched from the ribbon; screenshots', async () => {
  await load('<h1>Looks</h1><p>Body text on the white page.|</p>');
  await session.click('#tab-view');
  for (const theme of ['dark', 'light']) {
    await session.click('#ribbon [title="Switch between light and dark interface"]');
    await expect.poll(() => session.execute('return document.documentElement.dataset.theme')).toBe(theme);
    await session.screenshot(join(dir, `${theme}.png`));
  }
});
