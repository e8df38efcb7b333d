import { describe, expect, it } from 'vitest';
import { EVIL, expectDetectorsToWork, hits, requested, settle, watchForHostileEffects } from '../test-support/hostile';
import { grammarErrors, loadDocument } from '../test-support/document';
import { sanitizeHtml } from './sanitize';

const IMG = 'data:image/png;base64,iVBORw0KGgo=';
const frames = (): Promise<void> => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r())));
watchForHostileEffects();

const HOSTILE: [string, string][] = [
  ['script element', `<p>a</p><script>__hit('script')</script><script src="${EVIL}s.js"></script>`],
  ['style element', `<style>@import url(${EVIL}import.css); p { background: url(${EVIL}css.png) }</style><p>a</p>`],
  ['linked style sheet and prefetch', `<link rel="stylesheet" href="${EVIL}l.css"><link rel="prefetch" href="${EVIL}pf"><p>a</p>`],
  ['image error handler', `<p><img src="${EVIL}i.png" onerror="__hit('img')">a</p>`],
  ['embedded image with handlers', `<p><img src="${IMG}" onload="__hit('imgload')" onerror="__hit('imgerr')" srcset="${EVIL}set.png 2x"></p>`],
  ['event handlers on kept elements', `<p onclick="__hit('p')" onmouseover="__hit('p2')"><b onfocus="__hit('b')" tabindex="1" autofocus>a</b></p>`],
  ['body and details handlers', `<body onload="__hit('body')"><details open ontoggle="__hit('details')"><summary>s</summary>d</details></body>`],
  ['autofocus input handler', `<input autofocus onfocus="__hit('input')"><button autofocus onfocus="__hit('button')">b</button>`],
  ['script link', `<p><a href="javascript:__hit('js')">a</a><a href=" JaVaScRiPt:__hit('js2')">b</a><a href="java&#x09;script:__hit('js3')">c</a></p>`],
  ['html data link', `<p><a href="data:text/html,<script>__hit('data')</script>">a</a><a href="data:text/html;base64,PHNjcmlwdD4=">b</a></p>`],
  ['css expression', `<p style="color: expression(__hit('expr'))"><span style="width: expression(__hit('w'))">a</span></p>`],
  ['css url', `<p style="background: url(${EVIL}bg.png)">a</p><p style="background-color: red; background-image: url(${EVIL}bg2.png)">b</p>` +
    `<p style="list-style-image: url(${EVIL}li.png); font-family: url(${EVIL}ff)">c</p>`],
  ['css var', `<p style="--x: url(${EVIL}v.png); background-color: var(--x); color: var(--y, red)">a</p>`],
  ['css escapes', `<p style="background: u\\72 l(${EVIL}esc.png); color: r\\65 d">a</p>`],
  ['behaviour and imports in style', `<p style="behavior: url(${EVIL}b.htc); -moz-binding: url(${EVIL}x.xml)">a</p>`],
  ['svg', `<svg onload="__hit('svg')"><script>__hit('svgscript')</script><image href="${EVIL}svg.png"/><foreignObject><img src="${EVIL}fo.png" onerror="__hit('fo')"></foreignObject></svg><p>a</p>`],
  ['mathml', `<math><maction actiontype="statusline" href="javascript:__hit('math')">x</maction><mtext><img src="${EVIL}m.png" onerror="__hit('mimg')"></mtext></math>`],
  ['frames and objects', `<iframe src="${EVIL}f.html" onload="__hit('iframe')"></iframe><iframe srcdoc="<script>parent.__hit('srcdoc')</script>"></iframe>` +
    `<object data="${EVIL}o.swf"></object><embed src="${EVIL}e.swf">`],
  ['media', `<video poster="${EVIL}poster.png" src="${EVIL}v.mp4" onerror="__hit('video')"></video><audio src="${EVIL}a.mp3" onerror="__hit('audio')"></audio>`],
  ['meta refresh and base', `<meta http-equiv="refresh" content="0;url=javascript:__hit('meta')"><base href="${EVIL}"><p><a href="#x">a</a></p>`],
  ['form actions', `<form action="javascript:__hit('form')"><input type="image" src="${EVIL}in.png"><button formaction="javascript:__hit('fa')">go</button></form>`],
  ['table backgrounds', `<table background="${EVIL}t.png"><tr><td background="${EVIL}td.png" style="background: url(${EVIL}tds.png)">x</td></tr></table>`],
  ['template and noscript', `<template><img src="${EVIL}tpl.png" onerror="__hit('tpl')"></template><noscript><img src="${EVIL}ns.png" onerror="__hit('ns')"></noscript>`],
  ['raw text elements', `<xmp><img src="${EVIL}xmp.png" onerror="__hit('xmp')"></xmp><textarea><img src="${EVIL}ta.png" onerror="__hit('ta')"></textarea>`],
  ['markup that mutates when parsed again', `<svg><style><img src="${EVIL}mx1.png" onerror="__hit('mx1')"></style></svg>` +
    `<noscript><p title="</noscript><img src=${EVIL}mx2.png onerror=__hit('mx2')>"></p></noscript>` +
    `<math><mtext><table><mglyph><style><img src="${EVIL}mx3.png" onerror="__hit('mx3')">` +
    `<form><math><mtext></form><form><mglyph><style></math><img src="${EVIL}mx4.png" onerror="__hit('mx4')">`],
  ['attribute break-out', `<p><font face='x"onmouseover="__hit(1)' color="red;background:url(${EVIL}c.png)">a</font>` +
    `<img src="${IMG}" alt='"><img src=${EVIL}alt.png onerror=__hit("alt")>'></p>`],
  ['svg image source', `<p><img src="data:image/svg+xml;base64,PHN2ZyBvbmxvYWQ9Il9faGl0KCkiLz4="></p>`],
  ['office conditional comments', `<!--[if gte mso 9]><xml><o:x></o:x></xml><![endif]--><![if !supportLists]><p>a</p><![endif]>`],
];

describe('hostile input', () => {
  it.each(HOSTILE)('%s: nothing unsafe survives and the document is well formed', (_name, html) => {
    const root = loadDocument(html);
    expect(grammarErrors(root)).toEqual([]);
    // An alternative text is shown as text only, so markup inside it is harmless.
    const values = [...root.querySelectorAll('*')].flatMap((e) => [...e.attributes].filter((a) => a.name !== 'alt').map((a) => `${a.name}=${a.value}`));
    expect(values.filter((v) => /javascript:|url\(|expression|__evil|__hit/i.test(v))).toEqual([]);
  });

  it('ran no script and fetched nothing while sanitizing and showing them', async () => {
    await frames();
    await settle(300);
    expect(hits).toEqual([]);
    expect(requested()).toEqual([]);

    await expectDetectorsToWork();
  });
});

describe('oversized input', () => {
  const deep = (open: string, close: string, n: number): string => open.repeat(n) + 'x' + close.repeat(n);
  // name, input, the exact output when it is known, whether the text x survives.
  // The browser's parser builds at most 512 levels and takes time quadratic in the
  // nesting of its input, so one shape goes 100,000 deep and the others 2,000,
  // which reaches the sanitizer in the same shape.
  it.each<[string, () => string, string | null, boolean]>([
    ['100,000 nested DIVs', () => deep('<div>', '</div>', 100_000), '<p>x</p>', true],
    ['2,000 nested bold elements', () => deep('<b>', '</b>', 2_000), null, true],
    ['2,000 nested quotes', () => deep('<blockquote>', '</blockquote>', 2_000), null, true],
    ['2,000 nested lists', () => deep('<ul><li>', '</li></ul>', 2_000), null, true],
    ['2,000 nested spans with styles', () => deep('<span style="color:red">', '</span>', 2_000), null, true],
    // Text flattened into a table's own structure has no cell to stay in.
    ['2,000 nested tables', () => deep('<table><tr><td>', '</td></tr></table>', 2_000), null, false],
    ['a 10 MB style attribute of many declarations', () => `<p style="color: red;${'x-y: z;'.repeat(1_500_000)}">x</p>`, '<p style="color: red">x</p>', true],
    ['a 10 MB style value', () => `<p style="font-family: ${'a'.repeat(10_000_000)}; color: red">x</p>`, null, true],
    ['a 10 MB quoted style value', () => `<p style="color: red; font-family: '${'a;'.repeat(5_000_000)}">x</p>`,
      `<p style="color: red; font-family: '${'a'.repeat(5_000_000)}'">x</p>`, true],
    ['50,000 sibling paragraphs', () => '<p>x</p>'.repeat(50_000), '<p>x</p>'.repeat(50_000), true],
    ['50,000 sibling inline elements', () => '<b>x</b>'.repeat(50_000), `<p>${'<b>x</b>'.repeat(50_000)}</p>`, true],
    ['50,000 stray list items', () => '<li>x</li>'.repeat(50_000), '<ul><li>x</li></ul>'.repeat(50_000), true],
    ['50,000 office list paragraphs', () => '<p style="mso-list:l0 level1"><span style="mso-list:Ignore">1.</span>x</p>'.repeat(50_000),
      `<ol>${'<li>x</li>'.repeat(50_000)}</ol>`, true],
    ['50,000 cells in a row', () => `<table><tr>${'<td><p>x</p></td>'.repeat(50_000)}</tr></table>`,
      `<table><tbody><tr>${'<td>x</td>'.repeat(50_000)}</tr></tbody></table>`, true],
    ['50,000 paragraphs in one cell', () => `<table><tr><td>${'<p>x</p>'.repeat(50_000)}</td></tr></table>`,
      `<table><tbody><tr><td>${Array(50_000).fill('x').join('<br>')}</td></tr></tbody></table>`, true],
  ])('%s', (_name, make, exact, keepsText) => {
    const out = sanitizeHtml(make());
    // Compared as a flag: a failing comparison of megabyte strings would flood the report.
    if (exact !== null) expect(out === exact).toBe(true);
    const root = loadDocument(out);
    expect(grammarErrors(root)).toEqual([]);
    if (keepsText) expect(root.textContent).toContain('x');
    root.remove();
  }, 120_000);
});
