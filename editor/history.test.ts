import { afterEach, describe, expect, it } from 'vitest';
import type { Editor } from './editor';
import { HISTORY_MAX_STEPS, HISTORY_MAX_UNITS, popUndo, pushCheckpoint, type HistoryState } from './history';
import { load, makeEditor, marked } from '../test-support/editor';
import { defaultPageSetup } from '../model/page';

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
    expect(ed.canRedo()).toBe(false);
    change('<p>y</p>');
    ed.undo();
    expect(marked(ed)).toBe('<p>a|bc</p>');
    ed.undo();
    expect(marked(ed)).toBe('<p>a|bc</p>');
    expect(ed.canUndo()).toBe(false);
  });

  it('an action that fails keeps its checkpoint and reports no change', () => {
    ed = makeEditor();
    let changes = 0;
    ed.onChange = () => changes++;
    expect(() => ed.edit(() => { throw new Error('boom'); })).toThrow('boom');
    expect(ed.canUndo()).toBe(true);
    expect(changes).toBe(0);
  });

  it('an edit inside another joins its step', () => {
    ed = makeEditor();
    load(ed, '<p>a|</p>');
    let changes = 0;
    ed.onChange = () => changes++;
    ed.edit(() => {
      ed.root.innerHTML = '<p>ab</p>';
      ed.edit(() => { ed.root.innerHTML = '<p>abc</p>'; });
    });
    expect(changes).toBe(1);
    ed.undo();
    expect(marked(ed)).toBe('<p>a|</p>');
    expect(ed.canUndo()).toBe(false);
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

describe('undo of a page setup change', () => {
  it('brings the page back, and redo takes it forward again, with the content as it was', () => {
    ed = makeEditor();
    load(ed, '<p>a|b</p>');
    ed.clearHistory();
    change('<p>typed</p>');
    const before = { ...ed.page };
    ed.checkpoint();
    ed.setPage({ ...before, ml: 200, landscape: true });
    ed.undo();
    expect(ed.page).toEqual(before);
    expect(ed.root.innerHTML).toBe('<p>typed</p>');
    ed.redo();
    expect(ed.page).toMatchObject({ ml: 200, landscape: true });
    ed.undo();
    ed.undo();
    expect(ed.root.innerHTML).toBe('<p>ab</p>');
    expect(ed.canUndo()).toBe(false);
  });
});

describe('the history record', () => {
  const snap = (html: string) => ({ html, sel: null, page: defaultPageSetup() });
  const fresh = (): HistoryState => ({ undoStack: [], redoStack: [], undoBytes: 0 });

  it('drops entries equal to the current content and changes nothing else', () => {
    const h = fresh();
    pushCheckpoint(h, snap('<p>same</p>'));
    h.redoStack.push(snap('<p>kept</p>'));
    expect(popUndo(h, snap('<p>same</p>'))).toBeNull();
    expect(h).toEqual({ undoStack: [], redoStack: [snap('<p>kept</p>')], undoBytes: 0 });
  });

  it('keeps at most 300 steps and counts their code units', () => {
    const h = fresh();
    for (let i = 0; i <= HISTORY_MAX_STEPS; i++) pushCheckpoint(h, snap(`<p>${i}</p>`));
    expect(h.undoStack).toHaveLength(HISTORY_MAX_STEPS);
    expect(h.undoStack[0].html).toBe('<p>1</p>');
    expect(h.undoBytes).toBe(h.undoStack.reduce((n, s) => n + s.html.length, 0));
  });

  it('keeps a single step larger than the unit limit but drops older ones for it', () => {
    const h = fresh();
    pushCheckpoint(h, snap('old'));
    const huge = 'x'.repeat(HISTORY_MAX_UNITS + 1);
    pushCheckpoint(h, snap(huge));
    expect(h.undoStack.map((s) => s.html.length)).toEqual([huge.length]);
    expect(h.undoBytes).toBe(huge.length);
  });

});
