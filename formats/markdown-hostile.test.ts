// Hostile Markdown: whatever the text holds, the import makes only the markup of
// its own dialect, with safe link targets, and nothing of it runs or fetches even
// before the sanitizer has seen it. Every hostile input reports through
// window.__hit when a script or handler runs, and every address it names lies
// under /__evil/, so a fetch shows up in the page's resource timing.
import { describe, expect, it } from 'vitest';
import { EVIL, expectDetectorsToWork, hits, requested, settle, watchForHostileEffects } from '../test-support/hostile';
import { safeHref } from '../model/content';
import { rootOf } from './docx.testkit';
import { markdownOf } from './markdown-export';
import { markdownToHtml } from './markdown-import';

watchForHostileEffects();

const HOSTILE: [string, string][] = [
  ['script element', `<script>__hit('script')</script>\n<script src="${EVIL}s.js"></script>`],
  ['image with a handler', `<img src="${EVIL}i.png" onerror="__hit('img')">`],
  ['handlers inside a paragraph', `a <b onmouseover="__hit('b')">b</b> <svg onload="__hit('svg')">`],
  ['script link', `[a](javascript:__hit('js')) [b](JaVaScRiPt:__hit('js2')) [c](java\tscript:x) [d](&#106;avascript:x)`],
  ['data and vbscript links', `[a](data:text/html,<script>__hit('data')</script>) [b](vbscript:x) [c](file:///etc/passwd)`],
  ['a target breaking out of its attribute', `[a](https://x.org/"onmouseover="__hit('q')") [b](#"><img/src="${EVIL}q.png"/onerror="__hit('q2')">)`],
  ['script and network images', `![a](javascript:__hit('jsimg')) ![b](${EVIL}b.png) ![c](https://x.org${EVIL}c.png)`],
  ['an image whose alternative text is markup', `![<img src="${EVIL}alt.png" onerror="__hit('alt')">](image)`],
  ['link text that is markup', `[<img src="${EVIL}lt.png" onerror="__hit('lt')">](https://x.org)`],
  ['autolinks', `<javascript:__hit('auto')> <https://x.org${EVIL}auto>`],
  ['a bare address with markup after it', `https://x.org/"><img src="${EVIL}u.png" onerror="__hit('url')">`],
  ['raw HTML blocks', `<div>\n<iframe src="${EVIL}f.html" onload="__hit('iframe')"></iframe>\n</div>\n<style>@import url(${EVIL}i.css)</style>`],
  ['markup in a heading, a quote, an item and a cell',
    `# <img src="${EVIL}h.png" onerror="__hit('h')">\n\n> <script>__hit('q')</script>\n\n- <script>__hit('li')</script>\n\n| <script>__hit('td')</script> |\n| --- |`],
  ['markup in code', `\`<img src="${EVIL}c.png" onerror="__hit('code')">\`\n\n\`\`\`\n</pre><script>__hit('pre')</script>\n\`\`\``],
  ['a page-break line with handlers', `<div onclick="__hit('pb')" style="page-break-after: always" onmouseover="__hit('pb2')"></div>`],
  ['a page-break line with a script after it', `<div style="page-break-after: always"></div><script>__hit('pb3')</script>`],
  ['entities spelling markup', `&lt;script&gt;__hit('ent')&lt;/script&gt; &#60;img src=${EVIL}e.png onerror=__hit('ent2')&#62;`],
  ['escapes spelling markup', `\\<script>__hit('esc')\\</script> \\<img src="${EVIL}esc.png" onerror="__hit('esc2')">`],
  ['comments and processing instructions', `<!-- <script>__hit('comment')</script> --> <?xml x?> <![CDATA[<script>__hit('cdata')</script>]]>`],
  ['the hold mark with numbers', `\uE0000\uE000 \uE0001\uE000 \`<script>\` [a](javascript:x) \uE0002\uE000`],
];

/** What the import may make: its own tags, links whose target passes the link filter, page breaks and list starts. */
function liveMarkupIn(html: string): string[] {
  const allowed = new Set(['P', 'BR', 'H1', 'H2', 'H3', 'H4', 'HR', 'BLOCKQUOTE', 'PRE', 'TABLE', 'THEAD', 'TBODY', 'TR', 'TH', 'TD',
    'UL', 'OL', 'LI', 'A', 'B', 'I', 'S', 'CODE']);
  const problems: string[] = [];
  for (const el of new DOMParser().parseFromString(html, 'text/html').body.querySelectorAll('*')) {
    if (!allowed.has(el.tagName)) problems.push(`element ${el.tagName}`);
    for (const { name, value } of el.attributes) {
      const ok = (el.tagName === 'A' && name === 'href' && safeHref(value) === value)
        || (el.tagName === 'HR' && name === 'class' && value === 'pb')
        || (el.tagName === 'OL' && name === 'start' && /^\d+$/.test(value));
      if (!ok) problems.push(`${el.tagName} ${name}="${value}"`);
    }
  }
  return problems;
}

describe('hostile Markdown', () => {
  it.each(HOSTILE)('%s: only the dialect\'s own markup comes out', (_name, text) => {
    expect(liveMarkupIn(markdownToHtml(text))).toEqual([]);
  });

  it('keeps markup in the text as text', () => {
    const html = markdownToHtml(`<script>__hit('x')</script> <img src=x onerror=y>`);
    expect(new DOMParser().parseFromString(html, 'text/html').body.textContent).toBe(`<script>__hit('x')</script> <img src=x onerror=y>`);
  });

  it('ran no script and fetched nothing when its output went into the page unsanitized', async () => {
    const shown = document.createElement('div');
    shown.innerHTML = HOSTILE.map(([, text]) => markdownToHtml(text)).join('');
    document.body.append(shown);
    await settle(300);
    expect(hits).toEqual([]);
    expect(requested()).toEqual([]);

    await expectDetectorsToWork();
  });
});

describe('hostile text exported as Markdown', () => {
  // A reader that passes raw HTML on would take "<" before a letter, "/", "!" or
  // "?" as markup and "&" before a name or number and ";" as an entity.
  const OPENS_MARKUP = /(?<!\\)<[A-Za-z/!?]|(?<!\\)&#?[A-Za-z0-9]+;/;

  it.each<[string, string]>([
    ['a script element as text', '<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>'],
    ['an image with a handler as text', '<h2>&lt;img src=x onerror=alert(1)&gt;</h2>'],
    ['markup in a quote, an item and a cell', '<blockquote>&lt;b&gt;</blockquote><ul><li>&lt;/li&gt;</li></ul><table><tbody><tr><td>&lt;!--</td></tr></tbody></table>'],
    ['markup in link text and alternative text', '<p><a href="https://x.org">&lt;svg onload=x&gt;</a><img src="data:image/png;base64,AA==" alt="<script>"></p>'],
    ['entities as text', '<p>&amp;lt;script&amp;gt; &amp;#60; &amp;#x3c;</p>'],
    ['a page-break line as text', '<p>&lt;div style="page-break-after: always"&gt;&lt;/div&gt;</p>'],
  ])('%s: nothing in the Markdown opens markup or an entity', (_name, html) => {
    const md = markdownOf(rootOf(html));
    expect(md).not.toMatch(OPENS_MARKUP);
    expect(liveMarkupIn(markdownToHtml(md))).toEqual([]);
  });

  it('links only to targets the link filter keeps', () => {
    // The document model keeps only safe links; should another reach the export, the import still drops it.
    const md = markdownOf(rootOf('<p><a href="javascript:alert(1)">a</a> <a href=" JAVASCRIPT:x">b</a></p>'));
    expect(markdownToHtml(md)).toBe('<p>a b</p>');
  });
});

describe('oversized Markdown', () => {
  it.each<[string, () => string]>([
    ['200,000 unclosed italic markers', () => ' *a'.repeat(200_000)],
    ['200,000 unclosed bold markers', () => ' **a'.repeat(200_000)],
    ['unclosed underscores and tildes', () => ' _a ~~b'.repeat(100_000)],
    ['400,000 opening brackets', () => '['.repeat(400_000)],
    ['unclosed link targets', () => '[a](b'.repeat(100_000)],
    ['unclosed image targets', () => '![a](b'.repeat(100_000)],
    ['backtick runs of every length up to 800, none closed', () => Array.from({ length: 800 }, (_, i) => '`'.repeat(i + 1)).join('x')],
    ['a million spaces before the end of a heading', () => `# a${' '.repeat(1_000_000)}b`],
    ['a million hashes ending a heading', () => `# a${'#'.repeat(1_000_000)}b`],
    ['a million spaces ending a paragraph line', () => `a${' '.repeat(1_000_000)}b\nc`],
    ['200,000 lines of one list', () => '- a\n'.repeat(200_000)],
    ['a list nested 5,000 deep', () => Array.from({ length: 5_000 }, (_, i) => `${' '.repeat(i)}- x`).join('\n')],
  ])('%s is read in linear time', (_name, make) => {
    const html = markdownToHtml(make());
    expect(html.length).toBeGreaterThan(0);
  }, 20_000);
});
