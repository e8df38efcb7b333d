import { afterEach, describe, expect, it } from 'vitest';
import { blockKey } from './core';
import { ChangeTracker } from './changes';
import type { Editor } from './editor';
import { Positions } from './positions';
import { load, makeEditor, marked } from '../test-support/editor';

let ed: Editor;
afterEach(() => ed?.scroller.remove());

describe('position measure', () => {
  it('counts entries, characters and atoms as in two short paragraphs', () => {
    ed = makeEditor();
    ed.setHtml('<p>ab</p><p>c</p>');
    const [p1, p2] = ed.root.children;
    const ab = p1.firstChild as Text;
    const c = p2.firstChild as Text;
    expect([ed.posOf(p1, 0), ed.posOf(ab, 1), ed.posOf(ab, 2), ed.posOf(p2, 0), ed.posOf(c, 0), ed.posOf(c, 1)])
      .toEqual([1, 2, 3, 4, 4, 5]);
    expect(ed.posOf(ed.root, 0)).toBe(0);
    expect(ed.posOf(ed.root, 2)).toBe(5);
    expect(ed.nodeAt(2)).toEqual([ab, 1]);
    expect(ed.nodeAt(3)).toEqual([ab, 2]);
    expect(ed.nodeAt(4)).toEqual([c, 0]);
  });

  it.each([
    // A BR counts one, inline elements count nothing and are entered.
    ['<p>a<b>b</b><br>c</p>', [0, 1, 2, 3, 4, 5]],
    // Structural elements without a text first child take the caret at their start.
    ['<ul><li><p>x</p></li></ul>', [0, 1, 2, 3, 4]],
    ['<table><tbody><tr><td>a</td><td></td></tr></tbody></table><p><img src="data:,"></p>', [0, 1, 2, 3, 4, 5, 6, 7, 8]],
  ])('maps every position of %s back to itself', (html, positions) => {
    ed = makeEditor();
    ed.root.innerHTML = html;
    for (const p of positions) {
      const [node, offset] = ed.nodeAt(p);
      expect(ed.posOf(node, offset)).toBe(p);
    }
  });

  it('maps position 0 to the start of the root, where a select-all starts', () => {
    ed = makeEditor();
    ed.setHtml('<table><tbody><tr><td>a</td></tr></tbody></table><p>b</p>');
    expect(ed.nodeAt(0)).toEqual([ed.root, 0]);
    ed.setHtml('<p>ab</p>');
    expect(ed.nodeAt(0)).toEqual([ed.root, 0]);
  });

  it('maps positions past the end to the end of the last top-level element', () => {
    ed = makeEditor();
    ed.setHtml('<p>ab</p><p>cd</p>');
    const last = ed.root.lastElementChild as Element;
    expect(ed.nodeAt(999)).toEqual([last, last.childNodes.length]);
    ed.root.focus();
    ed.restoreSel([999, 999]);
    expect(marked(ed)).toBe('<p>ab</p><p>cd|</p>');
  });

  it('gives the end of the document for points it never reaches', () => {
    ed = makeEditor();
    ed.setHtml('<p>ab<br>c</p>');
    const br = ed.root.querySelector('br') as HTMLBRElement;
    expect(ed.posOf(br, 0)).toBe(5);
    expect(ed.posOf(document.body, 0)).toBe(5);
  });
});

describe('saved selections', () => {
  it.each([
    ['a caret', '<p>ab|c</p><p>d</p>'],
    ['a forward selection across blocks', '<p>a[bc</p><ul><li>d]e</li></ul>'],
    ['a backward selection', '<p>a]bc</p><p>d<b>e[f</b></p>'],
    ['a caret in an empty paragraph', '<p>x</p><p>|<br></p>'],
  ])('%s survives setHtml of the same content', (_name, html) => {
    ed = makeEditor();
    load(ed, html);
    expect(marked(ed)).toBe(html);
    const saved = ed.saveSel();
    ed.setHtml(ed.getHtml());
    ed.restoreSel(saved);
    expect(marked(ed)).toBe(html);
  });

  it('is none outside the root, and restoring none changes nothing', () => {
    ed = makeEditor();
    load(ed, '<p>a|b</p>');
    const outside = document.createElement('input');
    document.body.append(outside);
    outside.focus();
    document.getSelection()?.removeAllRanges();
    expect(ed.saveSel()).toBeNull();
    ed.restoreSel(null);
    expect(ed.range()).toBeNull();
    outside.remove();
  });
});

describe('block lookup', () => {
  it.each<[string, string | null, string]>([
    ['<p class="title">x</p>', 'title', 'P'],
    ['<p class="subtitle">x</p>', 'subtitle', 'P'],
    ['<p>x</p>', 'p', 'P'],
    ['<h3>x</h3>', 'h3', 'H3'],
    ['<blockquote>x</blockquote>', 'blockquote', 'BLOCKQUOTE'],
    ['<hr>', 'hr', 'HR'],
  ])('blockKey of %s', (html, key) => {
    ed = makeEditor();
    ed.root.innerHTML = html;
    expect(blockKey(ed.root.firstElementChild)).toBe(key);
  });

  it('blockKey of nothing is p', () => {
    expect(blockKey(null)).toBe('p');
  });

  it('finds the text block and top-level element of a node', () => {
    ed = makeEditor();
    ed.setHtml('<ul><li>a<b>b</b></li></ul><p>c</p>');
    const b = ed.root.querySelector('b')!.firstChild as Text;
    expect(ed.blockOf(b)?.tagName).toBe('LI');
    expect(ed.topOf(b)?.tagName).toBe('UL');
    expect(ed.topOf(ed.root)).toBeNull();
    expect(ed.blockOf(document.body)).toBeNull();
  });

  it.each<[string, string, string[]]>([
    ['a caret', '<p>a|b</p><p>c</p>', ['P:ab']],
    ['two paragraphs', '<p>a[b</p><p>c]d</p><p>e</p>', ['P:ab', 'P:cd']],
    ['a selection that only reaches the start of the next block', '<p>[ab</p><p>]cd</p>', ['P:ab']],
    ['a list item taken for its own text, not for a nested item', '<ul><li>a<ul><li>[b]</li></ul></li></ul>', ['LI:b']],
    ['cells of a table', '<table><tbody><tr><td>[a</td><td>b]</td></tr></tbody></table><p><br></p>', ['TD:a', 'TD:b']],
  ])('selectedBlocks for %s', (_name, html, expected) => {
    ed = makeEditor();
    load(ed, html);
    const got = ed.selectedBlocks().map((b) => `${b.tagName}:${Array.from(b.childNodes).filter((n) => n.nodeType === 3).map((n) => n.textContent).join('')}`);
    expect(got).toEqual(expected);
  });
});

describe('formatting state', () => {
  it('reads the caret context', () => {
    ed = makeEditor();
    load(ed, '<ol><li style="text-align: center; line-height: 1.5"><a href="#x"><b>a|b</b></a></li></ol>');
    expect(ed.state()).toMatchObject({
      bold: true, italic: false, block: 'p', list: 'ol', link: true, inTable: false, align: 'center', lineHeight: 1.5, font: 'Calibri', size: 11,
    });
  });

  it('falls back to defaults without a caret in the document', () => {
    ed = makeEditor();
    ed.setHtml('<h2>x</h2>');
    document.getSelection()?.removeAllRanges();
    expect(ed.state()).toEqual({
      bold: false, italic: false, underline: false, strike: false, sub: false, sup: false,
      font: 'Calibri', size: 11, block: 'p', align: 'left', list: '', inTable: false, link: false, lineHeight: 0,
    });
  });

  it('reports headings, cells and font sizes', () => {
    ed = makeEditor();
    load(ed, '<h2>a|</h2>');
    expect(ed.state()).toMatchObject({ block: 'h2', inTable: false });
    load(ed, '<table><tbody><tr><td><span style="font-size: 14pt; font-family: &quot;Times New Roman&quot;, serif">x|</span></td></tr></tbody></table><p><br></p>');
    expect(ed.state()).toMatchObject({ block: 'p', inTable: true, size: 14, font: 'Times New Roman' });
  });
});

describe('positions after edits', () => {
  // Counts are kept per top-level block; every kind of edit must leave them right.
  it('agree with a fresh count after edits anywhere', () => {
    ed = makeEditor();
    ed.setHtml('<p>ab</p><ul><li>c<b>d</b></li><li>e<br>f</li></ul><p>g</p><table><tbody><tr><td>h</td></tr></tbody></table><p><br></p>');
    const edits: [string, () => void][] = [
      ['text typed in the middle', () => (ed.root.children[2].firstChild as Text).appendData('xyz')],
      ['a block inserted first', () => ed.root.prepend(Object.assign(document.createElement('p'), { textContent: 'new' }))],
      ['a list item removed', () => ed.root.querySelector('li')?.remove()],
      ['a line break added to a cell', () => ed.root.querySelector('td')?.append(document.createElement('br'))],
      ['a bare text node in the root', () => ed.root.append('loose')],
      ['everything replaced', () => { ed.root.innerHTML = '<h2>only</h2>'; }],
    ];
    for (const [name, edit] of edits) {
      edit();
      const fresh = ed.root.cloneNode(true) as HTMLElement;
      const measure = new Positions(fresh, new ChangeTracker(fresh).reader());
      const walker = document.createTreeWalker(ed.root, NodeFilter.SHOW_ALL);
      const copyWalker = document.createTreeWalker(fresh, NodeFilter.SHOW_ALL);
      for (let n = walker.nextNode(), m = copyWalker.nextNode(); n && m; n = walker.nextNode(), m = copyWalker.nextNode()) {
        const length = n.nodeType === Node.TEXT_NODE ? (n as Text).length : n.childNodes.length;
        for (let o = 0; o <= length; o++) expect(ed.posOf(n, o), `${name}: ${n.nodeName} ${o}`).toBe(measure.posOf(m, o));
      }
    }
  });

  it('map the end of a block that ends with a line break back to itself', () => {
    ed = makeEditor();
    ed.setHtml('<p>x<br></p><p>y</p>');
    const p = ed.root.firstElementChild as HTMLElement;
    const end = ed.posOf(p, p.childNodes.length);
    expect(ed.nodeAt(end)).toEqual([p, 2]);
    ed.setHtml('<hr><p>y</p>');
    expect(ed.nodeAt(ed.posOf(ed.root, 1))).toEqual([ed.root, 1]);
  });
});

describe('destroy', () => {
  it('stops the layout schedule and every listener, takes the pushes away and the column out of the canvas', async () => {
    ed = makeEditor();
    ed.setHtml('<p>a</p>'.repeat(120));
    ed.layout();
    expect(ed.pushes.list().length).toBeGreaterThan(0);
    let heard = 0;
    ed.onLayout = () => heard++;
    ed.onSelection = () => heard++;
    ed.onChange = () => heard++;
    ed.scheduleLayout(true);
    const canvas = ed.scroller;
    ed.destroy();
    ed.caretIn(ed.root.firstElementChild as Element, true);
    ed.root.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: 'x' }));
    await new Promise((r) => setTimeout(r, 150));
    expect(heard).toBe(0);
    expect(document.getAnimations()).toHaveLength(0);
    expect(canvas.childElementCount).toBe(0);
  });
});
