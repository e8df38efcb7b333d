import { describe, expect, it } from 'vitest';
import { cleanStyle, isAtomic, isBlock, isStructural, parseStyle, safeHref, safeImageSrc } from './content';

const el = (tag: string, style: string): Element => {
  const e = document.createElement(tag);
  e.setAttribute('style', style);
  return e;
};

describe('parseStyle', () => {
  it.each<[string, string, [string, string][]]>([
    ['splits declarations and trims', ' Color : red ;font-size:12pt', [['color', 'red'], ['font-size', '12pt']]],
    ['keeps semicolons inside quotes', `font-family: "a;b", 'c;d'; color: red`, [['font-family', `"a;b", 'c;d'`], ['color', 'red']]],
    ['keeps semicolons inside parentheses', 'background: url(a;b); color: red', [['background', 'url(a;b)'], ['color', 'red']]],
    ['an unbalanced closing parenthesis does not go below zero', 'a: b); c: d', [['a', 'b)'], ['c', 'd']]],
    ['drops declarations without a name or colon', ':x; novalue; ; color:blue', [['color', 'blue']]],
    ['splits at the first colon only', 'background:url(http://x)', [['background', 'url(http://x)']]],
    ['an unclosed quote runs to the end', `font-family: "x; color: red`, [['font-family', `"x; color: red`]]],
  ])('%s', (_name, text, expected) => {
    expect(parseStyle(text)).toEqual(expected);
  });

  it('reads at most 200 declarations', () => {
    const got = parseStyle(Array.from({ length: 250 }, (_, i) => `p${i}: ${i}`).join(';'));
    expect(got).toHaveLength(200);
    expect(got[199]).toEqual(['p199', '199']);
  });
});

describe('cleanStyle', () => {
  it.each<[string, string, string, string]>([
    ['keeps a colour', 'SPAN', 'color: red', 'color: red'],
    ['serialises through the browser', 'SPAN', 'color:#FF0000', 'color: rgb(255, 0, 0)'],
    ['drops properties outside the model', 'SPAN', 'position: fixed; z-index: 9; color: red', 'color: red'],
    ['reads background as background-color', 'SPAN', 'background: yellow', 'background-color: yellow'],
    ['takes the colour token of a background shorthand', 'SPAN', 'background: #00ff00 no-repeat', 'background-color: rgb(0, 255, 0)'],
    ['takes only the first word of a background', 'SPAN', 'background: none #00ff00', ''],
    ['keeps an rgb() background whole', 'SPAN', 'background: rgb(1, 2, 3) no-repeat', 'background-color: rgb(1, 2, 3)'],
    ['drops a background with a picture', 'SPAN', 'background: red url(x.png)', ''],
    ['drops a background gradient', 'SPAN', 'background: linear-gradient(red, blue)', ''],
    ['drops a transparent background', 'SPAN', 'background-color: transparent', ''],
    ['drops a fully transparent rgba background', 'SPAN', 'background-color: rgba(0,0,0,0)', ''],
    ['drops windowtext colour', 'SPAN', 'color: windowtext', ''],
    ['drops currentcolor background', 'SPAN', 'background-color: currentColor', ''],
    ['drops inherited colour', 'SPAN', 'color: inherit', ''],
    ['drops values the parser rejects', 'SPAN', 'color: notacolour', ''],
    ['drops var()', 'SPAN', 'color: var(--x)', ''],
    ['drops calc()', 'P', 'margin-top: calc(1px + 2px)', ''],
    ['drops expression()', 'SPAN', 'color: expression(alert(1))', ''],
    ['quotes font families with single quotes', 'SPAN', 'font-family: "Times New Roman", serif', "font-family: 'Times New Roman', serif"],
    ['keeps a font size in pt', 'SPAN', 'font-size: 12pt', 'font-size: 12pt'],
    ['drops a keyword font size', 'SPAN', 'font-size: large', ''],
    ['drops a negative font size', 'SPAN', 'font-size: -3px', ''],
    ['keeps width on an image', 'IMG', 'width: 120px; height: 50%', 'width: 120px; height: 50%'],
    ['drops width on a paragraph', 'P', 'width: 120px', ''],
    ['drops width in em', 'TD', 'width: 3em', ''],
    ['keeps a listed list style', 'UL', 'list-style-type: square', 'list-style-type: square'],
    ['drops other list styles', 'OL', 'list-style-type: hebrew', ''],
    ['drops a zero margin-left', 'P', 'margin-left: 0', ''],
    ['drops a negative margin-left', 'P', 'margin-left: -10px', ''],
    ['keeps a positive margin-left', 'P', 'margin-left: 36pt', 'margin-left: 36pt'],
    ['keeps a negative margin-top', 'P', 'margin-top: -6pt', 'margin-top: -6pt'],
    ['keeps a negative text-indent in cm', 'LI', 'text-indent: -0.63cm', 'text-indent: -0.63cm'],
    ['drops margins in percent', 'P', 'margin-bottom: 5%', ''],
    ['drops a line-height in em', 'P', 'line-height: 2em', ''],
    ['keeps a unitless line-height', 'P', 'line-height: 1.5', 'line-height: 1.5'],
    ['keeps line-height normal', 'P', 'line-height: normal', 'line-height: normal'],
    ['drops text-align on a span', 'SPAN', 'text-align: center', ''],
    ['keeps text-align on a paragraph', 'P', 'text-align: center', 'text-align: center'],
    ['keeps text-align on a cell', 'TD', 'text-align: right', 'text-align: right'],
    ['turns a text-decoration shorthand into its line', 'SPAN', 'text-decoration: underline wavy red', 'text-decoration-line: underline'],
    ['takes underline before line-through', 'SPAN', 'text-decoration: line-through underline', 'text-decoration-line: underline line-through'],
    ['prefers an explicit text-decoration-line', 'SPAN', 'text-decoration-line: line-through; text-decoration: underline', 'text-decoration-line: line-through'],
    ['ignores a text-decoration without lines', 'SPAN', 'text-decoration: none', ''],
    ['keeps weight, style and vertical alignment', 'SPAN', 'font-weight: bold; font-style: italic; vertical-align: super', 'font-weight: bold; font-style: italic; vertical-align: super'],
  ])('%s', (_name, tag, style, expected) => {
    expect(cleanStyle(el(tag, style), tag)).toBe(expected);
  });

  it('gives an empty text for an element without a style', () => {
    expect(cleanStyle(document.createElement('span'), 'SPAN')).toBe('');
  });
});

describe('safeHref', () => {
  it.each<[string, string | null]>([
    ['https://example.com/a?b#c', 'https://example.com/a?b#c'],
    ['  HTTP://x.org  ', 'HTTP://x.org'],
    ['mailto:a@b.c', 'mailto:a@b.c'],
    ['#section', '#section'],
    ['www.example.com', 'https://www.example.com'],
    ['WWW.x.org/p', 'https://WWW.x.org/p'],
    ['javascript:alert(1)', null],
    [' JaVaScRiPt:alert(1)', null],
    ['java\tscript:alert(1)', null],
    ['data:text/html,<script>alert(1)</script>', null],
    ['vbscript:x', null],
    ['file:///etc/passwd', null],
    ['//evil.example/', null],
    ['relative/page.html', null],
    ['', null],
  ])('%j gives %j', (href, expected) => {
    expect(safeHref(href)).toBe(expected);
  });
});

describe('safeImageSrc', () => {
  it.each<[string, string, string | null]>([
    ['a png', 'data:image/png;base64,iVBORw0KGgo=', 'data:image/png;base64,iVBORw0KGgo='],
    ['any letter case of the prefix', 'DATA:IMAGE/JPEG;BASE64,/9j/4A==', 'DATA:IMAGE/JPEG;BASE64,/9j/4A=='],
    ['line breaks inside the base64 text are removed', ' data:image/gif;base64,R0lG\r\nODlh\n ', 'data:image/gif;base64,R0lGODlh'],
    ['webp and bmp', 'data:image/webp;base64,UklGRg==', 'data:image/webp;base64,UklGRg=='],
    ['svg is not a raster image', 'data:image/svg+xml;base64,PHN2Zz4=', null],
    ['not base64', 'data:image/png,abc', null],
    ['foreign characters in the data', 'data:image/png;base64,abc"onerror="x', null],
    ['no data at all', 'data:image/png;base64,', null],
    ['an address', 'https://example.com/a.png', null],
    ['a file', 'file:///C:/a.png', null],
    ['a relative path', 'a.png', null],
    ['html data', 'data:text/html;base64,PHNjcmlwdD4=', null],
  ])('%s', (_name, src, expected) => {
    expect(safeImageSrc(src)).toBe(expected);
  });

  it('keeps a source of 30,000,000 characters and drops a longer one', () => {
    const head = 'data:image/png;base64,';
    const exact = head + 'A'.repeat(30_000_000 - head.length);
    expect(safeImageSrc(exact)?.length).toBe(30_000_000);
    expect(safeImageSrc(exact + 'A')).toBeNull();
  });
});

describe('element predicates', () => {
  it.each<[string, boolean, boolean, boolean]>([
    // tag, isBlock, isStructural, isAtomic
    ['p', true, true, false],
    ['h4', true, true, false],
    ['hr', true, false, true],
    ['ul', true, true, false],
    ['table', true, true, false],
    ['li', false, true, false],
    ['td', false, true, false],
    ['tbody', false, true, false],
    ['tfoot', false, false, false],
    ['br', false, false, true],
    ['img', false, false, true],
    ['span', false, false, false],
    ['div', false, false, false],
  ])('%s', (tag, block, structural, atomic) => {
    const node = document.createElement(tag);
    expect([isBlock(node), isStructural(node), isAtomic(node)]).toEqual([block, structural, atomic]);
  });

  it('treats text nodes as neither blocks nor structure', () => {
    const text = document.createTextNode('p');
    expect([isBlock(text), isStructural(text), isAtomic(text)]).toEqual([false, false, false]);
  });
});
