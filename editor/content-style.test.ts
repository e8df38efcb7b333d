import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import '../ui/style.css';

// The document's presentation as the page shows it: each row names an element of
// the sample document below, a property and its computed value.
const SAMPLE = `
<p class="title">T</p><p class="subtitle">S</p><h1>a</h1><h2>b</h2><h3>c</h3><h4>d</h4>
<p id="p">x <a href="#x">l</a> <code>c</code> <sub>1</sub><sup>2</sup></p>
<blockquote>q</blockquote><pre>x</pre>
<ul id="ul1"><li id="li1">a<ul id="ul2"><li>b<ul id="ul3"><li>c</li></ul></li></ul></li></ul>
<ol id="ol1"><li>a<ol id="ol2"><li>b<ol id="ol3"><li>c</li></ol></li></ol></li></ol>
<table><tbody><tr><th>h</th><td>d</td></tr></tbody></table>
<p><img alt="i" src="data:image/png;base64,iVBORw0KGgo="></p><hr id="rule"><hr class="pb">`;

/** A length as the browser serialises it: CSS pixels to six significant digits. */
const px = (n: number): string => `${+n.toPrecision(6)}px`;
const pt = (n: number): string => px((n * 96) / 72);

let root: HTMLElement;
beforeAll(() => {
  root = document.createElement('div');
  root.id = 'doc';
  root.innerHTML = SAMPLE;
  document.body.append(root);
});
afterAll(() => root.remove());

describe('content presentation', () => {
  it.each<[string, string, string]>([
    ['#doc', 'font-size', pt(11)],
    ['#p', 'margin-bottom', '8px'],
    ['h1', 'color', 'rgb(31, 61, 122)'],
    ['h1', 'font-size', pt(20)],
    ['h1', 'font-family', '"Calibri Light", Calibri, sans-serif'],
    ['h1', 'font-weight', '400'],
    ['h1', 'margin-top', '18px'],
    ['h2', 'color', 'rgb(43, 95, 180)'],
    ['h2', 'line-height', px(((16 * 96) / 72) * 1.2)],
    ['h3', 'font-weight', '700'],
    ['h3', 'font-size', pt(13)],
    ['h4', 'font-style', 'italic'],
    ['h4', 'color', 'rgb(43, 74, 128)'],
    ['.title', 'color', 'rgb(31, 42, 68)'],
    ['.title', 'font-size', pt(28)],
    ['.title', 'margin-bottom', '4px'],
    ['.subtitle', 'margin-bottom', '14px'],
    ['.subtitle', 'color', 'rgb(90, 99, 120)'],
    ['blockquote', 'margin-left', '48px'],
    ['blockquote', 'font-style', 'italic'],
    ['blockquote', 'color', 'rgb(85, 85, 85)'],
    ['pre', 'background-color', 'rgb(243, 244, 246)'],
    ['pre', 'white-space', 'pre-wrap'],
    ['pre', 'padding-left', '10px'],
    ['pre', 'font-family', 'Consolas, "Courier New", monospace'],
    ['code', 'background-color', 'rgb(240, 241, 243)'],
    ['code', 'font-family', 'Consolas, monospace'],
    ['#ul1', 'padding-left', '36px'],
    ['#ul1', 'list-style-type', 'disc'],
    ['#ul2', 'list-style-type', 'circle'],
    ['#ul3', 'list-style-type', 'square'],
    ['#ol2', 'list-style-type', 'lower-alpha'],
    ['#ol3', 'list-style-type', 'lower-roman'],
    ['#ul2', 'margin-top', '2px'],
    ['#li1', 'margin-bottom', '2px'],
    ['a', 'color', 'rgb(5, 99, 193)'],
    ['a', 'cursor', 'text'],
    ['a', 'text-decoration-line', 'underline'],
    ['table', 'border-collapse', 'collapse'],
    ['table', 'table-layout', 'fixed'],
    ['td', 'vertical-align', 'top'],
    ['td', 'border-top', '1px solid rgb(140, 140, 140)'],
    ['td', 'padding-left', '7px'],
    ['th', 'text-align', 'left'],
    ['th', 'background-color', 'rgb(242, 244, 247)'],
    ['th', 'font-weight', '700'],
    ['img', 'max-width', '100%'],
    ['img', 'object-fit', 'contain'],
    ['img', 'vertical-align', 'bottom'],
    ['#rule', 'border-top', '1px solid rgb(160, 160, 160)'],
    ['#rule', 'border-bottom-style', 'none'],
    ['#rule', 'margin-top', '10px'],
    ['.pb', 'border-top', '1px dashed rgb(154, 166, 184)'],
    ['.pb', 'margin-top', '14px'],
    ['sup', 'vertical-align', 'super'],
    ['sub', 'vertical-align', 'sub'],
  ])('%s has %s %s', (selector, prop, value) => {
    expect(getComputedStyle(root.matches(selector) ? root : root.querySelector(selector)!).getPropertyValue(prop)).toBe(value);
  });

  it('labels a page break over its middle', () => {
    const label = getComputedStyle(root.querySelector('.pb')!, '::after');
    expect([label.content, label.color, label.backgroundColor, label.position])
      .toEqual(['"Page Break"', 'rgb(138, 148, 166)', 'rgb(255, 255, 255)', 'absolute']);
  });

  it('keeps a picture inside the content height of a page', () => {
    root.style.setProperty('--content-h', '120px');
    expect(getComputedStyle(root.querySelector('img')!).maxHeight).toBe('120px');
  });
});
