// Replaces the content of the root with new HTML while keeping the top-level blocks
// that did not change, so the engine re-lays out only what differs. Undo and redo of a
// small edit in a long document then cost little instead of a full relayout.

let inert: Document | null = null;

/** Parses HTML in a document that loads nothing and runs nothing. */
export function parseInert(html: string): HTMLElement {
  inert ??= document.implementation.createHTMLDocument('');
  const box = inert.createElement('div');
  box.innerHTML = html;
  return box;
}

export function patchContent(root: HTMLElement, html: string): void {
  const next = parseInert(html);
  const oldNodes = root.childNodes;
  const newNodes = next.childNodes;
  let start = 0;
  while (start < oldNodes.length && start < newNodes.length && oldNodes[start].isEqualNode(newNodes[start])) start++;
  let oldEnd = oldNodes.length;
  let newEnd = newNodes.length;
  while (oldEnd > start && newEnd > start && oldNodes[oldEnd - 1].isEqualNode(newNodes[newEnd - 1])) {
    oldEnd--;
    newEnd--;
  }
  const anchor = oldNodes[oldEnd] ?? null;
  for (let i = oldEnd - 1; i >= start; i--) root.removeChild(oldNodes[i]);
  const fresh = document.createDocumentFragment();
  for (let i = start; i < newEnd; i++) fresh.append(document.importNode(newNodes[i], true));
  root.insertBefore(fresh, anchor);
}
