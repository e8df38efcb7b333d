import { afterEach, describe, expect, it } from 'vitest';
import type { Editor } from './editor';
import { stats, type Stats } from './search';
import { makeEditor } from '../test-support/editor';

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
