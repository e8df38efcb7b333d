// Wrappers around content (content controls, custom XML, inserted text, alternate
// forms) that the reader looks through to the content inside.
import { ALTERNATE_CONTENT, readAlternative } from './docx-read-alternate';
import { childrenOf, type XmlNode } from './docx-read-xml';

const WRAPPERS: ReadonlySet<string> = new Set(['customXml', 'ins']);

const isWrapper = (tag: string) => tag === 'sdt' || tag === ALTERNATE_CONTENT || WRAPPERS.has(tag);

/**
 * The nodes with every wrapper replaced by its content: a content control by the
 * children of its `sdtContent`, custom XML and inserted content by their
 * children, alternate content by the first of its forms that holds one of the
 * `wanted` elements.
 */
export function unwrapContainers(nodes: readonly XmlNode[], wanted: ReadonlySet<string>): readonly XmlNode[] {
  // Most lists hold no wrapper, and are their own answer.
  for (let k = 0; k < nodes.length; k++) {
    if (isWrapper(nodes[k].tag)) {
      const out: XmlNode[] = [];
      addUnwrapped(nodes, wanted, out);
      return out;
    }
  }
  return nodes;
}

// A function of its own rather than a closure made on every call, which engines
// optimise less well: this runs for the body and for every table cell.
function addUnwrapped(nodes: readonly XmlNode[], wanted: ReadonlySet<string>, out: XmlNode[]): void {
  for (const node of nodes) {
    if (wanted.has(node.tag)) {
      out.push(node);
    } else if (node.tag === 'sdt') {
      for (const content of childrenOf(node, 'sdtContent')) addUnwrapped(content.children, wanted, out);
    } else if (WRAPPERS.has(node.tag)) {
      addUnwrapped(node.children, wanted, out);
    } else if (node.tag === ALTERNATE_CONTENT) {
      const form = readAlternative(node, (branch) => {
        const inner = unwrapContainers(branch.children, wanted);
        return inner.some((n) => wanted.has(n.tag)) ? inner : null;
      });
      for (const n of form ?? []) out.push(n);
    } else {
      out.push(node);
    }
  }
}
