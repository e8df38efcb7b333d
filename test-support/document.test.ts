import { describe, expect, it } from 'vitest';
import { grammarErrors } from './document';

const IMG = 'data:image/png;base64,iVBORw0KGgo=';

// XHTML lets a test build shapes the HTML parser would repair on its own.
function tree(markup: string): HTMLElement {
  const root = document.createElement('div');
  const xml = new DOMParser().parseFromString(`<div xmlns="http://www.w3.org/1999/xhtml">${markup}</div>`, 'application/xhtml+xml');
  for (const n of [...xml.documentElement.childNodes]) root.append(document.importNode(n, true));
  return root;
}

describe('grammarErrors', () => {
  it('accepts a document using every part of the model', () => {
    const doc = tree(
      '<p class="title">T</p><p class="subtitle">S</p><h1>h</h1><h4 style="text-align: center">h</h4>' +
      '<p>a<b>b<i>c</i></b><a href="https://x.example/">l</a><br/><img src="' + IMG + '" width="5" height="7" alt="x"/><sub>1</sub><code>c</code></p>' +
      '<blockquote>q</blockquote><pre>x\n  y</pre>' +
      '<ul style="list-style-type: square"><li>a<ol start="3"><li>b</li></ol></li></ul>' +
      '<table style="width: 100%"><thead><tr><th>h</th></tr></thead><tbody><tr><td colspan="2" style="text-align: right">x<br/>y<ul><li>z</li></ul><hr/></td></tr></tbody></table>' +
      '<hr/><hr class="pb"/><p><span style="color: red; font-size: 12pt">s</span></p>');
    expect(grammarErrors(doc)).toEqual([]);
  });

  it.each<[string, string]>([
    ['text at the top level', 'x<p>a</p>'],
    ['an inline element at the top level', '<span>x</span>'],
    ['a list item at the top level', '<li>x</li>'],
    ['a comment at the top level', '<!-- c --><p>a</p>'],
    ['a DIV', '<p><div>x</div></p>'],
    ['a paragraph in a paragraph', '<p>a<p>b</p></p>'],
    ['a list in a heading', '<h2>a<ul><li>b</li></ul></h2>'],
    ['a rule in a quote', '<blockquote>a<hr/></blockquote>'],
    ['text directly in a list', '<ul>x<li>a</li></ul>'],
    ['a list directly in a list', '<ul><li>a</li><ul><li>b</li></ul></ul>'],
    ['a list without items', '<ul></ul>'],
    ['a paragraph in a list item', '<ul><li><p>a</p></li></ul>'],
    ['a table in a list item', '<ul><li><table><tbody><tr><td>a</td></tr></tbody></table></li></ul>'],
    ['a rule in a list item', '<ol><li>a<hr/></li></ol>'],
    ['a table in a cell', '<table><tbody><tr><td><table><tbody><tr><td>a</td></tr></tbody></table></td></tr></tbody></table>'],
    ['a quote in a cell', '<table><tbody><tr><td><blockquote>a</blockquote></td></tr></tbody></table>'],
    ['a row directly in a table', '<table><tr><td>a</td></tr></table>'],
    ['text in a row', '<table><tbody><tr>x<td>a</td></tr></tbody></table>'],
    ['a section without rows', '<table><tbody></tbody></table>'],
    ['a table foot', '<table><tfoot><tr><td>a</td></tr></tfoot></table>'],
    ['an empty paragraph', '<p></p>'],
    ['content in a rule', '<hr>x</hr>'],
    ['a class on a span', '<p><span class="title">x</span></p>'],
    ['an unknown paragraph class', '<p class="x">a</p>'],
    ['an unknown rule class', '<hr class="title"/>'],
    ['an event handler', '<p onclick="x()">a</p>'],
    ['a leftover list mark', '<ul><li data-mso="1:ol">a</li></ul>'],
    ['a script link', '<p><a href="javascript:x()">a</a></p>'],
    ['a link without a target', '<p><a>a</a></p>'],
    ['an image from an address', '<p><img src="https://x.example/a.png"/></p>'],
    ['an image without a source', '<p><img/></p>'],
    ['a zero image width', `<p><img src="${IMG}" width="0"/></p>`],
    ['a start of 1', '<ol start="1"><li>a</li></ol>'],
    ['a span of 1', '<table><tbody><tr><td colspan="1">a</td></tr></tbody></table>'],
    ['a style property outside the model', '<p style="position: fixed">a</p>'],
    ['a picture in a style', '<p style="background-color: url(x)">a</p>'],
    ['a value the browser rejects', '<p style="color: nonsense">a</p>'],
    ['a paragraph property on a span', '<p><span style="text-align: center">a</span></p>'],
    ['a width on a paragraph', '<p style="width: 10px">a</p>'],
    ['an unknown list style', '<ul style="list-style-type: hebrew"><li>a</li></ul>'],
    ['an empty style attribute', '<p style="">a</p>'],
    ['an unknown element', '<p><font>a</font></p>'],
  ])('finds %s', (_name, markup) => {
    expect(grammarErrors(tree(markup))).not.toEqual([]);
  });
});
