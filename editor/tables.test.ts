import { afterEach, describe, expect, it } from 'vitest';
import type { Editor } from './editor';
import { cases } from '../test-support/edit-cases';
import { load, makeEditor, marked } from '../test-support/editor';

let ed: Editor;
afterEach(() => ed?.scroller.remove());


const T = (rows: string) => `<p>x</p><table><tbody>${rows}</tbody></table><p>y</p>`;
const TH = (head: string, rows: string) => `<p>x</p><table><thead>${head}</thead><tbody>${rows}</tbody></table><p>y</p>`;


describe('insertTable', () => {
  cases({
    'into an empty paragraph replaces it, caret in the first cell': [
      '<p>a</p><p>|<br></p>', (e) => e.insertTable(2, 2),
      '<p>a</p><table><tbody><tr><td>|<br></td><td><br></td></tr><tr><td><br></td><td><br></td></tr></tbody></table><p><br></p>',
    ],
    'as the first block gets a paragraph before it': [
      '<p>|<br></p>', (e) => e.insertTable(1, 1), '<p><br></p><table><tbody><tr><td>|<br></td></tr></tbody></table><p><br></p>',
    ],
    'splits a paragraph at the caret': [
      '<p>ab|cd</p>', (e) => e.insertTable(1, 2), '<p>ab</p><table><tbody><tr><td>|<br></td><td><br></td></tr></tbody></table><p>cd</p>',
    ],
    '0 by 0 gives one cell': ['<p>a|</p>', (e) => e.insertTable(0, 0), '<p>a</p><table><tbody><tr><td>|<br></td></tr></tbody></table><p><br></p>'],
  });

  it('clamps to 200 rows of 40 cells', () => {
    ed = makeEditor();
    load(ed, '<p>|<br></p>');
    ed.insertTable(500, 100);
    const rows = ed.root.querySelectorAll('tr');
    expect([rows.length, rows[0].cells.length, rows[199].cells.length]).toEqual([200, 40, 40]);
  });
});

describe('moving between cells', () => {
  cases({
    'back from the first cell of a row goes to the end of the row before': [
      T('<tr><td>a</td><td>b</td></tr><tr><td>|c</td><td>d</td></tr>'), (e) => e.moveCell(e.cell(), -1),
      T('<tr><td>a</td><td>[b]</td></tr><tr><td>c</td><td>d</td></tr>'),
    ],
  });

  it('Tab in the last cell adds a row, one step, and selects its first cell for typing', () => {
    ed = makeEditor();
    load(ed, T('<tr><td>a</td><td>b|</td></tr>'));
    ed.moveCell(ed.cell(), 1);
    ed.insertText('z');
    expect(marked(ed)).toBe(T('<tr><td>a</td><td>b</td></tr><tr><td>z|</td><td><br></td></tr>'));
    ed.undo();
    ed.undo();
    expect(ed.getHtml()).toBe(T('<tr><td>a</td><td>b</td></tr>'));
  });
});

describe('rows and columns', () => cases({
  'a row above, as wide as the table': [
    T('<tr><td colspan="2">a|</td></tr><tr><td>b</td><td>c</td></tr>'), (e) => e.tableOp('rowAbove'),
    T('<tr><td><br></td><td><br></td></tr><tr><td colspan="2">a|</td></tr><tr><td>b</td><td>c</td></tr>'),
  ],
  'a row below takes the caret in the same column': [
    T('<tr><td>a</td><td>b|</td></tr>'), (e) => e.tableOp('rowBelow'), T('<tr><td>a</td><td>b</td></tr><tr><td><br></td><td>|<br></td></tr>'),
  ],
  'a row below in the header stays in the header with its cells': [
    TH('<tr><th>h|</th></tr>', '<tr><td>a</td></tr>'), (e) => e.tableOp('rowBelow'),
    TH('<tr><th>h</th></tr><tr><th>|<br></th></tr>', '<tr><td>a</td></tr>'),
  ],
  'a column left of column 3 is appended to a row of two cells': [
    T('<tr><td>a</td><td>b</td><td>c|</td></tr><tr><td>d</td><td>e</td></tr>'), (e) => e.tableOp('colLeft'),
    T('<tr><td>a</td><td>b</td><td><br></td><td>c|</td></tr><tr><td>d</td><td>e</td><td><br></td></tr>'),
  ],
  'a column right of a spanning cell goes after it; header cells are TH': [
    TH('<tr><th colspan="2">h</th></tr>', '<tr><td>a|</td><td>b</td></tr>'), (e) => e.tableOp('colRight'),
    TH('<tr><th colspan="2">h</th><th><br></th></tr>', '<tr><td>a|</td><td><br></td><td>b</td></tr>'),
  ],
  'deleting a row moves the caret to the same column of the next row': [
    T('<tr><td>a</td><td>b|</td></tr><tr><td>c</td><td>d</td></tr>'), (e) => e.tableOp('delRow'), T('<tr><td>c</td><td>|d</td></tr>'),
  ],
  'deleting the last row moves the caret to the row before': [
    T('<tr><td>a</td><td>b</td></tr><tr><td>c|</td><td>d</td></tr>'), (e) => e.tableOp('delRow'), T('<tr><td>|a</td><td>b</td></tr>'),
  ],
  'deleting the only row leaves an empty paragraph with the caret': [
    T('<tr><td>a|</td></tr>'), (e) => e.tableOp('delRow'), '<p>x</p><p>|<br></p><p>y</p>',
  ],
  'deleting a column through a spanning cell narrows it': [
    T('<tr><td colspan="2">a</td></tr><tr><td>b|</td><td>c</td></tr>'), (e) => e.tableOp('delCol'), T('<tr><td>|a</td></tr><tr><td>c</td></tr>'),
  ],
  'deleting the only column leaves an empty paragraph': [
    T('<tr><td>a|</td></tr><tr><td>b</td></tr>'), (e) => e.tableOp('delCol'), '<p>x</p><p>|<br></p><p>y</p>',
  ],
  'deleting the table': [T('<tr><td>a|</td></tr>'), (e) => e.tableOp('delTable'), '<p>x</p><p>|<br></p><p>y</p>'],
}));

describe('header row', () => cases({
  'on: the first row becomes TH cells in a THEAD, keeping content, spans and shading': [
    T('<tr><td colspan="2" style="background-color: red">a|</td></tr><tr><td>b</td><td>c</td></tr>'), (e) => e.tableOp('headerRow'),
    TH('<tr><th colspan="2" style="background-color: red">a|</th></tr>', '<tr><td>b</td><td>c</td></tr>'),
  ],
  'off: back to TD cells at the top of the first body': [
    TH('<tr><th>a|</th></tr>', '<tr><td>b</td></tr>'), (e) => e.tableOp('headerRow'), T('<tr><td>a|</td></tr><tr><td>b</td></tr>'),
  ],
  'off with two header rows: the second stays a header row': [
    TH('<tr><th>a|</th></tr><tr><th>h</th></tr>', '<tr><td>b</td></tr>'), (e) => e.tableOp('headerRow'),
    TH('<tr><th>h</th></tr>', '<tr><td>a|</td></tr><tr><td>b</td></tr>'),
  ],
}));

describe('shading', () => {
  cases({
    'with no cells selected, the caret cell': [T('<tr><td>a|</td><td>b</td></tr>'), (e) => e.setCellShading('#dbe5f1'), T('<tr><td style="background-color: rgb(219, 229, 241);">a|</td><td>b</td></tr>')],
    'the selected cells': [
      T('<tr><td>[a</td><td>b]</td><td>c</td></tr>'), (e) => e.setCellShading('red'),
      T('<tr><td style="background-color: red;">[a</td><td style="background-color: red;">b]</td><td>c</td></tr>'),
    ],
    'none removes the colour and an emptied style': [T('<tr><td style="background-color: red">a|</td></tr>'), (e) => e.setCellShading(null), T('<tr><td>a|</td></tr>')],
  });

  it('outside a table does nothing and takes no step', () => {
    ed = makeEditor();
    load(ed, '<p>a|</p>');
    ed.setCellShading('red');
    ed.tableOp('rowBelow');
    expect(ed.getHtml()).toBe('<p>a</p>');
    expect(ed.canUndo()).toBe(false);
  });
});
