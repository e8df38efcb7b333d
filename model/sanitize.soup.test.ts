import { afterEach, describe, expect, it } from 'vitest';
import { grammarErrors, loadDocument, seededRandom } from '../test-support/document';
import { parseForeign, partBoundary, sanitizeHtml, sanitizeNodes } from './sanitize';

// Seeded random tag soup: every element, attribute and style the sanitizer knows
// about and many it does not, nested at random, with tags left open, stray end
// tags, comments and office-suite list paragraphs.

const TAGS = [
  'p', 'div', 'span', 'b', 'strong', 'i', 'em', 'u', 's', 'strike', 'del', 'ins', 'sub', 'sup', 'a', 'br', 'img', 'code',
  'tt', 'kbd', 'font', 'mark', 'small', 'big', 'center', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'blockquote', 'pre', 'ul',
  'ol', 'li', 'dl', 'dt', 'dd', 'table', 'thead', 'tbody', 'tfoot', 'tr', 'td', 'th', 'caption', 'colgroup', 'col', 'hr',
  'section', 'article', 'figure', 'figcaption', 'address', 'label', 'q', 'abbr', 'o:p', 'w:sdt', 'custom-el', 'form',
  'input', 'button', 'select', 'textarea', 'script', 'style', 'svg', 'math', 'iframe', 'template', 'noscript', 'details',
  'summary', 'cite', 'var', 'dfn', 'time', 'xml', 'main', 'nav', 'header', 'footer', 'aside', 'fieldset', 'xmp', 'nobr',
];
const VOID = new Set(['br', 'img', 'hr', 'col', 'input']);
const DECLARATIONS = [
  'color:red', 'color: #123456', 'color: rgb(1,2,3)', 'color:windowtext', 'background:yellow', 'background: url(x.png)',
  'background: #abc no-repeat', 'background-color:transparent', 'font-weight:normal', 'font-weight:bold', 'font-weight:300',
  'font-size:12pt', 'font-size:large', 'font-size:-2px', 'font-family:"Times New Roman"', `font-family:'a;b{c}\\\\'`,
  'font-family:Arial, sans-serif', 'text-align:center', 'text-align:justify', 'margin-left:-5px', 'margin-left:2em',
  'margin-left:0', 'margin-top:-3pt', 'margin-bottom:6pt', 'text-indent:1cm', 'text-indent:-0.5in', 'line-height:1.5',
  'line-height:2em', 'line-height:normal', 'line-height:115%', 'width:50%', 'width:120px', 'height:10px', 'width:3em',
  'list-style-type:square', 'list-style-type:hebrew', 'text-decoration:underline line-through', 'text-decoration-line:underline',
  'vertical-align:super', 'font-style:italic', 'display:none', 'mso-list:l0 level2 lfo1', 'mso-list:Ignore',
  'position:absolute', 'color:var(--x)', 'width: calc(1px + 2px)', 'color: expression(alert(1))', 'mso-bidi-font-weight:normal',
];
const ATTRIBUTES: [string, string[]][] = [
  ['class', ['title', 'subtitle', 'pb', 'x', 'title subtitle', 'MsoNormal']],
  ['href', ['https://a.example/', 'www.b.example', 'javascript:alert(1)', '#top', 'mailto:x@y.example', 'ftp://x', '']],
  ['src', ['data:image/png;base64,iVBORw0KGgo=', 'https://x.example/y.png', 'data:image/gif;base64,R0lG\nODlh', 'x.png']],
  ['align', ['center', 'right', 'LEFT', 'justify', 'middle']],
  ['colspan', ['0', '1', '2', '3', 'x', '1000', '2.5']],
  ['rowspan', ['2', '-1', '999']],
  ['start', ['1', '5', '-2', '2.5', '', 'abc', '1000000']],
  ['type', ['a', 'A', 'i', 'I', '1']],
  ['width', ['10', '0', '99999', '50%', '12.6']],
  ['height', ['7', 'abc']],
  ['alt', ['pic', '', 'a "quoted" <b>alt</b>']],
  ['color', ['red', '#00ff00', 'expression', 'rgb(1,2,3)']],
  ['face', ['Arial', 'x url(y)', '"Segoe UI"']],
  ['size', ['1', '5', '7', '9', '+1']],
  ['onclick', ['alert(1)']],
  ['data-mso', ['1:ol']],
];
const TEXTS = ['hello', 'a  b', '\t', ' ', '\n', '&nbsp;', '&lt;b&gt;', '&amp;', 'é', '😀', 'x\ny', '1.', '·', 'word'];

function soup(seed: number): string {
  const r = seededRandom(seed);
  const pick = <T,>(xs: readonly T[]): T => xs[Math.floor(r() * xs.length)];
  const attributes = (): string => {
    let out = '';
    if (r() < 0.4) out += ` style="${Array.from({ length: 1 + Math.floor(r() * 3) }, () => pick(DECLARATIONS)).join(';')}"`;
    for (let i = Math.floor(r() * 3); i > 0; i--) {
      const [name, values] = pick(ATTRIBUTES);
      out += ` ${name}="${pick(values).replace(/"/g, '&quot;')}"`;
    }
    return out;
  };
  const wordListParagraph = (): string => {
    const level = 1 + Math.floor(r() * 4);
    const marker = pick(['1.', 'a)', '(iv)', '·', 'o', '§', '12.']);
    return `<p class=MsoListParagraph style="mso-list:l${Math.floor(r() * 2)} level${level} lfo1"><![if !supportLists]>` +
      `<span style="mso-list:Ignore">${marker}&nbsp;&nbsp;</span><![endif]>${pick(TEXTS)}<o:p></o:p></p>`;
  };
  const node = (depth: number): string => {
    const k = r();
    if (k < 0.3 || depth > 7) return pick(TEXTS);
    if (k < 0.34) return pick(['<!-- note -->', '<![if !supportLists]>', '<![endif]>', '<!--[if gte mso 9]><xml></xml><![endif]-->']);
    if (k < 0.4) return wordListParagraph();
    if (k < 0.43) return `</${pick(TAGS)}>`;
    const tag = pick(TAGS);
    const open = `<${tag}${attributes()}>`;
    if (VOID.has(tag)) return open;
    const inner = Array.from({ length: Math.floor(r() * 4) }, () => node(depth + 1)).join('');
    return open + inner + (r() < 0.85 ? `</${tag}>` : '');
  };
  return Array.from({ length: 3 + Math.floor(r() * 6) }, () => node(0)).join('');
}

/** Soup among whole blocks, loose text, stray items and office-suite list paragraphs at the top level. */
function blocksAndSoup(seed: number): string {
  const r = seededRandom(seed);
  const tops = [
    () => '<p>para <b>bold</b></p>', () => '<h2>head</h2>', () => '<ul><li>a</li><li>b<ol><li>c</li></ol></li></ul>',
    () => '<table><tr><td>x</td></tr></table>', () => '<hr>', () => '<pre>\ncode</pre>', () => '<blockquote>q</blockquote>',
    () => 'loose text', () => '<li>stray</li>', () => '<span>inline</span>', () => '\n',
    () => `<p style="mso-list:l0 level${1 + Math.floor(r() * 2)} lfo1"><span style="mso-list:Ignore">1.</span>item</p>`,
    () => soup(Math.floor(r() * 1e6)),
  ];
  return Array.from({ length: 10 + Math.floor(r() * 30) }, () => tops[Math.floor(r() * tops.length)]()).join('');
}

afterEach(() => {
  document.body.replaceChildren();
});

describe('random tag soup', () => {
  // Long documents are reduced a part at a time while they load.
  it.each(Array.from({ length: 10 }, (_, i) => i + 1))('batch %i: reduced in parts cut at every boundary, it is what reducing it whole gives', (batch) => {
    let cuts = 0;
    for (let seed = batch * 1000; seed < batch * 1000 + 20; seed++) {
      const html = blocksAndSoup(seed);
      const body = parseForeign(html);
      const parts: Node[][] = [[]];
      for (const n of body.childNodes) {
        if (parts[parts.length - 1].length && partBoundary(n)) parts.push([]);
        parts[parts.length - 1].push(n);
      }
      const inParts = parts.map((part) => sanitizeNodes(part).innerHTML).join('');
      expect(inParts, `seed ${seed}: ${html}`).toBe(sanitizeHtml(html));
      cuts += parts.length - 1;
    }
    expect(cuts).toBeGreaterThan(20);
  });

  const SEEDS = Array.from({ length: 25 }, (_, i) => i + 1);
  it.each(SEEDS)('batch %i: sanitized and normalised it is a document, and sanitizing settles', (batch) => {
    for (let seed = batch * 1000; seed < batch * 1000 + 20; seed++) {
      const html = soup(seed);
      const root = loadDocument(html);
      expect(grammarErrors(root), `seed ${seed}: ${html}`).toEqual([]);
      // A second pass may still re-serialise values the sanitizer wrote itself (the
      // yellow of MARK, a family name it quoted); from then on nothing changes.
      const twice = sanitizeHtml(sanitizeHtml(html));
      expect(sanitizeHtml(twice), `seed ${seed}: ${html}`).toBe(twice);
      root.remove();
    }
  });
});

describe('a document in one bare container', () => {
  const wholeBody = (html: string) => sanitizeNodes(new DOMParser().parseFromString(html, 'text/html').body.childNodes).innerHTML;
  it.each([
    ['an exported web page', '<!doctype html><html><head><style>p{}</style></head><body><main><h1>T</h1><p>a</p><ul><li>b</li></ul></main></body></html>', 3],
    ['containers in containers, with white space and comments', '<article>\n<!-- c --><section><p>a</p><p>b</p></section>\n</article>', 2],
    ['a container with attributes stays whole', '<main style="display:none"><p>hidden</p></main>', 1],
    ['two containers stay whole', '<main><p>a</p></main><main><p>b</p></main>', 2],
  ])('%s: read from inside, it reduces as the whole body does', (_, html, tops) => {
    const root = parseForeign(html);
    expect(root.childNodes.length - Array.from(root.childNodes).filter((n) => n.nodeType !== Node.ELEMENT_NODE).length).toBe(tops);
    expect(sanitizeNodes(root.childNodes).innerHTML).toBe(wholeBody(html));
  });
});
