// Tables of editing cases for module tests: each row is a marked document before, an
// action, and the marked document after; one undo must bring the document back.
import { afterEach, expect, it } from 'vitest';
import type { Editor } from '../editor/editor';
import { load, makeEditor, marked } from './editor';

export type Case = [before: string, action: (ed: Editor) => void, after: string];

let current: Editor | null = null;
afterEach(() => {
  current?.scroller.remove();
  current = null;
});

/** Runs each case on a fresh document. */
export function cases(table: Record<string, Case>): void {
  for (const [name, [before, action, after]] of Object.entries(table)) {
    it(name, () => {
      const ed = makeEditor();
      current = ed;
      load(ed, before);
      const start = ed.getHtml();
      action(ed);
      expect(marked(ed)).toBe(after);
      ed.undo();
      expect(ed.getHtml()).toBe(start);
    });
  }
}
