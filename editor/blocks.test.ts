import { afterEach, describe, expect, it } from 'vitest';
import { retag, splitListAt } from './blocks';
import type { Editor } from './editor';
import { cases } from '../test-support/edit-cases';
import { load, makeEditor } from '../test-support/editor';

let ed: Editor;
afterEach(() => ed?.scroller.remove());



describe('setBlock', () => cases({
  'makes three paragraphs headings': ['<p>[a</p><p>b</p><p>c]</p>', (e) => e.setBlock('h2'), '<h2>[a</h2><h2>b</h2><h2>c]</h2>'],
  'leaves a cell in the selection alone': [
    '<p>[a</p><table><tbody><tr><td>b</td></tr></tbody></table><p>c]</p>', (e) => e.setBlock('h2'),
    '<h2>[a</h2><table><tbody><tr><td>b</td></tr></tbody></table><h2>c]</h2>',
  ],
  'takes an item of a top-level list out between the halves of its list': [
    '<ol><li>a</li><li>b|</li><li>c</li></ol>', (e) => e.setBlock('h2'), '<ol><li>a</li></ol><h2>b|</h2><ol start="2"><li>c</li></ol>',
  ],
  'leaves items as they are for a paragraph': ['<ul><li>a|</li></ul>', (e) => e.setBlock('p'), '<ul><li>a|</li></ul>'],
  'leaves items of nested lists': ['<ul><li>a<ul><li>b|</li></ul></li></ul>', (e) => e.setBlock('h1'), '<ul><li>a<ul><li>b|</li></ul></li></ul>'],
  'makes code of plain text with newlines': ['<p><b>bo|ld</b><br>next</p>', (e) => e.setBlock('pre'), '<pre>bo|ld\nnext</pre>'],
  'keeps an empty block open as code': ['<p>|<br></p>', (e) => e.setBlock('pre'), '<pre>|<br></pre>'],
  'keeps a line ended by a break as code': ['<p>a|<br><br></p>', (e) => e.setBlock('pre'), '<pre>a|\n</pre>'],
  'keeps only the alignment of a heading made a title': [
    '<h2 style="text-align: center" class="x">a|b</h2>', (e) => e.setBlock('title'), '<p style="text-align: center" class="title">a|b</p>',
  ],
  'turns a title into a subtitle in place': ['<p class="title">a|</p>', (e) => e.setBlock('subtitle'), '<p class="subtitle">a|</p>'],
  'makes a quote of a paragraph': ['<p>a|</p>', (e) => e.setBlock('blockquote'), '<blockquote>a|</blockquote>'],
}));

describe('alignment, line height and spacing', () => cases({
  'centres every block of the selection, items and cells too': [
    '<p>[a</p><ul><li>b</li></ul><table><tbody><tr><td>c]</td></tr></tbody></table><p>d</p>', (e) => e.setAlign('center'),
    '<p style="text-align: center;">[a</p><ul><li style="text-align: center;">b</li></ul><table><tbody><tr><td style="text-align: center;">c]</td></tr></tbody></table><p>d</p>',
  ],
  'left alignment removes the property and an emptied style': ['<p style="text-align: right">a|</p>', (e) => e.setAlign('left'), '<p>a|</p>'],
  'left alignment keeps other properties': [
    '<p style="text-align: right; margin-left: 48px">a|</p>', (e) => e.setAlign('left'), '<p style="margin-left: 48px;">a|</p>',
  ],
  'sets a unitless line height': ['<p>a|</p>', (e) => e.setLineHeight(1.5), '<p style="line-height: 1.5;">a|</p>'],
  'removes the line height': ['<p style="line-height: 2">a|</p>', (e) => e.setLineHeight(null), '<p>a|</p>'],
  'sets space before and after, zero as 0px': ['<p>a|</p>', (e) => e.setSpacing(16, 0), '<p style="margin-top: 16px; margin-bottom: 0px;">a|</p>'],
  'leaves a side without a value alone': [
    '<p style="margin-top: 4px; margin-bottom: 8px">a|</p>', (e) => e.setSpacing(null, 0), '<p style="margin-top: 4px; margin-bottom: 0px;">a|</p>',
  ],
}));

describe('indent and outdent outside lists', () => {
  const margins = (steps: ('in' | 'out')[], start = '') => {
    ed = makeEditor();
    load(ed, `<p${start}>a|</p>`);
    return steps.map((s) => {
      if (s === 'in') ed.indent();
      else ed.outdent();
      return (ed.root.firstElementChild as HTMLElement).style.marginLeft;
    });
  };

  it('indents by 48px up to 480px, where it stays', () => {
    expect(margins(Array(11).fill('in'))).toEqual(['48px', '96px', '144px', '192px', '240px', '288px', '336px', '384px', '432px', '480px', '480px']);
  });

  it('outdents by 48px; 48px or less removes the margin', () => {
    expect(margins(['out'], ' style="margin-left: 480px"')).toEqual(['432px']);
    expect(margins(['out', 'out'], ' style="margin-left: 50px"')).toEqual(['2px', '']);
    expect(margins(['out'], ' style="margin-left: 3em"')).toEqual(['']);
    expect(ed.getHtml()).toBe('<p>a</p>');
  });

  it('reads the number of a margin in any unit', () => {
    expect(margins(['in'], ' style="margin-left: 2em"')).toEqual(['50px']);
  });

  it('leaves cells unindented', () => {
    ed = makeEditor();
    load(ed, '<p>[a</p><table><tbody><tr><td>b]</td></tr></tbody></table><p>c</p>');
    ed.indent();
    expect(ed.getHtml()).toBe('<p style="margin-left: 48px;">a</p><table><tbody><tr><td>b</td></tr></tbody></table><p>c</p>');
  });
});

describe('lists', () => cases({
  'outdenting item 3 of 4 splits the numbering around a paragraph': [
    '<ol><li>a</li><li>b</li><li>c|</li><li>d</li></ol>', (e) => e.outdent(),
    '<ol><li>a</li><li>b</li></ol><p>c|</p><ol start="3"><li>d</li></ol>',
  ],
  'outdenting a first item leaves a paragraph before the rest': [
    '<ol><li>|a</li><li>b</li></ol>', (e) => e.outdent(), '<p>|a</p><ol><li>b</li></ol>',
  ],
  'outdenting continues from a given start': [
    '<ol start="5"><li>a</li><li>b|</li><li>c</li></ol>', (e) => e.outdent(), '<ol start="5"><li>a</li></ol><p>b|</p><ol start="6"><li>c</li></ol>',
  ],
  'outdenting an item places its nested list after it at the top level': [
    '<ul><li>a|<ul><li>x</li><li>y</li></ul></li><li>b</li></ul>', (e) => e.outdent(),
    '<p>a|</p><ul><li>x</li><li>y</li></ul><ul><li>b</li></ul>',
  ],
  'outdenting an item keeps its alignment on the paragraph': [
    '<ul><li style="text-align: center">a|</li></ul>', (e) => e.outdent(), '<p style="text-align: center">a|</p>',
  ],
  'outdenting a nested item lifts it after its parent item': [
    '<ul><li>a<ul><li>x</li><li>y|</li><li>z</li></ul></li></ul>', (e) => e.outdent(),
    '<ul><li>a<ul><li>x</li></ul></li><li>y|<ul><li>z</li></ul></li></ul>',
  ],
  'bullets make one list of plain paragraphs': ['<p>[a</p><h2>b</h2><blockquote>c]</blockquote>', (e) => e.toggleList('ul'), '<ul><li>[a</li><li>b</li><li>c]</li></ul>'],
  'bullets in a bulleted list turn the items back into paragraphs': [
    '<ul><li>[a</li><li>b]</li></ul>', (e) => e.toggleList('ul'), '<p>[a</p><p>b]</p>',
  ],
  'numbering converts the whole bulleted list around the caret': [
    '<ul><li>a</li><li>b|</li><li>c<ul><li>d</li></ul></li></ul>', (e) => e.toggleList('ol'),
    '<ol><li>a</li><li>b|</li><li>c<ul><li>d</li></ul></li></ol>',
  ],
  'a square marker restyles the nested list at the caret': [
    '<ul><li>a<ul><li>b|</li></ul></li></ul>', (e) => e.toggleList('ul', 'square'),
    '<ul><li>a<ul style="list-style-type: square;"><li>b|</li></ul></li></ul>',
  ],
  'the default marker restores the default and keeps the list': [
    '<ul style="list-style-type: square"><li>b|</li></ul>', (e) => e.toggleList('ul', ''), '<ul><li>b|</li></ul>',
  ],
  'a numbering style on paragraphs makes a styled list': [
    '<p>a|</p>', (e) => e.toggleList('ol', 'lower-roman'), '<ol style="list-style-type: lower-roman;"><li>a|</li></ol>',
  ],
  'a numbering style on bullets converts and styles them': [
    '<ul style="list-style-type: square"><li>a|</li></ul>', (e) => e.toggleList('ol', 'upper-alpha'), '<ol style="list-style-type: upper-alpha;"><li>a|</li></ol>',
  ],
  'empty paragraphs become empty items': ['<p>[<br></p><p>b]</p>', (e) => e.toggleList('ol'), '<ol><li>[<br></li><li>b]</li></ol>'],
}));

describe('retag and splitListAt', () => {
  it('retag keeps the element and its attributes when the tag stays', () => {
    ed = makeEditor();
    ed.setHtml('<p style="color: red" class="title">a</p>');
    const p = ed.root.firstElementChild as HTMLElement;
    expect(retag(p, 'p')).toBe(p);
    expect(ed.getHtml()).toBe('<p style="color: red">a</p>');
  });

  it('splitListAt removes a list left without items', () => {
    ed = makeEditor();
    ed.setHtml('<ul><li>only</li></ul>');
    const p = document.createElement('p');
    p.textContent = 'instead';
    splitListAt(ed.root.querySelector('li') as HTMLElement, p);
    expect(ed.getHtml()).toBe('<p>instead</p>');
  });
});
