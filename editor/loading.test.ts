import { afterEach, describe, expect, it } from 'vitest';
import { sanitizeHtml } from '../model/sanitize';
import type { Editor } from './editor';
import { makeEditor } from '../test-support/editor';

let ed: Editor;
afterEach(() => ed?.scroller.remove());

const loaded = () => new Promise<void>((done) => {
  const wait = () => (ed.loading ? setTimeout(wait, 5) : done());
  wait();
});

/** A document of many pages: numbered paragraphs, with tables and lists among them. */
function longDocument(blocks: number, last = '<p>the end</p>'): string {
  const words = 'lorem ipsum dolor sit amet consectetur adipiscing elit '.repeat(6);
  return Array.from({ length: blocks }, (_, i) => (i % 50 === 7 ? `<table><tbody><tr><td>cell ${i}</td></tr></tbody></table>`
    : i % 50 === 8 ? `<ul><li>item ${i}</li><li>more</li></ul>` : `<p>${i} ${words}</p>`)).join('') + last;
}

describe('a long document goes in a part at a time', () => {
  it('shows its first pages at once, and the rest follows into exactly the document', async () => {
    ed = makeEditor();
    const html = longDocument(800);
    ed.loadHtml(html);
    const first = ed.root.childElementCount;
    expect(first).toBeGreaterThan(10);
    expect(first).toBeLessThan(400);
    expect(ed.loading).toBe(true);
    await loaded();
    expect(ed.root.innerHTML).toBe(sanitizeHtml(html));
    ed.layout();
    expect(ed.pageCount).toBeGreaterThan(30);
  });

  it('an undo step taken while it goes in keeps what is still to come', async () => {
    ed = makeEditor();
    const html = longDocument(800);
    ed.loadHtml(html);
    await new Promise((r) => setTimeout(r, 0));
    expect(ed.loading).toBe(true);
    expect(ed.snapshot().html).toBe(sanitizeHtml(html));
    await loaded();
    expect(ed.root.innerHTML).toBe(sanitizeHtml(html));
  });

  it('a table at the end of a part is not taken for the end of the document', async () => {
    ed = makeEditor();
    const html = Array.from({ length: 300 }, (_, i) => `<p>${'word '.repeat(60)}${i}</p><table><tbody><tr><td>${i}</td></tr></tbody></table>`).join('') + '<p>end</p>';
    ed.loadHtml(html);
    await loaded();
    expect(ed.root.querySelectorAll(':scope > p:empty, :scope > p:has(> br:only-child)')).toHaveLength(0);
    expect(ed.root.innerHTML).toBe(sanitizeHtml(html));
  });

  it('a document that ends with a table gets its closing paragraph once, at the end', async () => {
    ed = makeEditor();
    ed.loadHtml(longDocument(400, '<table><tbody><tr><td>last</td></tr></tbody></table>'));
    await loaded();
    expect(ed.root.lastElementChild?.outerHTML).toBe('<p><br></p>');
    expect(ed.root.querySelectorAll(':scope > p:has(> br:only-child)')).toHaveLength(1);
  });

  it('the whole document can be read and copied while it goes in, and put in at once', () => {
    ed = makeEditor();
    const html = longDocument(600);
    ed.loadHtml(html);
    expect(ed.getHtml()).toBe(sanitizeHtml(html));
    expect(ed.contentCopy().innerHTML).toBe(sanitizeHtml(html));
    expect(ed.loading).toBe(true);
    expect(ed.wholeRoot().innerHTML).toBe(sanitizeHtml(html));
    expect(ed.loading).toBe(false);
  });

  it('typing while it goes in is one undo step that brings back the whole document, once', async () => {
    ed = makeEditor();
    const html = longDocument(800);
    ed.loadHtml(html);
    ed.clearHistory();
    ed.edit(() => ed.root.firstElementChild?.prepend('typed '));
    expect(ed.root.firstElementChild?.textContent).toMatch(/^typed 0 /);
    ed.undo();
    expect(ed.root.innerHTML).toBe(sanitizeHtml(html));
    // Nothing more goes in after the undo brought the whole document back.
    await new Promise((r) => setTimeout(r, 100));
    expect(ed.root.innerHTML).toBe(sanitizeHtml(html));
    ed.redo();
    expect(ed.getHtml()).toBe(`<p>typed ${sanitizeHtml(html).slice(3)}`);
  });

  it('a new document replaces one still going in', async () => {
    ed = makeEditor();
    ed.loadHtml(longDocument(800));
    ed.setHtml('<p>new</p>');
    await new Promise((r) => setTimeout(r, 100));
    expect(ed.root.innerHTML).toBe('<p>new</p>');
  });

  it('foreign markup that reduces to nothing leaves one empty paragraph', () => {
    ed = makeEditor();
    ed.loadHtml('<script>x()</script><style>p{}</style>');
    expect(ed.root.innerHTML).toBe('<p><br></p>');
  });
});
