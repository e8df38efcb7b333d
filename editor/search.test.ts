import { afterEach, describe, expect, it } from 'vitest';
import type { Editor } from './editor';
import { findRanges, MAX_MATCHES, stats, type Match, type SearchOptions, type Stats } from './search';
import { load, makeEditor, marked } from '../test-support/editor';

let ed: Editor;
afterEach(() => ed?.scroller.remove());

const of = (html: string) => {
  const root = document.createElement('div');
  root.innerHTML = html;
  return stats([root]);
};
const S = (words: number, chars: number, charsNoSpaces: number, paragraphs: number): Stats => ({ words, chars, charsNoSpaces, paragraphs });

describe('stats', () => {
  it.each<[string, string, Stats]>([
    ['two paragraphs are two words, not one', '<p>one</p><p>two</p>', S(2, 6, 6, 2)],
    ['a line break separates words', '<p>one<br>two</p>', S(2, 6, 6, 1)],
    ['a word partly bold is one word', '<p>he<b>llo</b> wo<i>rld</i></p>', S(2, 11, 10, 1)],
    ["don't, e-mail, 3.14, a_b and rock’n’roll are one word each", "<p>don't e-mail 3.14 a_b rock’n’roll</p>", S(5, 33, 29, 1)],
    ['punctuation alone is no word', '<p>— … !</p>', S(0, 5, 3, 1)],
    ['Cyrillic, Devanagari with its vowel signs, Chinese', '<p>Привет мир हिन्दी 你好</p>', S(4, 20, 17, 1)],
    ['a character outside the basic plane counts two code units', '<p>a😀b</p>', S(2, 4, 4, 1)],
    ['cells count one each, empty ones none', '<table><tbody><tr><td>a</td><td>b c</td></tr><tr><td></td><td><br></td></tr></tbody></table>', S(3, 4, 3, 2)],
    ['cells next to each other do not join words', '<table><tbody><tr><td>ab</td><td>cd</td></tr></tbody></table>', S(2, 4, 4, 2)],
    ['empty and blank paragraphs count characters but are no paragraphs', '<p><br></p><p>   </p><p>\u00a0</p><p>x</p>', S(1, 5, 1, 1)],
    ['a zero-width space adds no character but makes a paragraph', '<p>\u200b</p>', S(0, 0, 0, 1)],
    ['tabs and newlines of code are white space', '<pre>a\tb\nc</pre>', S(3, 5, 3, 1)],
    ['an item holding a nested list counts itself and the nested item', '<ul><li>a<ul><li>b</li></ul>c</li></ul>', S(3, 3, 3, 2)],
    ['a nested list between two runs of an item separates them', '<ul><li>ab<ul><li><br></li></ul>cd</li></ul>', S(2, 4, 4, 1)],
    ['an item holding only a nested list counts once, for the nested item', '<ul><li><ul><li>b</li></ul></li></ul>', S(1, 1, 1, 1)],
    ['headings, quotes and the title are paragraphs too', '<p class="title">T</p><h1>H</h1><blockquote>Q</blockquote>', S(3, 3, 3, 3)],
  ])('%s', (_, html, expected) => {
    expect(of(html)).toEqual(expected);
  });

  it('counts a later part as going on from where the one before left off, never joining their words', () => {
    const a = document.createElement('p');
    a.textContent = 'end';
    const b = document.createElement('p');
    b.textContent = 'start';
    expect(stats([a, b])).toEqual(S(2, 8, 8, 2));
  });

  it('after each kind of edit, counts what a fresh count of the whole document counts', () => {
    ed = makeEditor();
    ed.setHtml('<p>one two</p><ul><li>three</li></ul><p>four</p>');
    const edits: ((root: HTMLElement) => void)[] = [
      (root) => { (root.children[0].firstChild as Text).appendData(' more'); },
      (root) => { root.querySelector('li')!.append(' five six'); },
      (root) => { root.children[2].remove(); },
      (root) => { root.insertAdjacentHTML('beforeend', '<p>a b c</p>'); },
      (root) => { root.append(root.children[0]); },
    ];
    expect(ed.stats()).toEqual(stats([ed.root]));
    for (const edit of edits) {
      edit(ed.root);
      expect(ed.stats()).toEqual(stats([ed.root]));
    }
  });

  it('counts the whole of a long document while it is still going in, and leaves it going in', () => {
    ed = makeEditor();
    const blocks = 5000;
    ed.loadHtml(Array.from({ length: blocks }, (_, i) => `<p>word${i} <b>bo</b>ld</p>`).join(''));
    expect(ed.loading).toBe(true);
    const counted = ed.stats();
    expect(ed.loading).toBe(true);
    expect([counted.words, counted.paragraphs]).toEqual([blocks * 2, blocks]);
  });
});

/** The root's HTML with "[" and "]" around each range; the ranges must not overlap. */
function markRanges(root: HTMLElement, ranges: readonly Match[]): string {
  for (const r of [...ranges].reverse()) {
    (r.endContainer as Text).insertData(r.endOffset, ']');
    (r.startContainer as Text).insertData(r.startOffset, '[');
  }
  return root.innerHTML;
}

const plain: SearchOptions = { matchCase: false, wholeWord: false };
const matchCase: SearchOptions = { matchCase: true, wholeWord: false };
const wholeWord: SearchOptions = { matchCase: false, wholeWord: true };

describe('findRanges', () => {
  it.each<[string, string, string, SearchOptions, string]>([
    ['any case matches without match case', '<p>Cat cat CAT</p>', 'cat', plain, '<p>[Cat] [cat] [CAT]</p>'],
    ['only the exact case with it', '<p>Cat cat CAT</p>', 'cat', matchCase, '<p>Cat [cat] CAT</p>'],
    ['accented letters match across case', '<p>Café CAFÉ cafe</p>', 'café', plain, '<p>[Café] [CAFÉ] cafe</p>'],
    ['Cyrillic and Greek letters match across case', '<p>Мир мир ΣΟΦΙΑ σοφια</p>', 'мир', plain, '<p>[Мир] [мир] ΣΟΦΙΑ σοφια</p>'],
    ['Chinese text matches inside a run of characters', '<p>我们的你好世界</p>', '你好', plain, '<p>我们的[你好]世界</p>'],
    ['a full stop matches a full stop only', '<p>a.b axb</p>', 'a.b', plain, '<p>[a.b] axb</p>'],
    ['every character of expressions is literal', '<p>x (a+b)*[c]? ${d}|e\\f ^g</p>', '(a+b)*[c]? ${d}|e\\f ^g', plain, '<p>x [(a+b)*[c]? ${d}|e\\f ^g]</p>'],
    ['a match may run across formatting', '<p>he<b>llo</b> wor<i>ld</i></p>', 'hello world', plain, '<p>[he<b>llo</b> wor<i>ld]</i></p>'],
    ['a half-bold word is found whole', '<p>un<b>believ</b>able</p>', 'unbelievable', plain, '<p>[un<b>believ</b>able]</p>'],
    ['a match starts in the later node and ends in the earlier one at a seam', '<p>x<b>ab</b>y</p>', 'ab', plain, '<p>x<b>[ab]</b>y</p>'],
    ['never across two paragraphs', '<p>one</p><p>two</p>', 'onetwo', plain, '<p>one</p><p>two</p>'],
    ['never across two cells', '<table><tbody><tr><td>ab</td><td>cd</td></tr></tbody></table>', 'bc', plain, '<table><tbody><tr><td>ab</td><td>cd</td></tr></tbody></table>'],
    ['the text of an item does not join across its nested list', '<ul><li>a<ul><li>x</li></ul>b</li></ul>', 'ab', plain, '<ul><li>a<ul><li>x</li></ul>b</li></ul>'],
    ['an item holding a nested list is searched in document order around it', '<ul><li>ab<ul><li>ab</li></ul>ab</li></ul><p>ab</p>', 'ab', plain, '<ul><li>[ab]<ul><li>[ab]</li></ul>[ab]</li></ul><p>[ab]</p>'],
    ['whole words: not inside a longer word', '<p>cat cats concat</p>', 'cat', wholeWord, '<p>[cat] cats concat</p>'],
    ['whole words: not with a digit or underscore attached', '<p>cat1 _cat cat_ cat</p>', 'cat', wholeWord, '<p>cat1 _cat cat_ [cat]</p>'],
    ['whole words: a full stop or a space may follow', '<p>cat. cat end</p>', 'cat', wholeWord, '<p>[cat]. [cat] end</p>'],
    ['whole words: letters of other scripts count as letters', '<p>éte été</p>', 'été', wholeWord, '<p>éte [été]</p>'],
    ['overlapping occurrences are found one after the other', '<p>aaaa</p>', 'aa', plain, '<p>[aa][aa]</p>'],
    ['an empty text finds nothing', '<p>abc</p>', '', plain, '<p>abc</p>'],
  ])('%s', (_, html, query, options, expected) => {
    const root = document.createElement('div');
    root.innerHTML = html;
    expect(markRanges(root, findRanges(root, query, options))).toBe(expected);
  });

  it('collects the first 20,000 of 30,000 occurrences, in document order', () => {
    const root = document.createElement('div');
    root.innerHTML = '<p>ab ab ab</p>'.repeat(10_000);
    const ranges = findRanges(root, 'ab', plain);
    expect(ranges.length).toBe(MAX_MATCHES);
    const last = ranges[MAX_MATCHES - 1];
    expect([Array.from(root.children).indexOf(last.startContainer.parentElement as Element), last.startOffset]).toEqual([6666, 3]);
  });
});

describe('the editor\'s find and replace', () => {
  it('paints matches without touching the content, the history or the change notification', () => {
    ed = makeEditor();
    ed.setHtml('<p>one two one</p>');
    let changes = 0;
    ed.onChange = () => changes++;
    const before = ed.getHtml();
    const ranges = ed.find('one', plain);
    ed.markCurrent(ranges[1]);
    expect(CSS.highlights.get('find')?.size).toBe(2);
    expect(CSS.highlights.get('find-cur')?.size).toBe(1);
    ed.clearFind();
    expect([CSS.highlights.has('find'), CSS.highlights.has('find-cur')]).toEqual([false, false]);
    expect([ed.getHtml(), ed.canUndo(), changes]).toEqual([before, false, 0]);
  });

  it('after each kind of edit, a search again finds what a fresh search of the whole document finds', () => {
    ed = makeEditor();
    ed.setHtml('<p>ab x</p><ul><li>ab</li><li>y</li></ul><p>z</p><table><tbody><tr><td>ab</td></tr></tbody></table>');
    const edits: ((root: HTMLElement) => void)[] = [
      (root) => { (root.children[0].firstChild as Text).appendData(' ab'); },
      (root) => { root.querySelectorAll('li')[1].append(' ab'); },
      (root) => { root.children[0].remove(); },
      (root) => { root.append(root.children[0]); },
      (root) => { root.insertAdjacentHTML('afterbegin', '<h1>ab ab</h1>'); },
      (root) => { root.querySelector('td')!.textContent = 'none'; },
      (root) => { root.querySelector('li')!.innerHTML = 'a<b>b</b>'; },
    ];
    const show = (ranges: readonly Match[]) => ranges.map((r) => `${r.startContainer.parentElement?.tagName}:${r.startOffset}-${r.endOffset}`);
    ed.find('ab', plain);
    for (const edit of edits) {
      edit(ed.root);
      expect(show(ed.find('ab', plain))).toEqual(show(findRanges(ed.root, 'ab', plain)));
    }
  });

  it('paints only the matches near the view, and those scrolled to', async () => {
    ed = makeEditor();
    ed.setHtml('<p>match</p>'.repeat(2000));
    ed.layout();
    const ranges = ed.find('match', plain);
    // Painted ranges by the paragraph they lie in.
    const painted = () => Array.from(CSS.highlights.get('find') ?? [], (r) => r.startContainer.parentNode);
    const paragraph = (i: number) => ranges[i].startContainer.parentNode;
    expect(ranges.length).toBe(2000);
    expect(painted().length).toBeGreaterThan(0);
    expect(painted().length).toBeLessThan(200);
    expect(painted()).toContain(paragraph(0));
    ed.scroller.scrollTop = ed.scroller.scrollHeight;
    await new Promise((done) => setTimeout(done, 100));
    expect(painted()).toContain(paragraph(1999));
    expect(painted()).not.toContain(paragraph(0));
  });

  it('removes the highlight when nothing is found', () => {
    ed = makeEditor();
    ed.setHtml('<p>abc</p>');
    ed.find('b', plain);
    ed.find('zzz', plain);
    expect(CSS.highlights.has('find')).toBe(false);
  });

  it('searches a long document that is still going in, whole', () => {
    ed = makeEditor();
    ed.loadHtml('<p>needle hay</p>'.repeat(5000));
    expect(ed.loading).toBe(true);
    expect(ed.find('needle', plain).length).toBe(5000);
  });

  it.each<[string, string, string, string, string]>([
    ['across formatting, in the formatting of the first character replaced', '<p>he<b>llo</b> x <i>hello</i></p>', 'hello', 'bye', '<p>bye x <i>bye</i></p>'],
    ['of part of a formatted run, keeping the rest of it', '<p>a<b>bcd</b></p>', 'ab', 'x', '<p>x<b>cd</b></p>'],
    ['starting in a formatted run, in its formatting', '<p>x <b>re</b>port.</p>', 'report', 'memo', '<p>x <b>memo</b>.</p>'],
    ['with nothing: the matches go', '<p>a-b-<b>-</b>c</p>', '-', '', '<p>abc</p>'],
    ['in cells and items', '<p>p</p><table><tbody><tr><td>xa</td></tr></tbody></table><ul><li>ax</li></ul>', 'x', 'y', '<p>p</p><table><tbody><tr><td>ya</td></tr></tbody></table><ul><li>ay</li></ul>'],
  ])('replaces all %s as one undo step', (_, html, query, replacement, expected) => {
    ed = makeEditor();
    ed.setHtml(html);
    const start = ed.getHtml();
    ed.replaceAll(ed.find(query, plain), replacement);
    expect(ed.getHtml()).toBe(expected);
    ed.undo();
    expect(ed.getHtml()).toBe(start);
  });

  it.each<[string, string, string, string]>([
    ['a caret after replaced matches keeps its place in the text', '<p>aXbX|cX</p>', 'X', '<p>aYYbYY|cYY</p>'],
    ['a selection across replaced matches keeps its ends', '<p>X[aXb]X</p>', 'X', '<p>YY[aYYb]YY</p>'],
    ['a caret inside a match goes to where its replacement starts', '<p>aX|Xb</p>', 'XX', '<p>a|YYb</p>'],
  ])('%s', (_, before, query, after) => {
    ed = makeEditor();
    load(ed, before);
    ed.replaceAll(ed.find(query, matchCase), 'YY');
    expect(marked(ed)).toBe(after);
  });

  it('replaces 10,000 matches as one undo step that undo restores exactly, leaving one text node per paragraph', () => {
    ed = makeEditor();
    ed.setHtml('<p>alpha <b>beta</b> alpha gamma</p>'.repeat(5000));
    const start = ed.getHtml();
    ed.replaceAll(ed.find('alpha', plain), 'omega');
    expect(ed.find('alpha', plain).length).toBe(0);
    expect(ed.find('omega', plain).length).toBe(10_000);
    expect(ed.root.firstElementChild?.childNodes.length).toBe(3);
    ed.undo();
    expect(ed.getHtml()).toBe(start);
    expect(ed.canUndo()).toBe(false);
  });
});

describe('headings', () => {
  const DOC = '<p class="title">T</p><h1>One</h1><h2>  </h2><p>x</p><h3>Three</h3><h4>Four</h4><hr class="pb"><h2> Two </h2><ul><li><h1>no</h1></li></ul>';

  it('lists top-level headings of levels 1 to 4 and the title, leaving out blank ones', () => {
    ed = makeEditor();
    ed.setHtml(DOC);
    expect(ed.headings().map((h) => `${h.tagName}:${h.textContent}`)).toEqual(['P:T', 'H1:One', 'H3:Three', 'H4:Four', 'H2: Two ']);
  });

  it('gives levels 1 to 3 with the page each stands on', () => {
    ed = makeEditor();
    ed.setHtml(DOC);
    ed.layout();
    expect(ed.headingPages()).toEqual([
      { level: 1, text: 'One', page: 1 }, { level: 3, text: 'Three', page: 1 }, { level: 2, text: 'Two', page: 2 },
    ]);
  });
});
