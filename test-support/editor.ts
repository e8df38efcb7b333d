// Test helpers: an editor on a fresh canvas, and documents written with the selection
// marked inside them: "[" is the anchor, "]" the focus, "|" a collapsed caret.
import '../ui/style.css';
import { defaultPageSetup } from '../model/page';
import { Editor } from '../editor/editor';

export function makeEditor(): Editor {
  document.getElementById('canvas')?.remove();
  const canvas = document.createElement('main');
  canvas.id = 'canvas';
  canvas.style.height = '600px';
  document.body.append(canvas);
  return new Editor(canvas, defaultPageSetup());
}

export { loadMarked as load, readMarked as marked } from './marks';
