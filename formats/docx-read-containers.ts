// Wrappers around content (content controls, custom XML, inserted text, alternate
// forms) that the reader looks through to the content inside.
import { ALTERNATE_CONTENT, readAlternative } from './docx-read-alternate';
import type { XmlNode, XmlTree } from './docx-read-xml';

const WRAPPERS: ReadonlySet<string> = new Set(['customXml', 'ins']);

/**
 * The children of `parent` with every wrapper replaced by its content: a content
 * control by the children of its `sdtContent`, custom XML and inserted content by
 * their children, alternate content by the first of its forms that holds one of
 * the `wanted` elements.
 */
export function unwrapContainers(xml: XmlTree, parent: XmlNode, wanted: ReadonlySet<string>): XmlNode[] {
  const out: XmlNode[] = [];
  addUnwrapped(xml, parent, wanted, out);
  return out;
}

// A function of its own rather than a closure made on every call, which engines
// optimise less well: this runs for the body and for every table cell.
function addUnwrapped(xml: XmlTree, parent: XmlNode, wanted: ReadonlySet<string>, out: XmlNode[]): void {
  for (let node = xml.firstChild(parent); node; node = xml.nextSibling(node)) {
    const tag = xml.tag(node);
    if (wanted.has(tag)) {
      out.push(node);
    } else if (tag === 'sdt') {
      for (const content of xml.childrenOf(node, 'sdtContent')) addUnwrapped(xml, content, wanted, out);
    } else if (WRAPPERS.has(tag)) {
      addUnwrapped(xml, node, wanted, out);
    } else if (tag === ALTERNATE_CONTENT) {
      const form = readAlternative(xml, node, (branch) => {
        const inner = unwrapContainers(xml, branch, wanted);
        return inner.some((n) => wanted.has(xml.tag(n))) ? inner : null;
      });
      for (const n of form ?? []) out.push(n);
    } else {
      out.push(node);
    }
  }
}
