import { describe, expect, it } from 'vitest';
import { NOT_DOCX, TOO_LARGE } from './docx-read-errors';
import { MAX_DEPTH, attr, isOn, parseXml, type XmlNode } from './docx-read-xml';

/** A node as plain data, for comparing whole trees. */
interface Plain {
  tag: string;
  attrs?: Record<string, string>;
  text?: string;
  children?: Plain[];
}

function plain(node: XmlNode): Plain {
  const out: Plain = { tag: node.tag };
  if (node.attrs.size) out.attrs = Object.fromEntries(node.attrs);
  if (node.text) out.text = node.text;
  if (node.children.length) out.children = node.children.map(plain);
  return out;
}

const failure = (text: string) => {
  try {
    parseXml(text);
    return 'parsed';
  } catch (e) {
    return (e as Error).message;
  }
};

describe('parseXml', () => {
  it.each<[string, string, Plain]>([
    ['elements by local name, attributes as written', '<w:p w:val="a" r:id="rId1"><w:r/></w:p>',
      { tag: 'p', attrs: { 'w:val': 'a', 'r:id': 'rId1' }, children: [{ tag: 'r' }] }],
    ['the part after the first colon', '<a:b:c/>', { tag: 'b:c' }],
    ['a name without a prefix', '<Relationships><Relationship Id="x"/></Relationships>',
      { tag: 'Relationships', children: [{ tag: 'Relationship', attrs: { Id: 'x' } }] }],
    ['the declaration, comments and instructions skipped', '<?xml version="1.0"?><!-- <no/> --><a><?pi x?>t</a>', { tag: 'a', text: 't' }],
    ['character data concatenated around children', '<t>a<b/>c</t>', { tag: 't', text: 'ac', children: [{ tag: 'b' }] }],
    ['the predefined entities and numeric references', '<t a="&lt;&quot;&#x41;">&amp;&gt;&apos;&#233;&#x1F600;</t>',
      { tag: 't', attrs: { a: '<"A' }, text: "&>'é\u{1F600}" }],
    ['references outside Unicode or in the surrogates', '<t>&#x110000;&#xD800;&#99999999999999999999;</t>', { tag: 't', text: '\ufffd\ufffd\ufffd' }],
    ['other named references as written', '<t>&nbsp;&lol9;&#xZZ;&X</t>', { tag: 't', text: '&nbsp;&lol9;&#xZZ;&X' }],
    ['CDATA as it is', '<t><![CDATA[<b>&amp;</b>]]></t>', { tag: 't', text: '<b>&amp;</b>' }],
    ['single quotes and space around "="', "<a x = 'one' y\n=\"two\"/>", { tag: 'a', attrs: { x: 'one', y: 'two' } }],
    ['">" and "/" inside a quoted value', '<a x="1>2/"><b/></a>', { tag: 'a', attrs: { x: '1>2/' }, children: [{ tag: 'b' }] }],
    ['a value without quotes skipped', '<a x=1 y="2"/>', { tag: 'a', attrs: { y: '2' } }],
    ['a closing tag closing whatever is open', '<a><b></c>x</a>', { tag: 'a', text: 'x', children: [{ tag: 'b' }] }],
    ['a closing tag too many keeping the root', '</x><a/>', { tag: 'a' }],
    ['a missing terminator ending the input', '<a><b x="1"/><!-- open', { tag: 'a', children: [{ tag: 'b', attrs: { x: '1' } }] }],
    ['an unfinished start tag dropped', '<a>text<b x="', { tag: 'a', text: 'text' }],
    ['no element at all', 'just text &amp; more', { tag: '', text: 'just text & more' }],
  ])('reads %s', (_, text, expected) => {
    expect(plain(parseXml(text))).toEqual(expected);
  });

  it.each([
    ['a "<" followed by a space', '<a>1 < 2</a>', NOT_DOCX],
    ['"<>"', '<a><></a>', NOT_DOCX],
    ['a "<" at the end', '<a>x<', NOT_DOCX],
    ['a document type declaration', '<!DOCTYPE a><a/>', NOT_DOCX],
    ['a document type declaration in lower case', '<!doctype a [<!ENTITY e "x">]><a>&e;</a>', NOT_DOCX],
    ['nesting past the limit', '<a>'.repeat(MAX_DEPTH + 1), NOT_DOCX],
  ])('fails on %s', (_, text, message) => {
    expect(failure(text)).toBe(message);
  });

  it.each([
    ['text without references as written', '<t>a > "b"</t>', ['a > "b"']],
    ['text with a reference escaped whole', '<t>&lt;b&gt; "c"</t>', ['&lt;b&gt; &quot;c&quot;']],
    ['a CDATA section escaped', '<t><![CDATA[<b>&]]></t>', ['&lt;b&gt;&amp;']],
    ['a reference in a later piece', '<t>a<x/>&amp;</t>', ['a&amp;']],
    ['each element by its own references', '<a><t>x &gt;</t><t>y</t><t>&#60;</t></a>', ['x &gt;', 'y', '&lt;']],
  ])('gives %s as markup', (_, text, expected) => {
    const root = parseXml(text);
    const texts = root.tag === 't' ? [root] : root.children;
    expect(texts.map((t) => t.escapedText)).toEqual(expected);
  });

  it('reads nesting up to the limit', () => {
    let node = parseXml(`${'<a>'.repeat(MAX_DEPTH - 1)}<b/>`);
    for (let depth = 1; depth < MAX_DEPTH; depth++) node = node.children[0];
    expect(node.tag).toBe('b');
  });

  it('fails on a million elements deep at once, without growing the tree', () => {
    expect(failure('<w:p>'.repeat(1_000_000))).toBe(NOT_DOCX);
  });

  it('fails when the elements pass the budget shared by the parts of one read', () => {
    const budget = { left: 5 };
    parseXml('<a><b/><c/></a>', budget);
    expect(budget.left).toBe(2);
    expect(() => parseXml('<a><b/><c/></a>', budget)).toThrow(TOO_LARGE);
  });

  it('expands no entity of an entity-expansion bomb and fetches nothing of an external one', () => {
    const bomb = '<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;">]>'
      + '<w:document><w:body><w:p><w:r><w:t>&lol2;</w:t></w:r></w:p></w:body></w:document>';
    const external = '<?xml version="1.0"?><!DOCTYPE d [<!ENTITY x SYSTEM "http://127.0.0.1:9/secret">]><d>&x;</d>';
    expect(failure(bomb)).toBe(NOT_DOCX);
    expect(failure(external)).toBe(NOT_DOCX);
  });

  it('reads a start tag of a million characters without values in one pass', () => {
    const node = parseXml(`<a ${'b'.repeat(1_000_000)} ${'c '.repeat(500_000)}x="1"/>`);
    expect(plain(node)).toEqual({ tag: 'a', attrs: { x: '1' } });
  });
});

describe('attribute lookup', () => {
  it.each([
    ['the prefixed name', '<a w:val="1" val="2"/>', '1'],
    ['the bare name without the prefixed one', '<a val="2"/>', '2'],
    ['nothing under another prefix', '<a x:val="3"/>', undefined],
    ['the last of a repeated name, as the whole map has it', '<a w:val="1" w:val="2"/>', '2'],
    ['a value with references decoded', '<a w:val="&lt;&#65;"/>', '<A'],
  ])('takes %s', (_, text, expected) => {
    expect(attr(parseXml(text), 'val')).toBe(expected);
  });

  it.each([
    ['<b/>', true], ['<b w:val="1"/>', true], ['<b w:val="true"/>', true], ['<b w:val="on"/>', true],
    ['<b w:val="0"/>', false], ['<b w:val="false"/>', false], ['<b val="off"/>', false],
  ])('reads %s as on: %s', (text, on) => {
    expect(isOn(parseXml(text))).toBe(on);
  });
});

describe('markup', () => {
  const children = (text: string) => parseXml(text).children;

  it('is the same for elements written the same, whatever their place', () => {
    const [a, , c] = children('<p><r><b/><i/></r><r><b/></r><r><b/><i/></r></p>');
    expect(a.markup).toBe(c.markup);
  });

  it.each([
    ['an attribute', '<p><r a="1"/><r a="2"/></p>'],
    ['a child', '<p><r><b/></r><r><i/></r></p>'],
    ["a child's attribute", '<p><r><b v="1"/></r><r><b v="0"/></r></p>'],
    ['text', '<p><r>a</r><r>b</r></p>'],
    ['being empty or holding nothing', '<p><r/><r></r></p>'],
    ['an attribute holding a tag end', '<p><r a=">"/><r a="">"/</r></p>'],
  ])('differs by %s', (_, text) => {
    const [a, b] = children(text);
    expect(a.markup).not.toBe(b.markup);
  });

  it('runs to the end of the text for an element left open', () => {
    const [, open] = children('<p><r><b/></r><r><b/>');
    expect(open.markup).toBe('><b/>');
  });
});
