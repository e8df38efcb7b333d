import { afterEach, describe, expect, it } from 'vitest';
import type { Editor } from './editor';
import { nextSize } from './inline';
import { cases } from '../test-support/edit-cases';
import { load, makeEditor, marked } from '../test-support/editor';

let ed: Editor;
afterEach(() => ed?.scroller.remove());



describe('font size and family', () => {
  cases({
    'one span over pieces of other sizes, inner sizes gone, inner colours kept': [
      '<p>[<span style="font-size: 10pt">a</span><span style="font-size: 20pt; color: red">b</span>c]</p>', (e) => e.setFontSize(13),
      '<p>[<span style="font-size: 13pt;">a<span style="color: red;">b</span>c]</span></p>',
    ],
    'rounds to a half point': ['<p>[ab]</p>', (e) => e.setFontSize(10.26), '<p>[<span style="font-size: 10.5pt;">ab]</span></p>'],
    'at least 1pt': ['<p>[ab]</p>', (e) => e.setFontSize(0.2), '<p>[<span style="font-size: 1pt;">ab]</span></p>'],
    'at most 1638pt': ['<p>[ab]</p>', (e) => e.setFontSize(2000), '<p>[<span style="font-size: 1638pt;">ab]</span></p>'],
    'a family with a space is quoted': ['<p>[ab]</p>', (e) => e.setFont('Times New Roman'), '<p>[<span style="font-family: &quot;Times New Roman&quot;;">ab]</span></p>'],
    'a family over two paragraphs': [
      '<p>a[b</p><p>c]d</p>', (e) => e.setFont('Georgia'),
      '<p>a[<span style="font-family: Georgia;">b</span></p><p><span style="font-family: Georgia;">c]</span>d</p>',
    ],
    'a collapsed caret gets a span for what is typed next': [
      '<p>a|b</p>', (e) => e.setFontSize(20), '<p>a<span style="font-size: 20pt;">\u200b|</span>b</p>',
    ],
  });

  it('text typed after a size chosen at the caret takes the size', () => {
    ed = makeEditor();
    load(ed, '<p>a|</p>');
    ed.setFontSize(20);
    ed.insertText('big');
    expect(marked(ed)).toBe('<p>a<span style="font-size: 20pt;">\u200bbig|</span></p>');
  });

  it.each([
    [11, 1, 12], [10.5, 1, 11], [72, 1, 90], [90, 1, 100], [95, 1, 110], [8, -1, 7], [1, -1, 1], [11.5, -1, 11], [100, -1, 72], [12, -1, 11],
  ])('the ladder from %s in direction %s gives %s', (from, direction, to) => {
    expect(nextSize(from, direction)).toBe(to);
  });

  it('grows and shrinks the size at the caret', () => {
    ed = makeEditor();
    load(ed, '<p><span style="font-size: 72pt">[big]</span></p>');
    ed.growFont(1);
    expect(ed.state().size).toBe(90);
    ed.growFont(-1);
    ed.growFont(-1);
    expect(ed.state().size).toBe(48);
  });
});

describe('toggles and colours', () => cases({
  'bold over partly bold text makes one bold run': ['<p>[a<b>b</b>c]d</p>', (e) => e.exec('bold'), '<p>[<b>abc]</b>d</p>'],
  'bold over bold text takes it off, splitting the element': ['<p><b>a[b]c</b></p>', (e) => e.exec('bold'), '<p><b>a[</b>b]<b>c</b></p>'],
  'bold off takes strong and bold styles off and keeps the rest': [
    '<p><strong>[a</strong><span style="font-weight: bold; color: red">b]</span></p>', (e) => e.exec('bold'), '<p>[a<span style="color: red;">b]</span></p>',
  ],
  'bold off in a heading bold by its style writes normal weight': ['<h3>[ab]</h3>', (e) => e.exec('bold'), '<h3>[<span style="font-weight: normal;">ab]</span></h3>'],
  'italic off in a quote writes a normal style': ['<blockquote>a[b]</blockquote>', (e) => e.exec('italic'), '<blockquote>a[<span style="font-style: normal;">b]</span></blockquote>'],
  'bold over paragraphs, items and cells': [
    '<p>a[b</p><ul><li>c</li></ul><table><tbody><tr><td>d]e</td></tr></tbody></table><p>f</p>', (e) => e.exec('bold'),
    '<p>a[<b>b</b></p><ul><li><b>c</b></li></ul><table><tbody><tr><td><b>d]</b>e</td></tr></tbody></table><p>f</p>',
  ],
  'underline off splits a link-free underline': ['<p><u>a[b<i>c</i>]d</u></p>', (e) => e.exec('underline'), '<p><u>a[</u>b<i>c]</i><u>d</u></p>'],
  'subscript on superscript leaves it subscript only': ['<p>x<sup>[2]</sup></p>', (e) => e.exec('subscript'), '<p>x[<sub>2]</sub></p>'],
  'strike-through': ['<p>[ab]</p>', (e) => e.exec('strikeThrough'), '<p>[<s>ab]</s></p>'],
  'a colour is a styled span': ['<p>[ab]</p>', (e) => e.setColor('#ff0000'), '<p>[<span style="color: rgb(255, 0, 0);">ab]</span></p>'],
  // The document's own colour and no background need no span at all.
  'no colour is the document colour': ['<p><span style="color: red">[ab]</span></p>', (e) => e.setColor(null), '<p>[ab]</p>'],
  'no highlight is a transparent background': ['<p><span style="background-color: yellow">[ab]</span></p>', (e) => e.setHighlight(null), '<p>[ab]</p>'],
  'no colour inside a coloured heading writes the document colour': [
    '<h2>[ab]</h2>', (e) => e.setColor(null), '<h2>[<span style="color: rgb(31, 31, 31);">ab]</span></h2>',
  ],
}));

describe('changeCase', () => {
  cases({
    sentence: ['<p>[hello WORLD. how ARE you]</p>', (e) => e.changeCase('sentence'), '<p>[Hello world. How are you]</p>'],
    title: ['<p>[the QUICK fox]</p>', (e) => e.changeCase('title'), '<p>[The Quick Fox]</p>'],
    toggle: ['<p>[Hello]</p>', (e) => e.changeCase('toggle'), '<p>[hELLO]</p>'],
    upper: ['<p>a[b<b>c</b></p><p>d]e</p>', (e) => e.changeCase('upper'), '<p>a[B<b>C</b></p><p>D]e</p>'],
    'lower, backwards': ['<p>A]BC[D</p>', (e) => e.changeCase('lower'), '<p>A]bc[D</p>'],
    'title after an opening quote and across formatting': [
      '<p>[“war <i>and</i> (peace)”]</p>', (e) => e.changeCase('title'), '<p>[“War <i>And</i> (Peace)”]</p>',
    ],
  });

  it('grows the text where case mapping does, and keeps the selection over it', () => {
    ed = makeEditor();
    load(ed, '<p>[straße] x</p>');
    ed.changeCase('upper');
    expect(marked(ed)).toBe('<p>[STRASS]E x</p>');
  });

  it('does nothing and takes no step for a collapsed selection', () => {
    ed = makeEditor();
    load(ed, '<p>ab|c</p>');
    ed.changeCase('upper');
    expect(ed.getHtml()).toBe('<p>abc</p>');
    expect(ed.canUndo()).toBe(false);
  });
});

describe('format painter', () => {
  it('copies the format at the caret', () => {
    ed = makeEditor();
    load(ed, '<p><span style="background-color: yellow"><b><i><span style="color: red; font-size: 14pt; font-family: Georgia">a|b</span></i></b></span></p>');
    expect(ed.copyFormat()).toEqual({
      bold: true, italic: true, underline: false, strike: false, font: 'Georgia', size: 14, color: 'rgb(255, 0, 0)', bg: 'yellow',
    });
  });

  it('pastes it over a selection as three steps: the toggles and colours, the family, the size', () => {
    ed = makeEditor();
    load(ed, '<p>[plain] text</p>');
    ed.pasteFormat({ bold: true, italic: false, underline: true, strike: false, font: 'Georgia', size: 14, color: 'rgb(255, 0, 0)', bg: null });
    const st = ed.state();
    expect([st.bold, st.italic, st.underline, st.font, st.size]).toEqual([true, false, true, 'Georgia', 14]);
    expect(ed.root.textContent).toBe('plain text');
    ed.undo();
    ed.undo();
    ed.undo();
    expect(ed.getHtml()).toBe('<p>plain text</p>');
  });

  it('does nothing with a collapsed selection', () => {
    ed = makeEditor();
    load(ed, '<p>ab|</p>');
    ed.pasteFormat({ bold: true, italic: true, underline: true, strike: true, font: 'Georgia', size: 30, color: 'red', bg: 'blue' });
    expect(ed.getHtml()).toBe('<p>ab</p>');
    expect(ed.canUndo()).toBe(false);
  });
});

describe('clearFormatting', () => cases({
  'a heading becomes a plain paragraph without bold, links or alignment': [
    '<h2 style="text-align: center"><b>[ab</b> <a href="https://x.test/">c]</a></h2>', (e) => e.clearFormatting(), '<p>[ab c]</p>',
  ],
  'an item keeps its tag and loses its style': ['<ul><li style="text-align: right"><i>[a]</i></li></ul>', (e) => e.clearFormatting(), '<ul><li>[a]</li></ul>'],
  'a shaded cell loses its shading': [
    '<p>x</p><table><tbody><tr><td style="background-color: red">[a]</td></tr></tbody></table><p>y</p>', (e) => e.clearFormatting(),
    '<p>x</p><table><tbody><tr><td>[a]</td></tr></tbody></table><p>y</p>',
  ],
  'a title becomes a plain paragraph': ['<p class="title">[a]</p>', (e) => e.clearFormatting(), '<p>[a]</p>'],
}));
