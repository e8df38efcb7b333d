// Test helpers: an editor on a fresh canvas, and documents written with the selection
// marked inside them: "[" is the anchor, "]" the focus, "|" a collapsed caret.
import '../ui/style.css';
import { defaultPageSetup } from '../model/page';
import { Editor } from './editor';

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

export { loadMarked as load, readMarked as marked } from './marks';
