// A child's markup, as the root's innerHTML writes it. The editor keeps it per child:
// serializing a long document whole for every undo step and every autosave would
// cost the page a frame each time, and an edit changes only a few children.

/** A child's markup as the root's innerHTML writes it. */
export function markupOf(node: Node): string {
  if (node.nodeType === Node.ELEMENT_NODE) return (node as Element).outerHTML;
  if (node.nodeType === Node.TEXT_NODE) {
    return (node as Text).data.replace(/&/g, '&amp;').replace(/\u00a0/g, '&nbsp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  }
  if (node.nodeType === Node.COMMENT_NODE) return `<!--${(node as Comment).data}-->`;
  return '';
}
