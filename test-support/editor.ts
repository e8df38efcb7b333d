// Test helpers: an editor on a fresh canvas, and documents written with the selection
// marked inside them: "[" is the anchor, "]" the focus, "|" a collapsed caret.
import '../ui/style.css';
import { defaultPageSetup } from '../model/page';
import { Editor } from '../editor/editor';

let current: Editor | null = null;

/** A new editor on a fresh canvas; the one made before stops and goes with its canvas. */
export function makeEditor(): Editor {
  current?.destroy();
  document.getElementById('canvas')?.remove();
  const canvas = document.createElement('main');
  canvas.id = 'canvas';
  canvas.style.height = '600px';
  document.body.append(canvas);
  current = new Editor(canvas, defaultPageSetup());
  return current;
}

export { loadMarked as load, readMarked as marked } from './marks';
