import { afterEach, describe, expect, it } from 'vitest';
import type { Editor } from './editor';
import { HISTORY_MAX_STEPS, HISTORY_MAX_UNITS } from './history';
import { load, makeEditor, marked } from '../test-support/editor';

let ed: Editor;
afterEach(() => ed?.scroller.remove());

/** A change made the way commands make them. */
const change = (html: string) => ed.edit(() => { ed.root.innerHTML = html; });

describe('undo history', () => {
  it('undoes and redoes edit frames with their selections', () => {
    ed = makeEditor();
    load(ed, '<p>a|</p>');
    change('<p>ab</p>');
    change('<p>abc</p>');
    ed.undo();
    expect(ed.getHtml()).toBe('<p>ab</p>');
    ed.undo();
    expect(marked(ed)).toBe('<p>a|</p>');
    expect(ed.canUndo()).toBe(false);
    ed.redo();
    ed.redo();
    expect(ed.getHtml()).toBe('<p>abc</p>');
    expect(ed.canRedo()).toBe(false);
  });

  it('keeps one entry for two checkpoints without change, with the newer selection, and empties redo', () => {
    ed = makeEditor();
    load(ed, '<p>ab|c</p>');
    change('<p>x</p>');
    ed.undo();
    expect(ed.canRedo()).toBe(true);
    load(ed, '<p>|abc</p>');
    ed.checkpoint();
    load(ed, '<p>a|bc</p>');
    ed.checkpoint();
    expect(ed.undoStack).toHaveLength(1);
    expect(ed.undoStack[0].sel).toEqual([2, 2]);
    expect(ed.canRedo()).toBe(false);
  });

  it('drops entries equal to the current content and changes nothing else', () => {
    ed = makeEditor();
    load(ed, '<p>same|</p>');
    ed.checkpoint();
    ed.checkpoint();
    ed.redoStack.push({ html: '<p>kept</p>', sel: null });
    ed.undo();
    expect(ed.undoStack).toHaveLength(0);
    expect(ed.undoBytes).toBe(0);
    expect(ed.getHtml()).toBe('<p>same</p>');
    expect(ed.redoStack).toEqual([{ html: '<p>kept</p>', sel: null }]);
  });

  it('keeps at most 300 steps and counts their code units', () => {
    ed = makeEditor();
    for (let i = 0; i <= HISTORY_MAX_STEPS; i++) change(`<p>${i}</p>`);
    expect(ed.undoStack).toHaveLength(HISTORY_MAX_STEPS);
    expect(ed.undoStack[0].html).toBe('<p>0</p>');
    expect(ed.undoBytes).toBe(ed.undoStack.reduce((n, s) => n + s.html.length, 0));
  });

  it('keeps a single step larger than the unit limit but drops older ones for it', () => {
    ed = makeEditor();
    ed.undoStack.push({ html: 'old', sel: null });
    ed.undoBytes = 3;
    ed.checkpoint();
    const huge = 'x'.repeat(HISTORY_MAX_UNITS + 1);
    // Push through the same path with a snapshot whose html is over the limit.
    ed.snapshot = () => ({ html: huge, sel: null });
    ed.checkpoint();
    expect(ed.undoStack.map((s) => s.html.length)).toEqual([huge.length]);
    expect(ed.undoBytes).toBe(huge.length);
  });

  it('an action that fails keeps its checkpoint and reports no change', () => {
    ed = makeEditor();
    let changes = 0;
    ed.onChange = () => changes++;
    expect(() => ed.edit(() => { throw new Error('boom'); })).toThrow('boom');
    expect(ed.undoStack).toHaveLength(1);
    expect(changes).toBe(0);
  });

  it('reports every change, undo and redo to the owner', () => {
    ed = makeEditor();
    let changes = 0;
    ed.onChange = () => changes++;
    change('<p>a</p>');
    ed.undo();
    ed.redo();
    expect(changes).toBe(3);
  });
});
