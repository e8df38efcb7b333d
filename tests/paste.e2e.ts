// Paste and drop, pictures and plain text: what the clipboard carries goes through the
// sanitizer and lands at the caret as blocks, as a merge into the block there, or as
// lines in a cell or a list item.
import { expect, test, type Page } from '@playwright/test';
import { TABLE, loadDoc, readDoc, shareEditorPage, transfer, typeKeys, type Transfer } from './editor-page';

let page: Page;
shareEditorPage((p) => { page = p; });

const html = (page: Page) => page.evaluate(() => window.wendra.ed.getHtml());

const pastes: [before: string, clip: Transfer, after: string][] = [
  // A single plain paragraph merges into the block at the caret and takes its style.
  ['<p>a|b</p>', { html: '<p>hi <b>there</b></p>' }, '<p>ahi <b>there|</b>b</p>'],
  ['<h2>a|b</h2>', { html: '<p>x</p>' }, '<h2>ax|b</h2>'],
  ['<p>a[b</p><p>c]d</p>', { html: '<p>x</p>' }, '<p>ax|d</p>'],
  // Several blocks split the block at the caret.
  ['<p>a|b</p>', { html: '<h2>T</h2><p>x</p>' }, '<p>a</p><h2>T</h2><p>x</p><p>|b</p>'],
  ['<p>a[b</p><p>c]d</p>', { html: '<h2>T</h2><p>x</p>' }, '<p>a</p><h2>T</h2><p>x</p><p>|d</p>'],
  ['<p>|<br></p>', { html: '<table><tr><td>1</td></tr></table>' }, '<p><br></p><table><tbody><tr><td>1</td></tr></tbody></table><p>|<br></p>'],
  // In a cell or an item, blocks become lines.
  [TABLE('<tr><td>a|</td></tr>'), { html: '<p>new</p>' }, TABLE('<tr><td>anew|</td></tr>')],
  [TABLE('<tr><td>a|</td></tr>'), { html: '<p>one</p><p>two</p>' }, TABLE('<tr><td>aone<br>two|</td></tr>')],
  ['<ul><li>a|</li></ul>', { html: '<table><tr><td>x</td><td>y</td></tr><tr><td>z</td><td>w</td></tr></table>' }, '<ul><li>ax\ty<br>z\tw|</li></ul>'],
  ['<ul><li>a|</li></ul>', { html: '<ul><li>p</li><li>q &amp; r</li></ul>' }, '<ul><li>ap<br>q &amp; r|</li></ul>'],
  // Plain text: one paragraph per line.
  ['<p>a|b</p>', { text: 'one' }, '<p>aone|b</p>'],
  ['<p>a|b</p>', { text: 'one\r\ntwo' }, '<p>a</p><p>one</p><p>two</p><p>|b</p>'],
  ['<p>a|b</p>', { text: '<b>not markup</b>' }, '<p>a&lt;b&gt;not markup&lt;/b&gt;|b</p>'],
  // Nothing to insert: a file of another kind, or HTML that sanitizes to nothing.
  ['<p>a|b</p>', { pictures: [{ type: 'application/pdf', bytes: 10 }] }, '<p>a|b</p>'],
  ['<p>a|b</p>', { html: '<script>1</script>' }, '<p>a|b</p>'],
];

test.describe('paste', () => {
  for (const [before, clip, after] of pastes) {
    test(`${JSON.stringify(clip)} into ${before}`, async () => {
      await loadDoc(page, before);
      await transfer(page, 'paste', clip);
      expect(await readDoc(page)).toBe(after);
    });
  }

  test('a paste is one undo step', async () => {
    await loadDoc(page, '<p>a|b</p>');
    await transfer(page, 'paste', { html: '<h2>T</h2><p>x</p>' });
    await typeKeys(page, '{Control+z}');
    expect(await readDoc(page)).toBe('<p>a|b</p>');
  });

  test('pasted HTML runs nothing: scripts, handlers and script addresses are gone', async () => {
    await loadDoc(page, '<p>|<br></p>');
    await page.evaluate(() => { (window as unknown as { ran: number }).ran = 0; });
    const hostile = [
      '<p>safe<script>window.ran = 1</script></p>',
      '<p><img src="data:image/png;base64,AAAA" onerror="window.ran = 2"></p>',
      '<p><a href="javascript:window.ran = 3">link</a><b onmouseover="window.ran = 4">bold</b></p>',
      '<iframe srcdoc="<script>parent.ran = 5</script>"></iframe><svg onload="window.ran = 6"></svg>',
      '<style>body { display: none }</style><p style="background: url(javascript:window.ran=7)">styled</p>',
    ].join('');
    await transfer(page, 'paste', { html: hostile });
    // Broken pictures report their failure once decoded; give them that chance.
    await page.evaluate(() => Promise.all(Array.from(window.wendra.ed.root.querySelectorAll('img'), (i) => i.decode().catch(() => undefined))));
    expect(await page.evaluate(() => (window as unknown as { ran: number }).ran)).toBe(0);
    const doc = await html(page);
    expect(doc).not.toMatch(/script|onerror|onload|onmouseover|javascript|iframe|svg|<style/i);
    expect(doc).toContain('safe');
    expect(doc).toContain('<b>bold</b>');
    await expect(page.locator('body')).toBeVisible();
  });

  test('from the system clipboard, Ctrl+V pastes HTML and Ctrl+Shift+V its plain text', async () => {
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.evaluate(() => navigator.clipboard.write([new ClipboardItem({
      'text/html': new Blob(['<h1>Big</h1>'], { type: 'text/html' }),
      'text/plain': new Blob(['Big'], { type: 'text/plain' }),
    })]));
    await loadDoc(page, '<p>a|b</p>');
    await typeKeys(page, '{Control+Shift+v}');
    expect(await readDoc(page)).toBe('<p>aBig|b</p>');
    await typeKeys(page, '{Control+v}');
    expect(await readDoc(page)).toBe('<p>aBig</p><h1>Big</h1><p>|b</p>');
  });

  test('10,000 lines of text become 10,000 paragraphs in one undo step', async () => {
    await loadDoc(page, '<p>start|</p>');
    const text = Array.from({ length: 10_000 }, (_, i) => `line ${i + 1}`).join('\n');
    await transfer(page, 'paste', { text });
    const shape = await page.evaluate(() => {
      const ps = window.wendra.ed.root.querySelectorAll(':scope > p');
      return { count: ps.length, first: ps[0].textContent, second: ps[1].textContent, last: ps[ps.length - 2].textContent };
    });
    expect(shape).toEqual({ count: 10_002, first: 'start', second: 'line 1', last: 'line 10000' });
    await typeKeys(page, 'end');
    expect(await page.evaluate(() => window.wendra.ed.root.lastElementChild?.outerHTML)).toBe('<p>end</p>');
    await typeKeys(page, '{Control+z}{Control+z}');
    expect(await readDoc(page)).toBe('<p>start|</p>');
    // The page still answers and lays the text out on pages.
    await expect.poll(() => page.evaluate(() => window.wendra.ed.pageCount)).toBe(1);
  });
});

test.describe('pictures', () => {
  const imgs = (page: Page) => page.evaluate(() => Array.from(window.wendra.ed.root.querySelectorAll('img'), (i) => ({
    type: /^data:(image\/\w+)/.exec(i.src)?.[1], width: i.getAttribute('width'), height: i.getAttribute('height'),
  })));
  const content = (page: Page) => page.evaluate(() => {
    const p = window.wendra.ed.page;
    const landscape = p.landscape;
    return { width: (landscape ? p.height : p.width) - p.ml - p.mr, height: (landscape ? p.width : p.height) - p.mt - p.mb };
  });

  test('a pasted picture without HTML is inserted at its size', async () => {
    await loadDoc(page, '<p>a|b</p>');
    await transfer(page, 'paste', { pictures: [{ type: 'image/png', width: 40, height: 30 }] });
    await expect.poll(() => imgs(page)).toEqual([{ type: 'image/png', width: '40', height: '30' }]);
    expect(await html(page)).toMatch(/^<p>a<img [^>]+>b<\/p>$/);
  });

  test('BMP and WebP are stored as PNG; JPEG stays JPEG', async () => {
    await loadDoc(page, '<p>|<br></p>');
    await transfer(page, 'paste', { pictures: [{ type: 'image/bmp', width: 3, height: 2 }, { type: 'image/webp', width: 5, height: 4 }, { type: 'image/jpeg', width: 6, height: 6 }] });
    await expect.poll(() => imgs(page)).toEqual([
      { type: 'image/png', width: '3', height: '2' },
      { type: 'image/png', width: '5', height: '4' },
      { type: 'image/jpeg', width: '6', height: '6' },
    ]);
  });

  test('a picture wider than the text is scaled to its width, a taller one to the page height', async () => {
    const area = await content(page);
    await loadDoc(page, '<p>|<br></p>');
    await transfer(page, 'paste', { pictures: [{ type: 'image/png', width: 2000, height: 500 }] });
    await transfer(page, 'paste', { pictures: [{ type: 'image/png', width: 300, height: 3000 }] });
    await expect.poll(() => imgs(page)).toEqual([
      { type: 'image/png', width: String(Math.round(area.width)), height: String(Math.round((500 * area.width) / 2000)) },
      { type: 'image/png', width: String(Math.round((300 * (area.height - 4)) / 3000)), height: String(Math.round(area.height - 4)) },
    ]);
  });

  test('a picture of exactly 20 MiB is kept; one byte more is refused with a message', async () => {
    await loadDoc(page, '<p>a|b</p>');
    await transfer(page, 'paste', { pictures: [{ type: 'image/png', width: 200, height: 100, bytes: 20_971_521 }] });
    await expect(page.locator('#toast')).toHaveText('Pictures over 20 MB are skipped.');
    expect(await readDoc(page)).toBe('<p>a|b</p>');
    await transfer(page, 'paste', { pictures: [{ type: 'image/png', width: 200, height: 100, bytes: 20_971_520 }] });
    await expect.poll(() => imgs(page), { timeout: 20_000 }).toEqual([{ type: 'image/png', width: '200', height: '100' }]);
    // The page goes on answering keys with the picture in the document.
    await typeKeys(page, 'z');
    expect(await page.evaluate(() => window.wendra.ed.root.textContent)).toBe('azb');
  });

  test('Backspace on a picture chosen in the resize box removes it as one step', async () => {
    await loadDoc(page, '<p>a|b</p>');
    await transfer(page, 'paste', { pictures: [{ type: 'image/png', width: 60, height: 60 }] });
    await expect.poll(() => imgs(page)).toHaveLength(1);
    await page.locator('#doc img').click();
    await expect(page.locator('#img-box')).toBeVisible();
    await typeKeys(page, '{Backspace}');
    expect(await html(page)).toBe('<p>ab</p>');
    await expect(page.locator('#img-box')).toBeHidden();
    await typeKeys(page, '{Control+z}');
    expect(await imgs(page)).toHaveLength(1);
  });
});

test.describe('drop', () => {
  /** The viewport point just after the given character of the document's first paragraph. */
  const pointAfter = (page: Page, index: number) => page.evaluate((i) => {
    const text = window.wendra.ed.root.querySelector('p')?.firstChild as Text;
    const r = document.createRange();
    r.setStart(text, i);
    r.setEnd(text, i + 1);
    const box = r.getBoundingClientRect();
    return { x: box.left + 1, y: box.top + box.height / 2 };
  }, index);

  test('HTML dragged in from elsewhere is sanitized and lands where it is dropped', async () => {
    await loadDoc(page, '<p>abcdef|</p>');
    await transfer(page, 'drop', { html: '<b onclick="x()">bold</b><script>window.ran = 1</script>', text: 'bold' }, await pointAfter(page, 2));
    expect(await readDoc(page)).toBe('<p>ab<b>bold|</b>cdef</p>');
  });

  test('text dragged in becomes paragraphs at the drop point, one undo step', async () => {
    await loadDoc(page, '<p>abcdef|</p>');
    await transfer(page, 'drop', { text: 'x\ny' }, await pointAfter(page, 3));
    expect(await readDoc(page)).toBe('<p>abc</p><p>x</p><p>y</p><p>|def</p>');
    await typeKeys(page, '{Control+z}');
    expect(await html(page)).toBe('<p>abcdef</p>');
  });

  test('a dropped picture goes in at the drop point; one over 20 MiB is refused with a message', async () => {
    await loadDoc(page, '<p>abcdef|</p>');
    await transfer(page, 'drop', { pictures: [{ type: 'image/gif', width: 10, height: 10, bytes: 21_000_000 }] }, await pointAfter(page, 1));
    await expect(page.locator('#toast')).toHaveText('Pictures over 20 MB are skipped.');
    await transfer(page, 'drop', { pictures: [{ type: 'image/png', width: 10, height: 10 }] }, await pointAfter(page, 1));
    await expect.poll(() => html(page)).toMatch(/^<p>a<img [^>]+>bcdef<\/p>$/);
  });
});
