import { describe, expect, it } from 'vitest';
import { sanitizeHtml, textToParagraphs } from './sanitize';
import officePaste from './fixtures/office-paste.html?raw';

const IMG = 'data:image/png;base64,iVBORw0KGgo=';

describe('sanitizeHtml', () => {
  it.each<[string, string, string]>([
    // Whole pastes
    ['keeps only the text of a form next to a script and a style sheet',
      '<script>alert(1)</script><style>p{color:red}</style><form>Name: <input name=n><button>Go</button><label>Mail</label></form>',
      '<p>Name: Mail</p>'],
    ['gives nothing for an input that keeps nothing', '<script>x</script><!-- c -->', ''],
    ['gives nothing for a frameset document', '<frameset><frame src="https://x.example/"></frameset>', ''],

    // Containers
    ['turns a DIV holding only text into a P', '<div>text</div>', '<p>text</p>'],
    ['unwraps a DIV holding a P', '<div><p>para</p></div>', '<p>para</p>'],
    ['unwraps a DIV holding a H5', '<div><h5>x</h5>tail</div>', '<h4>x</h4><p>tail</p>'],
    ['unwraps sections and figures', '<section><article><figure><img src="' + IMG + '"><figcaption>cap</figcaption></figure></article></section>',
      `<p><img src="${IMG}"></p><p>cap</p>`],
    ['unwraps unknown elements and keeps their content', '<p><custom-tag>in <o:p>side</o:p></custom-tag></p>', '<p>in side</p>'],
    ['drops SVG and MathML whole', '<p>a<svg><text>s</text></svg><math><mi>x</mi></math>b</p>', '<p>ab</p>'],
    ['drops content hidden with display none', '<p>a<span style="DISPLAY : none">hidden</span>b</p>', '<p>ab</p>'],
    ['drops comments', '<p>a<!-- note -->b</p>', '<p>ab</p>'],

    // Tag mapping
    ['maps STRIKE, DEL and INS', '<p><strike>a</strike><del>b</del><ins>c</ins></p>', '<p><s>a</s><s>b</s><u>c</u></p>'],
    ['maps H5 and H6 to H4', '<h5>a</h5><h6>b</h6>', '<h4>a</h4><h4>b</h4>'],
    ['maps TT and KBD to CODE, CITE to I', '<p><tt>a</tt><kbd>b</kbd><cite>c</cite></p>', '<p><code>a</code><code>b</code><i>c</i></p>'],
    ['maps ADDRESS, DT and DD to paragraphs', '<address>a</address><dl><dt>t</dt><dd>d</dd></dl>', '<p>a</p><p>t</p><p>d</p>'],
    ['gives a plain span for SMALL and BIG, which then goes', '<p><small>a</small><big>b</big></p>', '<p>ab</p>'],
    ['centres a CENTER element and drops its own style', '<center style="color:red">c</center>', '<p style="text-align: center">c</p>'],
    ['gives a MARK a yellow background', '<p><mark>m</mark></p>', '<p><span style="background-color: #ffff00">m</span></p>'],
    ['turns FONT colour, face and size 5 into styles', '<font color="red" face="Arial" size="5">x</font>',
      '<p><span style="color: red; font-family: Arial; font-size: 18pt">x</span></p>'],
    ['ignores a FONT size outside 1 to 7', '<p><font size="9">x</font><font size="+1">y</font></p>', '<p>xy</p>'],
    ['drops a FONT face that names an address', '<p><font face="x url(https://x.example/f)">x</font></p>', '<p>x</p>'],
    ['keeps a bold element bold', '<p><b>x</b><strong style="color:red">y</strong></p>', '<p><b>x</b><strong style="color: red">y</strong></p>'],
    ['makes a bold element with normal weight plain', '<p><b style="font-weight: normal">x</b><strong style="font-weight:400">y</strong></p>',
      '<p><span style="font-weight: normal">x</span><span style="font-weight: 400">y</span></p>'],
    ['keeps bold text that only sets a bidi weight', "<p><b style='mso-bidi-font-weight:normal'>x</b></p>", '<p><b>x</b></p>'],

    // Attributes
    ['keeps a safe link', '<p><a href=" https://x.example/a " title="t" target="_blank">x</a></p>', '<p><a href="https://x.example/a">x</a></p>'],
    ['prefixes a www. link', '<p><a href="www.x.example">x</a></p>', '<p><a href="https://www.x.example">x</a></p>'],
    ['keeps only the text of an unsafe link', '<p><a href="javascript:alert(1)">x<b>y</b></a></p>', '<p>x<b>y</b></p>'],
    ['unwraps an anchor without a target', '<p><a name="top">x</a></p>', '<p>x</p>'],
    ['drops an image from an address', '<p>a<img src="https://x.example/a.png">b</p>', '<p>ab</p>'],
    ['keeps an embedded image without the line breaks of its data',
      '<p><img src="data:image/png;base64,iVBO\nRw0K\r\nGgo=" width="100.4" height="0" alt="pic" onload="x()"></p>',
      `<p><img src="${IMG}" width="100" alt="pic"></p>`],
    ['cuts a long alternative text', `<p><img src="${IMG}" alt="${'a'.repeat(400)}"></p>`, `<p><img src="${IMG}" alt="${'a'.repeat(300)}"></p>`],
    ['drops image sizes that are not numbers or too large', `<p><img src="${IMG}" width="50%" height="10000"></p>`, `<p><img src="${IMG}"></p>`],
    ['drops image sizes that round to 0 or 10000', `<p><img src="${IMG}" width="0.4" height="9999.5"></p>`, `<p><img src="${IMG}"></p>`],
    ['keeps spans of cells between 2 and 999', '<table><tr><td colspan="2" rowspan="1">a</td><th colspan="1000" rowspan="999">b</th></tr></table>',
      '<table><tbody><tr><td colspan="2">a</td><th rowspan="999">b</th></tr></tbody></table>'],
    ['keeps no start of 1', '<ol start="1"><li>a</li></ol>', '<ol><li>a</li></ol>'],
    ['keeps a start of 5', '<ol start="5"><li>a</li></ol>', '<ol start="5"><li>a</li></ol>'],
    ['keeps no fractional start', '<ol start="2.5"><li>a</li></ol>', '<ol><li>a</li></ol>'],
    ['keeps a negative start', '<ol start="-3"><li>a</li></ol>', '<ol start="-3"><li>a</li></ol>'],
    ['drops a start out of range', '<ol start="1000000"><li>a</li></ol>', '<ol><li>a</li></ol>'],
    ['turns an OL type into a list style', '<ol type="i"><li>a</li></ol><ol type="A" style="list-style-type: decimal"><li>b</li></ol>',
      '<ol style="list-style-type: lower-roman"><li>a</li></ol><ol style="list-style-type: decimal"><li>b</li></ol>'],
    ['ignores other OL types', '<ol type="1"><li>a</li></ol><ol type="constructor"><li>b</li></ol>', '<ol><li>a</li></ol><ol><li>b</li></ol>'],
    ['keeps the title and subtitle classes of paragraphs only', '<p class="subtitle title x">a</p><p class="subtitle">b</p><div class="title">c</div>',
      '<p class="title">a</p><p class="subtitle">b</p><p>c</p>'],
    ['keeps the page-break class of a rule', '<hr class="pb big"><hr class="x">', '<hr class="pb"><hr>'],
    ['turns align into a text alignment on blocks', '<p align="CENTER">a</p><h2 align="right" style="text-align:left">b</h2><p align="middle">c</p>',
      '<p style="text-align: center">a</p><h2 style="text-align: left">b</h2><p>c</p>'],
    ['ignores align on cells', '<table><tr><td align="center">a</td></tr></table>', '<table><tbody><tr><td>a</td></tr></tbody></table>'],
    ['drops every other attribute', '<p id="a" class="b" onclick="x()" data-x="1" contenteditable="false" dir="rtl">a</p>', '<p>a</p>'],
    ['drops a text alignment on a span', '<p style="text-align:right"><span style="text-align:center">a</span></p>', '<p style="text-align: right">a</p>'],

    // Structure
    ['wraps loose text and inline elements in one paragraph', 'a<b>b</b>c<p>d</p>e', '<p>a<b>b</b>c</p><p>d</p><p>e</p>'],
    ['drops white space between blocks', '<p>a</p>\n  <p>b</p>\n', '<p>a</p><p>b</p>'],
    ['keeps a paragraph of a no-break space', '<p>&nbsp;</p>', '<p>&nbsp;</p>'],
    ['puts two stray items into separate lists', '<li>a</li><li>b</li>', '<ul><li>a</li></ul><ul><li>b</li></ul>'],
    ['moves a list inside a list into the item before it', '<ul><li>a</li><ol><li>b</li></ol></ul>', '<ul><li>a<ol><li>b</li></ol></li></ul>'],
    ['makes an item for a nested list with no item before it', '<ul><ul><li>b</li></ul></ul>', '<ul><li><ul><li>b</li></ul></li></ul>'],
    ['wraps other children of a list in items of their own', '<ul>a<b>b</b>\n<li>c</li></ul>', '<ul><li>a</li><li><b>b</b></li><li>c</li></ul>'],
    ['removes a list without items', '<ul> </ul><ol><ul></ul></ol>', ''],
    ['splits a paragraph around a block inside it', '<p>a<table><tr><td>t</td></tr></table>b</p>',
      '<p>a</p><table><tbody><tr><td>t</td></tr></tbody></table><p>b</p>'],
    ['splits nested inline elements around a block', '<b><i>x<div><p>y</p></div>z</i></b>', '<p><b><i>x</i></b></p><p>y</p><p><b><i>z</i></b></p>'],
    ['lifts an item out of a heading into a list', '<h1>t<li>x</li></h1>', '<h1>t</h1><ul><li>x</li></ul>'],
    ['lifts an item out of a span into a list', '<span>s<li>x</li></span>', '<p>s</p><ul><li>x</li></ul>'],
    ['dissolves two paragraphs in a cell into lines', '<table><tr><td><p>a</p><p>b</p></td></tr></table>',
      '<table><tbody><tr><td>a<br>b</td></tr></tbody></table>'],
    ['drops the source line breaks around paragraphs in a cell', '<table><tr><td>\n  <p>a</p>\n  <p>b</p>\n  </td></tr></table>',
      '<table><tbody><tr><td>a<br>b</td></tr></tbody></table>'],
    ['moves the style of a dissolved paragraph to its cell', '<table><tr><td><p style="text-align:center">a</p><p style="text-align:right">b</p></td></tr></table>',
      '<table><tbody><tr><td style="text-align: center">a<br>b</td></tr></tbody></table>'],
    ['dissolves a paragraph in an item without moving its style', '<ul><li><p style="color:red">a</p></li></ul>', '<ul><li>a</li></ul>'],
    ['puts a line break between a dissolved paragraph and following inline content',
      '<ul><li><p>a</p><b>b</b></li><li><p>c</p><ul><li>d</li></ul></li></ul>',
      '<ul><li>a<br><b>b</b></li><li>c<ul><li>d</li></ul></li></ul>'],
    ['turns a table in a cell into text', '<table><tr><td><table><tr><td> a </td><td>b</td></tr><tr><td>c</td></tr></table></td></tr></table>',
      '<table><tbody><tr><td>a\tb / c</td></tr></tbody></table>'],
    ['turns a table footer into a body', '<table><tfoot><tr><td>f</td></tr></tfoot></table>', '<table><tbody><tr><td>f</td></tr></tbody></table>'],
    ['keeps a header section', '<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>b</td></tr></tbody></table>',
      '<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>b</td></tr></tbody></table>'],
    ['drops a caption and column groups of a table', '<table><caption>c</caption><colgroup><col></colgroup><tr><td>a</td></tr></table>',
      '<table><tbody><tr><td>a</td></tr></tbody></table>'],
    ['removes a table without rows', '<table><tr></tr></table><p>a</p>', '<p>a</p>'],
    ['removes empty blocks and empty formatting', '<p></p><h2><b></b></h2><p><span style="color:red"><i></i></span></p><blockquote><p></p></blockquote><pre></pre>', ''],
    ['unwraps spans without style', '<p><span>a</span><span style="">b</span><span style="position:fixed">c</span></p>', '<p>abc</p>'],
    ['keeps the text of nesting deeper than 60 levels', '<p>' + '<span style="color:red">'.repeat(70) + 'deep<b>er</b>' + '</span>'.repeat(70) + '</p>',
      '<p>' + '<span style="color: red">'.repeat(60) + 'deeper' + '</span>'.repeat(60) + '</p>'],
    ['keeps a leading empty line of a code block', '<pre>\n\ncode</pre>', '<pre>\n\ncode</pre>'],
    ['copies text unchanged', '<p>  two  spaces\tand\ttabs</p>', '<p>  two  spaces\tand\ttabs</p>'],

    // Office-suite lists
    ['nests office list paragraphs 1., a., 2. into one numbered list',
      '<p style="mso-list:l0 level1 lfo1"><span style="mso-list:Ignore">1.</span>one</p>' +
      '<p style="mso-list:l0 level2 lfo1"><span style="mso-list:Ignore">a.</span>two</p>' +
      '<p style="mso-list:l0 level1 lfo1"><span style="mso-list:Ignore">2.</span>three</p>',
      '<ol><li>one<ol><li>two</li></ol></li><li>three</li></ol>'],
    ['reads a bullet marker as a bulleted list and a parenthesised one as numbered',
      '<p style="mso-list:l1 level1"><span style="mso-list:Ignore">&#183;&nbsp;</span>a</p>' +
      '<p style="mso-list:l1 level1"><span style="mso-list:Ignore">(iv)&nbsp;</span>b</p>',
      '<ul><li>a</li></ul><ol><li>b</li></ol>'],
    ['nests a jump of two levels only one list deeper',
      '<p style="mso-list:l0 level1"><span style="mso-list:Ignore">1.</span>a</p>' +
      '<p style="mso-list:l0 level3"><span style="mso-list:Ignore">i.</span>b</p>',
      '<ol><li>a<ol><li>b</li></ol></li></ol>'],
    ['takes level 1 without a level and clamps a level above 9',
      '<p style="mso-list:l0"><span style="mso-list:Ignore">-</span>a</p>' +
      '<p style="mso-list:l0 level12"><span style="mso-list:Ignore">-</span>b</p>',
      '<ul><li>a<ul><li>b</li></ul></li></ul>'],
    ['ends an office list at other content', '<p style="mso-list:l0 level1"><span style="mso-list:Ignore">1.</span>a</p>\n<p>x</p>' +
      '<p style="mso-list:l0 level1"><span style="mso-list:Ignore">2.</span>b</p>', '<ol><li>a</li></ol><p>x</p><ol><li>b</li></ol>'],
    ['leaves an office list item in a cell a list of its own without its marks',
      '<table><tr><td><p style="mso-list:l0 level2"><span style="mso-list:Ignore">1.</span>a</p></td></tr></table>',
      '<table><tbody><tr><td><ul><li>a</li></ul></td></tr></tbody></table>'],
  ])('%s', (_name, input, expected) => {
    expect(sanitizeHtml(input)).toBe(expected);
  });

  it('reduces an office-suite paste to clean paragraphs, lists and a table', () => {
    expect(sanitizeHtml(officePaste)).toBe([
      '<h1>Quarterly report</h1>',
      '<p>Sales <b>rose</b> in <span style="color: rgb(192, 0, 0); font-family: Arial">every</span> region.</p>',
      '<p>&nbsp;</p>',
      '<ol><li>North<ol><li>Coast <i>towns</i></li></ol></li><li>South</li></ol>',
      '<p>Notes:</p>',
      '<ul><li>Figures are <span style="color: rgb(47, 84, 150)">provisional</span><ul><li>Final numbers in May</li></ul></li></ul>',
      '<table><tbody>',
      '<tr><td style="margin-bottom: 0cm; line-height: normal"><b>Region</b></td>',
      '<td style="margin-bottom: 0cm; text-align: right; line-height: normal"><b>Units</b></td></tr>',
      '<tr><td style="margin-bottom: 0cm; line-height: normal">North<br>(incl. coast)</td>',
      '<td style="margin-bottom: 0cm; text-align: right; line-height: normal">1&nbsp;240</td></tr>',
      '</tbody></table>',
      '<p><span style="font-size: 14pt; color: red">The end.</span></p>',
    ].join(''));
  });
});

describe('textToParagraphs', () => {
  it.each<[string, string, string]>([
    ['a line, an empty line and another line', 'one\n\ntwo', '<p>one</p><p><br></p><p>two</p>'],
    ['CR LF and lone CR line ends', 'a\r\nb\rc', '<p>a</p><p>b</p><p>c</p>'],
    ['escapes markup characters', 'a < b & c > d', '<p>a &lt; b &amp; c &gt; d</p>'],
    ['keeps tabs and runs of spaces', '\tx  y', '<p>\tx  y</p>'],
    ['an empty text', '', '<p><br></p>'],
    ['a trailing line end', 'x\n', '<p>x</p><p><br></p>'],
  ])('%s', (_name, text, expected) => {
    expect(textToParagraphs(text)).toBe(expected);
  });

  it('gives HTML that the sanitizer keeps as it is', () => {
    const html = textToParagraphs('a <b>\n\n\tc &amp;');
    expect(sanitizeHtml(html)).toBe(html);
  });
});
