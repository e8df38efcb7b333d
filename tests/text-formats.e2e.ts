// Plain text, Markdown and web pages as files: what Export writes is read back by
// pandoc, and the exported web page neither runs a script nor fetches anything.
import { expect, test } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { freshPageForFiles, openFile } from './editor-page';
import { missingInOrder } from './read-back';

freshPageForFiles();

const HOSTILE = '<p>Text that reads &lt;script&gt;alert(1)&lt;/script&gt; and &amp;amp; stays text.</p>'
  + '<p><a href="https://example.com/?a=1&amp;b=2">a safe link</a></p>';

const DOCUMENT = '<h1>Annual report</h1><p>Intro with <b>bold</b>, <i>italic</i> and <code>code `ticks`</code>.</p>'
  + '<h2>Lists</h2><ul><li>one<ul><li>two<ul><li>three</li></ul></li></ul></li></ul><ol start="4"><li>four</li><li>five</li></ol>'
  + '<blockquote>A quotation</blockquote><pre>line one\nline two</pre>'
  + '<table><tbody><tr><th>Name</th><th>Pipe | inside</th></tr><tr><td>a</td><td>b</td></tr></tbody></table>'
  + HOSTILE;

/** The paragraph texts of the document in the editor, in order. */
const paragraphTexts = () => Array.from(window.wendra.ed.root.querySelectorAll('h1, h2, p, li, blockquote, pre, th, td'), (e) => {
  const copy = e.cloneNode(true) as Element;
  copy.querySelectorAll('ul, ol').forEach((l) => l.remove());
  return (copy.textContent ?? '').replace(/\s+/g, ' ').trim();
}).filter(Boolean);

test('exported Markdown reads back in pandoc with the same paragraph texts', async ({ page }) => {
  await page.evaluate((html) => window.wendra.ed.setHtml(html), DOCUMENT);
  const expected = await page.evaluate(paragraphTexts);
  const markdown = await page.evaluate(() => new TextDecoder().decode(window.wendra.encode('md')));
  const plain = execFileSync('pandoc', ['-f', 'commonmark', '-t', 'plain', '--wrap=none'], { input: markdown, encoding: 'utf8' });
  expect(missingInOrder(plain, expected)).toEqual([]);
  // The text "<script>" is escaped: another reader sees text, not markup.
  const html = execFileSync('pandoc', ['-f', 'commonmark', '-t', 'html'], { input: markdown, encoding: 'utf8' });
  expect(html).not.toMatch(/<script/i);
  expect(html).toContain('&lt;script&gt;alert(1)&lt;/script&gt;');
});

test('an exported Markdown file opens again with the same text', async ({ page }) => {
  await page.evaluate((html) => window.wendra.ed.setHtml(html), HOSTILE);
  const markdown = await page.evaluate(() => new TextDecoder().decode(window.wendra.encode('md')));
  await openFile(page, 'again.md', markdown);
  await expect(page.locator('#doc-title')).toHaveText('again - Wendra');
  expect(await page.evaluate(() => window.wendra.ed.root.textContent)).toBe(
    'Text that reads <script>alert(1)</script> and &amp; stays text.a safe link');
  expect(await page.locator('#doc script').count()).toBe(0);
});

test('the exported web page runs no script and requests nothing', async ({ browser, page }) => {
  const picture = await page.evaluate(() => {
    const c = document.createElement('canvas');
    c.width = c.height = 8;
    return c.toDataURL('image/png');
  });
  await page.evaluate(([html, src]) => window.wendra.ed.setHtml(`${html}<p><img src="${src}" alt="dot"></p>`), [DOCUMENT, picture]);
  const exported = await page.evaluate(() => new TextDecoder().decode(window.wendra.encode('html')));
  const folder = mkdtempSync(join(tmpdir(), 'wendra-web-'));
  const file = join(folder, 'page.html');
  writeFileSync(file, exported);
  const viewer = await browser.newPage();
  const requests: string[] = [];
  viewer.on('request', (r) => requests.push(r.url()));
  const dialogs: string[] = [];
  viewer.on('dialog', (d) => { dialogs.push(d.message()); void d.dismiss(); });
  await viewer.goto(`file://${file}`);
  await viewer.waitForLoadState('load');
  const seen = await viewer.evaluate(() => ({
    scripts: document.scripts.length,
    handlers: Array.from(document.querySelectorAll('*')).filter((e) => Array.from(e.attributes).some((a) => /^on/i.test(a.name))).length,
    text: document.body.textContent ?? '',
    pictures: Array.from(document.images, (i) => i.complete && i.naturalWidth),
  }));
  await viewer.close();
  rmSync(folder, { recursive: true, force: true });
  expect(requests).toEqual([`file://${file}`]);
  expect(dialogs).toEqual([]);
  expect(seen).toMatchObject({ scripts: 0, handlers: 0, pictures: [8] });
  expect(seen.text).toContain('Text that reads <script>alert(1)</script>');
});
