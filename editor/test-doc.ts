// Test helpers: an editor on a fresh canvas, and documents written with the selection
// marked inside them: "[" is the anchor, "]" the focus, "|" a collapsed caret.
import '../ui/style.css';
import { defaultPageSetup } from '../model/page';
import { nodeAt } from './positions';
import { Editor } from './editor';

const MARKERS = /[[\]|]/;

let last: Editor | null = null;

export function makeEditor(): Editor {
  document.getElementById('canvas')?.remove();
  // The pagination rules of an earlier editor would push the blocks of this one. Its
  // style element stays, as its pending passes still write to it.
  if (last) last.pageStyle.media = 'not all';
  const canvas = document.createElement('main');
  canvas.id = 'canvas';
  canvas.style.height = '600px';
  document.body.append(canvas);
  last = new Editor(canvas, defaultPageSetup());
  return last;
}

/** Loads marked HTML and selects what the markers say. */
export function load(ed: Editor, html: string): void {
  ed.setHtml(html);
  const points: Record<string, [Node, number]> = {};
  const walker = document.createTreeWalker(ed.root, NodeFilter.SHOW_TEXT);
  for (let t = walker.nextNode() as Text | null; t; t = walker.nextNode() as Text | null) {
    for (let i = t.data.search(MARKERS); i >= 0; i = t.data.search(MARKERS)) {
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

/** The root's HTML with the selection marked the same way. */
export function marked(ed: Editor): string {
  const saved = ed.saveSel();
  if (!saved) return ed.getHtml();
  const copy = ed.root.cloneNode(true) as HTMLElement;
  const mark = (pos: number, ch: string) => {
    const [node, offset] = nodeAt(copy, pos);
    if (node.nodeType === Node.TEXT_NODE) (node as Text).insertData(offset, ch);
    else node.insertBefore(document.createTextNode(ch), node.childNodes[offset] ?? null);
  };
  const [a, f] = saved;
  // The later marker goes in first so that the earlier position still holds.
  if (a === f) mark(a, '|');
  else if (a < f) { mark(f, ']'); mark(a, '['); }
  else { mark(a, '['); mark(f, ']'); }
  return copy.innerHTML;
}
