// Documents written with the selection marked inside them: "[" is the anchor, "]" the
// focus, "|" a collapsed caret. Both functions use nothing from their module, so that
// end-to-end tests can hand their source to the page and run them there unchanged.

/** What the marking needs of the editor. */
export interface MarkedEditor {
  root: HTMLElement;
  setHtml(html: string): void;
  saveSel(): [number, number] | null;
  nodeAt(position: number): [Node, number];
}

/** Loads marked HTML and selects what the markers say. */
export function loadMarked(ed: MarkedEditor, html: string): void {
  ed.setHtml(html);
  const points: Record<string, [Node, number]> = {};
  const walker = document.createTreeWalker(ed.root, NodeFilter.SHOW_TEXT);
  for (let t = walker.nextNode() as Text | null; t; t = walker.nextNode() as Text | null) {
    for (let i = t.data.search(/[[\]|]/); i >= 0; i = t.data.search(/[[\]|]/)) {
      points[t.data[i]] = [t, i];
      t.deleteData(i, 1);
    }
  }
  const a = points['['] ?? points['|'];
  const f = points[']'] ?? points['|'];
  if (!a || !f) return;
  ed.root.focus();
  document.getSelection()?.setBaseAndExtent(a[0], a[1], f[0], f[1]);
}

/** The root's HTML with the selection marked the same way; positions decide where. */
export function readMarked(ed: MarkedEditor): string {
  const saved = ed.saveSel();
  if (!saved) return ed.root.innerHTML;
  const copy = ed.root.cloneNode(true) as HTMLElement;
  // The point a position maps to in the live root, found again in the copy by its path.
  const mark = (pos: number, ch: string) => {
    const [live, offset] = ed.nodeAt(pos);
    const path: number[] = [];
    for (let n: Node = live; n !== ed.root; n = n.parentNode as Node) {
      path.unshift(Array.prototype.indexOf.call((n.parentNode as Node).childNodes, n));
    }
    let node: Node = copy;
    for (const i of path) node = node.childNodes[i];
    if (node.nodeType === Node.TEXT_NODE) (node as Text).insertData(offset, ch);
    else node.insertBefore(document.createTextNode(ch), node.childNodes[offset] ?? null);
  };
  const [a, f] = saved;
  // The later marker goes in first so that the path of the earlier one still holds.
  if (a === f) mark(a, '|');
  else if (a < f) { mark(f, ']'); mark(a, '['); }
  else { mark(a, '['); mark(f, ']'); }
  return copy.innerHTML;
}
