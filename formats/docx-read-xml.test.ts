import { describe, expect, it } from 'vitest';
import { NOT_DOCX, TOO_LARGE } from './docx-read-errors';
import { MAX_DEPTH, XmlTree, type XmlNode } from './docx-read-xml';

/** A node as plain data, for comparing whole trees. */
interface Plain {
  tag: string;
  attrs?: Record<string, string>;
  text?: string;
  children?: Plain[];
}

/** All the child elements of `node`. */
function childrenIn(xml: XmlTree, node: XmlNode): XmlNode[] {
  const out: XmlNode[] = [];
  for (let c = xml.firstChild(node); c; c = xml.nextSibling(c)) out.push(c);
  return out;
}

/** The attribute names a plain tree holds anywhere. */
const namesIn = (tree: Plain): string[] => [...Object.keys(tree.attrs ?? {}), ...(tree.children ?? []).flatMap(namesIn)];

/** An element as plain data, with the values of the attributes of these names that it has. */
function plain(xml: XmlTree, node: XmlNode, names: readonly string[]): Plain {
  const out: Plain = { tag: xml.tag(node) };
  const attrs = names.flatMap((name) => {
    const value = xml.attribute(node, name);
    return value === undefined ? [] : [[name, value]];
  });
  if (attrs.length) out.attrs = Object.fromEntries(attrs);
  if (xml.text(node)) out.text = xml.text(node);
  const children = childrenIn(xml, node);
  if (children.length) out.children = children.map((c) => plain(xml, c, names));
  return out;
}

/** A document element as plain data, with the attributes `expected` names. */
function parsed(text: string, expected: Plain): Plain | undefined {
  const xml = new XmlTree();
  const root = xml.parse(text);
  return root && plain(xml, root, namesIn(expected));
}

/** Parses a part alone: the tree with its document element. */
function one(text: string): { xml: XmlTree; root: XmlNode } {
  const xml = new XmlTree();
  const root = xml.parse(text);
  if (!root) throw new Error(`no element in ${text}`);
  return { xml, root };
}

const failure = (text: string) => {
  try {
    new XmlTree().parse(text);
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
    ['comments, instructions and declarations inside text skipped', '<t>a<!-- x -->b<?pi y?>c<!X z>d</t>', { tag: 't', text: 'abcd' }],
    ['single quotes and space around "="', "<a x = 'one' y\n=\"two\"/>", { tag: 'a', attrs: { x: 'one', y: 'two' } }],
    ['">" and "/" inside a quoted value', '<a x="1>2/"><b/></a>', { tag: 'a', attrs: { x: '1>2/' }, children: [{ tag: 'b' }] }],
    ['a value without quotes skipped', '<a x=1 y="2"/>', { tag: 'a', attrs: { y: '2' } }],
    ['a closing tag closing whatever is open', '<a><b></c>x</a>', { tag: 'a', text: 'x', children: [{ tag: 'b' }] }],
    ['a closing tag too many keeping the root', '</x><a/>', { tag: 'a' }],
    ['a missing terminator ending the input', '<a><b x="1"/><!-- open', { tag: 'a', children: [{ tag: 'b', attrs: { x: '1' } }] }],
    ['an unfinished start tag dropped', '<a>text<b x="', { tag: 'a', text: 'text' }],
    ['an unfinished comment or section ending the text', '<a><t>x<!-- y</t></a>', { tag: 'a', children: [{ tag: 't', text: 'x' }] }],
    ['the first of several top-level elements', '<a>1</a><b>2</b>', { tag: 'a', text: '1' }],
  ])('reads %s', (_, text, expected) => {
    expect(parsed(text, expected)).toEqual(expected);
  });

  it('finds no element in text alone', () => {
    expect(new XmlTree().parse('just text &amp; more')).toBeUndefined();
  });

  it('keeps the parts parsed into one tree apart', () => {
    const xml = new XmlTree();
    const a = xml.parse('<a x="1"><t>one</t></a>')!;
    const b = xml.parse('<b x="2"><t>two</t><u/></b>')!;
    expect([a, b].map((root) => plain(xml, root, ['x']))).toEqual([
      { tag: 'a', attrs: { x: '1' }, children: [{ tag: 't', text: 'one' }] },
      { tag: 'b', attrs: { x: '2' }, children: [{ tag: 't', text: 'two' }, { tag: 'u' }] },
    ]);
  });

  it('numbers a local name the same in every part, asked for before or after', () => {
    const xml = new XmlTree();
    const r = xml.idOf('r');
    const first = xml.parse('<w:p><w:rPr/><w:r/></w:p>')!;
    const second = xml.parse('<p><x:r/><rPr/></p>')!;
    expect([xml.childById(first, r), xml.childById(second, r)].map((n) => n && xml.tag(n))).toEqual(['r', 'r']);
    expect(xml.id(xml.childById(second, xml.idOf('rPr'))!)).toBe(xml.id(xml.firstChild(first)!));
    expect(xml.childById(first, xml.idOf('t'))).toBeUndefined();
  });

  it('reads a part of more elements than the tree first makes room for', () => {
    const { xml, root } = one(`<a>${'<p><r><t>x</t></r></p>'.repeat(5000)}<z/></a>`);
    const children = childrenIn(xml, root);
    expect(children.length).toBe(5001);
    expect(xml.text(xml.child(xml.child(children[4999], 'r'), 't')!)).toBe('x');
    expect(xml.tag(children[5000])).toBe('z');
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
    const { xml, root } = one(text);
    const texts = xml.tag(root) === 't' ? [root] : childrenIn(xml, root);
    expect(texts.map((t) => xml.escapedText(t))).toEqual(expected);
  });

  it('reads nesting up to the limit', () => {
    const { xml, root } = one(`${'<a>'.repeat(MAX_DEPTH - 1)}<b/>`);
    let node = root;
    for (let depth = 1; depth < MAX_DEPTH; depth++) node = xml.firstChild(node)!;
    expect(xml.tag(node)).toBe('b');
  });

  it('fails on a million elements deep at once, without growing the tree', () => {
    expect(failure('<w:p>'.repeat(1_000_000))).toBe(NOT_DOCX);
  });

  it('fails when the elements pass the budget shared by the parts of one read', () => {
    const xml = new XmlTree(5);
    xml.parse('<a><b/><c/></a>');
    xml.parse('<d><e/></d>');
    expect(() => xml.parse('<f/>')).toThrow(TOO_LARGE);
  });

  it('expands no entity of an entity-expansion bomb and fetches nothing of an external one', () => {
    const bomb = '<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;">]>'
      + '<w:document><w:body><w:p><w:r><w:t>&lol2;</w:t></w:r></w:p></w:body></w:document>';
    const external = '<?xml version="1.0"?><!DOCTYPE d [<!ENTITY x SYSTEM "http://127.0.0.1:9/secret">]><d>&x;</d>';
    expect(failure(bomb)).toBe(NOT_DOCX);
    expect(failure(external)).toBe(NOT_DOCX);
  });

  it('reads a start tag of a million characters without values in one pass', () => {
    const { xml, root } = one(`<a ${'b'.repeat(1_000_000)} ${'c '.repeat(500_000)}x="1"/>`);
    expect(plain(xml, root, ['x', 'b', 'c'])).toEqual({ tag: 'a', attrs: { x: '1' } });
  });
});

describe('attribute lookup', () => {
  it.each([
    ['the prefixed name', '<a w:val="1" val="2"/>', '1'],
    ['the bare name without the prefixed one', '<a val="2"/>', '2'],
    ['nothing under another prefix', '<a x:val="3"/>', undefined],
    ['the last of a repeated name', '<a w:val="1" w:val="2"/>', '2'],
    ['a value with references decoded', '<a w:val="&lt;&#65;"/>', '<A'],
    ['a name that only ends like the one asked', '<a xw:val="1" val="2"/>', '2'],
    ['a name that only starts like it', '<a w:value="1"/>', undefined],
    ['a value holding what looks like the attribute', '<a x=" w:val=&quot;1&quot;" w:val="3"/>', '3'],
    ['no value for a name without "="', '<a w:val val="4"/>', '4'],
  ])('takes %s', (_, text, expected) => {
    const { xml, root } = one(text);
    expect(xml.attr(root, 'val')).toBe(expected);
  });

  it.each([
    ['<b/>', true], ['<b w:val="1"/>', true], ['<b w:val="true"/>', true], ['<b w:val="on"/>', true],
    ['<b w:val="0"/>', false], ['<b w:val="false"/>', false], ['<b val="off"/>', false],
  ])('reads %s as on: %s', (text, on) => {
    const { xml, root } = one(text);
    expect(xml.isOn(root)).toBe(on);
  });
});

describe('markup', () => {
  const markups = (text: string) => {
    const { xml, root } = one(text);
    return childrenIn(xml, root).map((c) => xml.markup(c));
  };

  it('is the same for elements written the same, whatever their place', () => {
    const [a, , c] = markups('<p><r><b/><i/></r><r><b/></r><r><b/><i/></r></p>');
    expect(a).toBe(c);
  });

  it.each([
    ['an attribute', '<p><r a="1"/><r a="2"/></p>'],
    ['a child', '<p><r><b/></r><r><i/></r></p>'],
    ["a child's attribute", '<p><r><b v="1"/></r><r><b v="0"/></r></p>'],
    ['text', '<p><r>a</r><r>b</r></p>'],
    ['being empty or holding nothing', '<p><r/><r></r></p>'],
    ['an attribute holding a tag end', '<p><r a=">"/><r a="">"/</r></p>'],
  ])('differs by %s', (_, text) => {
    const [a, b] = markups(text);
    expect(a).not.toBe(b);
  });

  it('runs to the end of the text for an element left open', () => {
    const [, open] = markups('<p><r><b/></r><r><b/>');
    expect(open).toBe('><b/>');
  });
});
