import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { PageSetup } from '../model/page';
import { sanitizeHtml } from '../model/sanitize';
import { pageWith, rootOf } from './docx.testkit';
import { htmlPageOf } from './web-page';

const IMG = 'data:image/png;base64,iVBORw0KGgo=';
const CONTENT = `<h1>T</h1><p class="subtitle">s</p><p>a <b>b</b> <a href="https://x.org/">l</a></p><ul><li>i<ol start="3"><li>j</li></ol></li></ul>`
  + `<table><tbody><tr><td colspan="2">c</td></tr></tbody></table><p><img src="${IMG}" width="20" alt="p"></p><hr class="pb"><pre>x\ty</pre>`;

const lineOf = (page: string, n: number): string => page.split('\n')[n - 1];

declare global {
  interface Window { __hit?: (name: string) => void }
}

describe('htmlPageOf', () => {
  it('is twelve lines: the head, the style sheet and the content', () => {
    const page = htmlPageOf(rootOf('<p>a</p>'), pageWith(), 'Doc');
    const lines = page.split('\n');
    expect(lines).toHaveLength(12);
    expect(lines[0]).toBe('<!doctype html>');
    expect(lines[2]).toBe('<style>');
    expect(lines[11]).toBe('</style></head><body><main><p>a</p></main></body></html>');
    expect(page.endsWith('\n')).toBe(false);
  });

  it.each<[string, Partial<PageSetup>, string]>([
    ['A4 portrait with default margins', {}, 'max-width:794px;margin:24px auto;padding:96px 96px 96px 96px;'],
    ['landscape Letter with side margins of 72px', { size: 'Letter', width: 816, height: 1056, landscape: true, mr: 72, ml: 72 },
      'max-width:1056px;margin:24px auto;padding:96px 72px 96px 72px;'],
    ['margins rounded, halves up', { mt: 10.5, mr: 10.4, mb: 0.5, ml: 99.6 }, 'padding:11px 10px 1px 100px;'],
  ])('sizes the sheet: %s', (_name, page, text) => {
    expect(lineOf(htmlPageOf(rootOf(''), pageWith(page), 'x'), 5)).toContain(text);
  });

  it.each<[string, string, string]>([
    ['a plain name', 'Report', '<title>Report</title>'],
    ['markup characters in the name', 'Q&A <notes> "x"', '<title>Q&amp;A &lt;notes&gt; &quot;x&quot;</title>'],
    ['a name closing the title', '</title><script>x</script>', '<title>&lt;/title&gt;&lt;script&gt;x&lt;/script&gt;</title>'],
  ])('titles the page by the document name: %s', (_name, name, title) => {
    const head = lineOf(htmlPageOf(rootOf(''), pageWith(), name), 2);
    expect(head.startsWith('<html><head><meta charset="utf-8">')).toBe(true);
    expect(head.endsWith(title)).toBe(true);
  });

  it('holds the content as it is, pictures as data URLs', () => {
    const root = rootOf(CONTENT);
    expect(lineOf(htmlPageOf(root, pageWith(), 'x'), 12)).toBe(`</style></head><body><main>${root.innerHTML}</main></body></html>`);
  });

  it('keeps the leading empty line of a code block', () => {
    const root = rootOf('<pre>\n\na</pre>');
    const doc = new DOMParser().parseFromString(htmlPageOf(root, pageWith(), 'x'), 'text/html');
    expect(doc.querySelector('pre')!.textContent).toBe('\na');
  });

  it('opens again with the same content, without the page setup or style sheet', () => {
    expect(sanitizeHtml(htmlPageOf(rootOf(CONTENT), pageWith({ landscape: true }), 'x'))).toBe(sanitizeHtml(CONTENT));
  });

  it('makes a page break take no room on screen and start a new printed page', async () => {
    const frame = document.createElement('iframe');
    frame.srcdoc = htmlPageOf(rootOf('<p>a</p><hr class="pb"><p>b</p>'), pageWith(), 'x');
    const loaded = new Promise((r) => frame.addEventListener('load', r, { once: true }));
    document.body.append(frame);
    await loaded;
    const hr = frame.contentDocument!.querySelector('hr')!;
    const style = frame.contentWindow!.getComputedStyle(hr);
    expect([hr.getBoundingClientRect().height, style.breakAfter]).toEqual([0, 'page']);
    frame.remove();
  });
});

// Anything on the root copy besides the content model stays out of the page.
// Every hostile node reports through the parent's __hit when it runs and names
// addresses under /__evil/, so a fetch shows up in the frame's resource timing.
// The root is parsed inert, as the editor's copy holds it: only the page could run it.
describe('htmlPageOf: hostile content on the root', () => {
  const hits: string[] = [];
  const EVIL = '/__evil/';
  const HOSTILE = `<p onclick="parent.__hit('p')" data-x="1" contenteditable="false">a<script>parent.__hit('script')</script></p>`
    + `<p><img src="${EVIL}i.png" onerror="parent.__hit('img')"><img src="${IMG}" onload="parent.__hit('load')" srcset="${EVIL}s.png 2x"></p>`
    + `<p><a href="javascript:parent.__hit('js')">js</a><a href="${EVIL}rel">rel</a></p>`
    + `<p style="background: url(${EVIL}bg.png)">bg</p><style>@import url(${EVIL}i.css)</style>`
    + `<iframe src="${EVIL}f.html" onload="parent.__hit('iframe')"></iframe><link rel="stylesheet" href="${EVIL}l.css">`;

  /** Shows a page in a frame: the handlers that ran and the addresses it fetched. */
  async function show(html: string): Promise<[string[], string[]]> {
    hits.length = 0;
    const frame = document.createElement('iframe');
    frame.srcdoc = html;
    const loaded = new Promise((r) => frame.addEventListener('load', r, { once: true }));
    document.body.append(frame);
    await loaded;
    await new Promise((r) => setTimeout(r, 300));
    // A request the page's policy blocks is listed too, without a response.
    const requested = (frame.contentWindow!.performance.getEntriesByType('resource') as PerformanceResourceTiming[])
      .filter((e) => e.name.includes(EVIL) && e.responseStatus > 0).map((e) => e.name);
    frame.remove();
    return [[...hits], requested];
  }

  beforeAll(() => {
    window.__hit = (name) => hits.push(name);
  });
  afterAll(() => {
    delete window.__hit;
  });

  it('writes only the content model', () => {
    const page = htmlPageOf(rootOf(HOSTILE), pageWith(), 'x');
    expect(lineOf(page, 12)).toBe(`</style></head><body><main><p>a</p><p><img src="${IMG}"></p><p>jsrel</p><p>bg</p></main></body></html>`);
  });

  it('runs no script and fetches nothing when shown', async () => {
    const page = htmlPageOf(rootOf(HOSTILE), pageWith(), 'x');
    expect(await show(page)).toEqual([[], []]);
    // Its security policy alone would stop them too.
    expect(await show(page.replace(/<main>.*<\/main>/, `<main>${HOSTILE}</main>`))).toEqual([[], []]);
    // The same detectors see the handlers and the fetches of the content shown as it is.
    const [ran, fetched] = await show(HOSTILE);
    expect(ran).toContain('script');
    expect(fetched).toContain(`${location.origin}${EVIL}i.png`);
  });
});
