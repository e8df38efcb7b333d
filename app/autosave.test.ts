import { describe, expect, it } from 'vitest';
import { serializeNative } from '../model/native';
import { defaultPageSetup, type PageSetup } from '../model/page';
import { RecordWriter } from './autosave';
import type { DocumentState } from './document';

/** The record written the plain way, whole. */
const recoveryRecord = (d: DocumentState, html: string, page: PageSetup, time: number) => JSON.stringify({
  doc: { name: d.name, path: d.path, format: d.format, dirty: true },
  file: serializeNative(html, page),
  time,
});

const doc: DocumentState = { name: 'Report "Q1" \\ final', path: '/docs/r.txt', format: 'txt', dirty: true };

/** The record the writer gives, as text; checks the length it counts. */
function written(writer: RecordWriter, d: DocumentState, pieces: string[], page: PageSetup, time: number): string {
  const { bytes, chars } = writer.record(d, pieces, page, time);
  const text = new TextDecoder().decode(bytes);
  expect(chars).toBe(text.length);
  return text;
}

describe('RecordWriter', () => {
  it('writes what recoveryRecord writes, to the character, for markup that needs escaping', () => {
    const pieces = ['<p class="a">"quoted" \\ back\\slash</p>', '<pre>line\nnext\ttab\r</pre>', '<p>é ü 你好 😀 \u2028\u0001</p>', '', '<p>&amp;&lt;</p>'];
    const page = { ...defaultPageSetup(), header: 'H "x"', landscape: true };
    expect(written(new RecordWriter(), doc, pieces, page, 1_765_000_000_123)).toBe(recoveryRecord(doc, pieces.join(''), page, 1_765_000_000_123));
  });

  it('stays exact when the pieces change between writes, and when a piece repeats', () => {
    const writer = new RecordWriter();
    const page = defaultPageSetup();
    for (const pieces of [['<p>a</p>', '<p>b</p>'], ['<p>a</p>', '<p>c "d"</p>', '<p>a</p>'], ['<p>x</p>']]) {
      expect(written(writer, doc, pieces, page, 5)).toBe(recoveryRecord(doc, pieces.join(''), page, 5));
    }
  });

  it.each([
    ['a piece typed into in the middle', ['<p>a</p>', '<p>b!</p>', '<p>c</p>', '<p>d</p>']],
    ['a piece added at the start', ['<p>new</p>', '<p>a</p>', '<p>b</p>', '<p>c</p>', '<p>d</p>']],
    ['the last piece gone', ['<p>a</p>', '<p>b</p>', '<p>c</p>']],
    ['two pieces joined in the middle', ['<p>a</p>', '<p>bc</p>', '<p>d</p>']],
    ['every piece new', ['<p>w</p>', '<p>x</p>']],
    ['no pieces at all', []],
    ['the same pieces again', ['<p>a</p>', '<p>b</p>', '<p>c</p>', '<p>d</p>']],
  ])('stays exact after %s', (_, pieces) => {
    const writer = new RecordWriter();
    const page = defaultPageSetup();
    written(writer, doc, ['<p>a</p>', '<p>b</p>', '<p>c</p>', '<p>d</p>'], page, 1);
    expect(written(writer, doc, pieces, page, 2)).toBe(recoveryRecord(doc, pieces.join(''), page, 2));
  });

  it('stays exact over many writes, while pieces the document no longer holds are let go', () => {
    const writer = new RecordWriter();
    const page = defaultPageSetup();
    for (let i = 0; i < 200; i++) {
      const pieces = ['<p>kept</p>', `<p>edit ${i}</p>`, `<p>edit ${i % 7}</p>`];
      expect(written(writer, doc, pieces, page, i)).toBe(recoveryRecord(doc, pieces.join(''), page, i));
    }
  });
});
