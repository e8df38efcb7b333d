import { afterEach, expect, it } from 'vitest';
import type { Editor } from './editor';
import { makeEditor } from '../test-support/editor';

let ed: Editor;
afterEach(() => ed?.scroller.remove());

it('after each kind of edit, the document\'s markup is the root\'s innerHTML', () => {
  ed = makeEditor();
  ed.setHtml('<p>one &amp; two</p><ul><li>three</li></ul><p>four\u00a0<b>five</b></p>');
  const edits: ((root: HTMLElement) => void)[] = [
    (root) => { (root.children[0].firstChild as Text).appendData(' <more>'); },
    (root) => { root.querySelector('li')!.setAttribute('style', 'color: red'); },
    (root) => { root.children[2].remove(); },
    (root) => { root.insertAdjacentHTML('beforeend', '<p>a "b" c</p>'); },
    (root) => { root.append(root.children[0]); },
    (root) => { root.querySelector('b')?.remove(); },
  ];
  expect(ed.getHtml()).toBe(ed.root.innerHTML);
  for (const edit of edits) {
    edit(ed.root);
    expect(ed.getHtml()).toBe(ed.root.innerHTML);
  }
});
