// Small tree helpers shared by the sanitizer and the normaliser.

/** The tag name of an element node, or "" for any other node. */
export const tagOf = (node: Node | null): string => (node?.nodeType === Node.ELEMENT_NODE ? (node as Element).tagName : '');

/** Text of HTML white space only; a no-break space is content. */
export const isWhiteText = (node: Node): node is Text =>
  node.nodeType === Node.TEXT_NODE && /^[ \t\n\f\r]*$/.test((node as Text).data);

/** Puts a new element of `tag` where the node stands and the node into it. */
export function wrapIn(node: Node, tag: string): Element {
  const wrapper = node.ownerDocument!.createElement(tag);
  node.parentNode!.insertBefore(wrapper, node);
  wrapper.appendChild(node);
  return wrapper;
}

// Moving nodes one by one keeps huge child lists out of argument lists.
export function appendAll(parent: Node, nodes: Iterable<Node>): void {
  for (const n of nodes) parent.appendChild(n);
}

export function replaceWithNodes(el: Element, nodes: Iterable<Node>): void {
  const frag = el.ownerDocument.createDocumentFragment();
  appendAll(frag, nodes);
  el.replaceWith(frag);
}

/** Whether the element holds nothing but one line break, as an empty block does. */
export function isOnlyBreak(el: Element): boolean {
  return el.childNodes.length === 1 && el.firstChild?.nodeName === 'BR';
}

/** The node's place among its parent's children. */
export function childIndex(n: Node): number {
  let i = 0;
  for (let c = n.previousSibling; c; c = c.previousSibling) i++;
  return i;
}

/** Replaces an element by its children. */
export function unwrap(el: Element): void {
  replaceWithNodes(el, [...el.childNodes]);
}
