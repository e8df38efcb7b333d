import { afterEach, describe, expect, it } from 'vitest';
import { ensureContent } from './normalise';

const IMG = 'data:image/png;base64,iVBORw0KGgo=';

// Trees are built from XHTML so that shapes the HTML parser would repair on its
// own (a list inside a paragraph) reach the normaliser as written.
function rootWith(markup: string): HTMLElement {
  const root = document.createElement('div');
  root.contentEditable = 'true';
  const xml = new DOMParser().parseFromString(`<div xmlns="http://www.w3.org/1999/xhtml">${markup}</div>`, 'application/xhtml+xml');
  for (const n of [...xml.documentElement.childNodes]) root.append(document.importNode(n, true));
  document.body.append(root);
  return root;
}

afterEach(() => {
  document.body.replaceChildren();
});

describe('ensureContent', () => {
  it.each<[string, string, string]>([
    ['fills an empty root with one empty paragraph', '', '<p><br/></p>'],
    ['wraps text left in the root in a paragraph', 'abc<p>d</p>', '<p>abc</p><p>d</p>'],
    ['gives each inline node in the root a paragraph of its own', 'a<b>b</b><p>c</p>', '<p>a</p><p><b>b</b></p><p>c</p>'],
    ['turns a DIV in the root into a P with the same children', '<div>a<b>b</b></div>', '<p>a<b>b</b></p>'],
    ['removes white space between blocks', '<p>a</p>\n <p>b</p>', '<p>a</p><p>b</p>'],
    ['keeps a root of white space alone', ' ', ' '],
    ['moves a list in a list into the item before it', '<ul><li>a</li><ul><li>b</li></ul></ul>', '<ul><li>a<ul><li>b</li></ul></li></ul>'],
    ['makes an item for a nested list with none before it', '<ol><ol><li>b</li></ol></ol>', '<ol><li><ol><li>b</li></ol></li></ol>'],
    ['puts loose content of a list into one item up to the next item', '<ul>a<b>b</b><li>c</li>d</ul>',
      '<ul><li>a<b>b</b></li><li>c</li><li>d</li></ul>'],
    ['removes a list left without children', '<ul> </ul><p>a</p>', '<p>a</p>'],
    ['lifts two paragraphs out of a quote in order and removes the quote', '<blockquote><p>first</p><p>second</p></blockquote>',
      '<p>first</p><p>second</p>'],
    ['lifts a list out of a paragraph behind it', '<p>a<ul><li>b</li></ul></p><p>c</p>', '<p>a</p><ul><li>b</li></ul><p>c</p>'],
    ['lifts blocks nested in lifted blocks in order', '<p>x<blockquote><p>a</p><p>b</p></blockquote></p>',
      '<p>x</p><p>a</p><p>b</p>'],
    ['keeps both rules lifted from a paragraph', '<p><hr/><hr/></p>', '<hr/><hr/><p><br/></p>'],
    ['dissolves a paragraph into its list item', '<ul><li><p>a</p></li></ul>', '<ul><li>a</li></ul>'],
    ['puts a line break before a paragraph that followed text in an item', '<ul><li>a<p>b</p></li></ul>', '<ul><li>a<br/>b</li></ul>'],
    ['keeps a line break between two dissolved paragraphs', '<ul><li><p>a<br/></p><p>b</p></li></ul>', '<ul><li>a<br/>b</li></ul>'],
    ['drops the trailing line break of the last dissolved paragraph', '<ul><li><p>a<br/></p><ul><li>b</li></ul></li></ul>',
      '<ul><li>a<ul><li>b</li></ul></li></ul>'],
    ['keeps a lone line break of an empty dissolved paragraph', '<ul><li><p><br/></p></li></ul>', '<ul><li><br/></li></ul>'],
    ['dissolves a quote in a cell, then the paragraphs it held', '<table><tbody><tr><td><blockquote><p>a</p></blockquote></td></tr></tbody></table>',
      '<p><br/></p><table><tbody><tr><td>a</td></tr></tbody></table><p><br/></p>'],
    ['moves a table out of a list item after the list', '<ul><li>a<table><tbody><tr><td>t</td></tr></tbody></table></li></ul><p>z</p>',
      '<ul><li>a</li></ul><table><tbody><tr><td>t</td></tr></tbody></table><p>z</p>'],
    ['leaves an item emptied by a moved rule holding a line break', '<ol><li><hr/><hr/></li><li>b</li></ol><p>z</p>',
      '<ol><li><br/></li><li>b</li></ol><hr/><hr/><p>z</p>'],
    ['adds a paragraph after a table at the end', '<p>a</p><table><tbody><tr><td>t</td></tr></tbody></table>',
      '<p>a</p><table><tbody><tr><td>t</td></tr></tbody></table><p><br/></p>'],
    ['adds a paragraph after a rule at the end', '<p>a</p><hr class="pb"/>', '<p>a</p><hr class="pb"/><p><br/></p>'],
    ['adds a paragraph before a table at the start', '<table><tbody><tr><td>t</td></tr></tbody></table><p>a</p>',
      '<p><br/></p><table><tbody><tr><td>t</td></tr></tbody></table><p>a</p>'],
    ['adds nothing before a rule at the start', '<hr/><p>a</p>', '<hr/><p>a</p>'],
  ])('%s', (_name, before, after) => {
    const root = rootWith(before);
    ensureContent(root);
    expect(root.innerHTML).toBe(after.replace(/\/>/g, '>'));
  });

  it.each<[string, string, boolean]>([
    ['an empty paragraph', '<p><br/></p>', true],
    ['an empty root', '', true],
    ['a title paragraph', '<p class="title"><br/></p>', false],
    ['a paragraph holding only an image', `<p><img src="${IMG}"/></p>`, false],
    ['a paragraph with text', '<p>a</p>', false],
    ['two empty paragraphs', '<p><br/></p><p><br/></p>', false],
    ['an empty heading', '<h1><br/></h1>', false],
  ])('marks the root empty for %s: %s', (_name, html, empty) => {
    const root = rootWith(html);
    root.classList.toggle('is-empty', !empty);
    ensureContent(root);
    expect(root.classList.contains('is-empty')).toBe(empty);
  });

  it('keeps the caret in a text node that a repair moves into a new paragraph', () => {
    const root = rootWith('<p>a</p>hello');
    const text = root.lastChild as Text;
    getSelection()!.setBaseAndExtent(text, 2, text, 4);
    ensureContent(root);
    const sel = getSelection()!;
    expect(root.innerHTML).toBe('<p>a</p><p>hello</p>');
    expect([sel.anchorNode, sel.anchorOffset, sel.focusNode, sel.focusOffset]).toEqual([text, 2, text, 4]);
  });

  it('keeps a backward selection across a dissolved paragraph', () => {
    const root = rootWith('<ul><li>x<p>hello</p></li></ul>');
    const text = root.querySelector('p')!.firstChild as Text;
    getSelection()!.setBaseAndExtent(text, 5, text, 1);
    ensureContent(root);
    const sel = getSelection()!;
    expect([sel.anchorNode, sel.anchorOffset, sel.focusNode, sel.focusOffset]).toEqual([text, 5, text, 1]);
  });

  it('changes nothing in a normal document, not even the selection', () => {
    const root = rootWith('<p class="title">T</p><ul><li>a<ol><li>b</li></ol></li></ul><p>x <b>y</b></p>' +
      '<table><tbody><tr><td>c<br/>d</td></tr></tbody></table><hr/><p><br/></p>');
    const text = root.querySelector('b')!.firstChild!;
    getSelection()!.collapse(text, 1);
    const range = getSelection()!.getRangeAt(0);
    const records: MutationRecord[] = [];
    const observer = new MutationObserver((r) => records.push(...r));
    observer.observe(root, { subtree: true, childList: true, attributes: true, characterData: true });
    ensureContent(root);
    records.push(...observer.takeRecords());
    observer.disconnect();
    expect(records.map((r) => `${r.type} ${r.attributeName ?? ''}`)).toEqual([]);
    expect(getSelection()!.getRangeAt(0)).toBe(range);
  });
});

describe('ensureContent after an edit', () => {
  // After the first run only the blocks an edit touched are searched; a repair
  // inside a block that was normal before must still happen, in the same way as on
  // a freshly loaded tree.
  const xhtml = (markup: string) => {
    const xml = new DOMParser().parseFromString(`<div xmlns="http://www.w3.org/1999/xhtml">${markup}</div>`, 'application/xhtml+xml');
    return [...xml.documentElement.childNodes].map((n) => document.importNode(n, true));
  };
  it.each<[string, string, string]>([
    ['a list put into a list', 'ul', '<ul><li>b</li></ul>'],
    ['a quote put into a paragraph', 'p', '<blockquote>q</blockquote>'],
    ['a paragraph put into an item', 'li', '<p>x</p>'],
    ['a rule put into an item', 'li', '<hr/>'],
    ['text put straight into a list', 'ol', 'loose'],
    ['a DIV added to the root', '', '<div>d</div>'],
    ['text added to the root', '', 'loose'],
    ['a paragraph holding a list added to the root', '', '<p>p<ul><li>i</li></ul></p>'],
  ])('%s', (_name, where, markup) => {
    const start = '<p>first</p><ul><li>a</li></ul><p>middle</p><ol><li>c</li></ol><p>last</p>';
    const root = rootWith(start);
    ensureContent(root);
    const target = where ? root.querySelector(where) as Element : root;
    target.append(...xhtml(markup));
    // A copy is a root never seen before, so it is normalised whole.
    const expected = document.body.appendChild(root.cloneNode(true) as HTMLElement);
    ensureContent(expected);
    ensureContent(root);
    expect(root.innerHTML).toBe(expected.innerHTML);
  });
});
