import { afterEach, describe, expect, it } from 'vitest';
import type { Editor } from './editor';
import { cases } from '../test-support/edit-cases';
import { load, makeEditor, marked } from '../test-support/editor';

let ed: Editor;
afterEach(() => ed?.scroller.remove());



const selectAll = (e: Editor) => {
  const r = document.createRange();
  r.selectNodeContents(e.root);
  document.getSelection()?.removeAllRanges();
  document.getSelection()?.addRange(r);
};

describe('blocks, page breaks and rules', () => cases({
  'a page break in an empty paragraph leaves it above the break': ['<p>|<br></p>', (e) => e.insertPageBreak(), '<p><br></p><hr class="pb"><p>|<br></p>'],
  'a rule at the end of a heading leaves the caret in an empty heading below': ['<h2>ab|</h2>', (e) => e.insertRule(), '<h2>ab</h2><hr><h2>|<br></h2>'],
  'a rule in a quote splits it': ['<blockquote>a|b</blockquote>', (e) => e.insertRule(), '<blockquote>a</blockquote><hr><blockquote>|b</blockquote>'],
  'a rule after a list item goes after the list and starts a paragraph': ['<ul><li>a|</li></ul>', (e) => e.insertRule(), '<ul><li>a</li></ul><hr><p>|<br></p>'],
  'a rule after a table goes before the block after it': [
    '<p>x</p><table><tbody><tr><td>a|</td></tr></tbody></table><p>y</p>', (e) => e.insertRule(),
    '<p>x</p><table><tbody><tr><td>a</td></tr></tbody></table><hr><p>|y</p>',
  ],
  'a rule over a selection spanning blocks replaces it': ['<p>a[b</p><p>c]d</p>', (e) => e.insertRule(), '<p>a</p><hr><p>|d</p>'],
  // The engine empties the document into its first block, whose kind the block after the new ones keeps.
  'blocks over the whole document replace it': ['<h1>a</h1><ul><li>b</li></ul>', (e) => { selectAll(e); e.insertBlocks('<h2>new</h2>'); }, '<h2>new</h2><h1>|<br></h1>'],
}));

describe('insertHtml', () => cases({
  'HTML from outside is sanitized': ['<p>a|</p>', (e) => e.insertHtml('<p onclick="x()">b<font color="red">c</font></p><script>d</script>'), '<p>ab<span style="color: red;">c|</span></p>'],
  'inserted markup in a heading takes the heading style': [
    '<h2>a|</h2>', (e) => e.insertHtml('<p><span style="color: red">b</span><a href="https://x.test/">c</a></p>'),
    '<h2>a<span style="color: red;">b</span><a href="https://x.test/">c|</a></h2>',
  ],
  'clean HTML can skip the sanitizer': ['<p>a|</p>', (e) => e.insertHtml('<h3>t</h3>', false), '<p>a</p><h3>t</h3><p>|<br></p>'],
  'a styled paragraph is a block of its own': ['<p>a|b</p>', (e) => e.insertHtml('<p style="text-align: center">c</p>'), '<p>a</p><p style="text-align: center">c</p><p>|b</p>'],
  'text with its markup escaped': ['<p>a|</p>', (e) => e.insertText('<b>&'), '<p>a&lt;b&gt;&amp;|</p>'],
  'a tab is a plain character': ['<p>a|</p>', (e) => e.insertText('\t'), '<p>a\t|</p>'],
}));

describe('links', () => {
  cases({
    'a selection with no new text becomes the link': [
      '<p>a[bc]d</p>', (e) => e.insertLink('https://x.test/', ''), '<p>a[<a href="https://x.test/">bc]</a>d</p>',
    ],
    'a selection with its own text as display text becomes the link': [
      '<p>a[bc]d</p>', (e) => e.insertLink('https://x.test/', 'bc'), '<p>a[<a href="https://x.test/">bc]</a>d</p>',
    ],
    'at a caret, the display text and a no-break space after it': [
      '<p>a|</p>', (e) => e.insertLink('https://x.test/?a=1&b=2', 'Tom & <Jerry>'), '<p>a<a href="https://x.test/?a=1&amp;b=2">Tom &amp; &lt;Jerry&gt;</a>&nbsp;|</p>',
    ],
    'at a caret without display text, the address': ['<p>|<br></p>', (e) => e.insertLink('https://x.test/', ''), '<p><a href="https://x.test/">https://x.test/</a>&nbsp;|</p>'],
    'in a link, a new address and text': [
      '<p><a href="https://a.test/">li|nk</a></p>', (e) => e.insertLink('https://b.test/', 'new'), '<p><a href="https://b.test/">new|</a></p>',
    ],
    'in a link, the same text keeps the text and the caret': [
      '<p><a href="https://a.test/">li|nk</a></p>', (e) => e.insertLink('https://b.test/', 'link'), '<p><a href="https://b.test/">li|nk</a></p>',
    ],
    'removing a link keeps its text and the caret': ['<p>x<a href="https://a.test/">li|nk</a></p>', (e) => e.removeLink(), '<p>xli|nk</p>'],
    'a script address makes no link': ['<p>a[bc]d</p>', (e) => e.insertLink(' JavaScript:alert(1)', ''), '<p>a[bc]d</p>'],
    'a script address leaves a link as it was': [
      '<p><a href="https://a.test/">li|nk</a></p>', (e) => e.insertLink('javascript:alert(1)', 'x'), '<p><a href="https://a.test/">li|nk</a></p>',
    ],
  });

  it('linkAt finds the link around the caret only', () => {
    ed = makeEditor();
    load(ed, '<p><a href="https://a.test/"><b>li|nk</b></a> after</p>');
    expect(ed.linkAt()?.getAttribute('href')).toBe('https://a.test/');
    load(ed, '<p><a href="https://a.test/">link</a> af|ter</p>');
    expect(ed.linkAt()).toBeNull();
    ed.removeLink();
    expect(ed.canUndo()).toBe(false);
  });
});

describe('autoformat', () => {
  it('runs after typed input ending in a space, unless switched off', async () => {
    ed = makeEditor();
    load(ed, '<p>|<br></p>');
    ed.insertText('- ');
    await Promise.resolve();
    expect(marked(ed)).toBe('<ul><li>|<br></li></ul>');
    load(ed, '<p>|<br></p>');
    ed.autoFormat = false;
    ed.insertText('- ');
    await Promise.resolve();
    expect(marked(ed)).toBe('<p>- |</p>');
  });
});

describe('pictures', () => {
  const png = (w: number, h: number) => {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c.toDataURL('image/png');
  };

  it('inserts files one after another in their order, skipping what is not a picture', async () => {
    ed = makeEditor();
    load(ed, '<p>a|b</p>');
    const file = (url: string, type: string) => new File([Uint8Array.from(atob(url.split(',')[1]), (c) => c.charCodeAt(0))], 'f', { type });
    await ed.insertImageFiles([file(png(10, 20), 'image/png'), new File(['not a picture'], 'g', { type: 'image/png' }), file(png(30, 40), 'image/png')]);
    expect(Array.from(ed.root.querySelectorAll('img'), (i) => `${i.width}x${i.height}`)).toEqual(['10x20', '30x40']);
    expect(ed.root.textContent).toBe('ab');
    // Each picture is its own step.
    ed.undo();
    expect(ed.root.querySelectorAll('img')).toHaveLength(1);
  });

  it('ignores a source that does not decode', async () => {
    ed = makeEditor();
    load(ed, '<p>a|</p>');
    await ed.insertImage('data:image/png;base64,AAAA');
    expect(ed.getHtml()).toBe('<p>a</p>');
    expect(ed.canUndo()).toBe(false);
  });
});
