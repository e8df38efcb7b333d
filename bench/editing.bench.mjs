// Editing documents of about 300 and 1,000 pages in both engines, with real key
// events: typing at the end at a person's pace (each key to the change notification
// and to the next frame), the longest time the page does not answer after Enter,
// a Backspace that joins two paragraphs and a paste of ten paragraphs in the
// middle, the pass over the whole document after loading, and making the whole
// document bold and taking that back.
import { ENGINES, withEngine } from './engines.mjs';
import { generateDocument, measureBuilds, median, quantile, repeat } from './harness.mjs';
import {
  armEdit, boldWholeDocument, editDone, installProbe, loadDocument, paste, startTyping, stopTyping,
} from './page-probe.mjs';

const SIZES = [
  { size: '300p', blocks: 6000, bold: true },
  { size: '1000p', blocks: 20000, bold: false },
];
const KEY_GAP_MS = 100;
// Words with the spaces between them: autoformat looks at what was typed on each space.
const TYPED = 'the quick brown fox jumps over the lazy dog and then runs home '.repeat(4).slice(0, 200);
// Each edit is made this many times, on different paragraphs, within the budget.
const EDITS = 5;
const EDIT_BUDGET_MS = 10000;
const BOLD_RUNS = 3;
const PASTED = Array.from({ length: 10 }, (_, i) =>
  `<p>Pasted paragraph ${i + 1}: ${'a line of words as another program puts them on the clipboard, '.repeat(3)}</p>`).join('');

// Each edit: its caret (at the start of a paragraph or the end), how it is made,
// and whether it adds blocks or takes one away.
const EDIT_KINDS = [
  ['enter', false, (engine) => engine.press('Enter'), 1],
  ['backspace_join', true, (engine) => engine.press('Backspace'), -1],
  ['paste_10_paragraphs', false, async (engine) => {
    if (!(await engine.evaluate(paste, PASTED))) throw new Error(`${engine.name}: the editor did not take the paste event`);
  }, 1],
];

async function typing(engine, record, at) {
  await engine.evaluate(startTyping);
  await engine.type(TYPED, KEY_GAP_MS);
  const { keys, text } = await engine.evaluate(stopTyping, TYPED.length);
  if (text !== TYPED) throw new Error(`${engine.name}: typed "${TYPED}", the document ends "${text}"`);
  const timed = (field) => keys.map((k) => k[field]).filter((t) => t !== null);
  record(`${at('typing')}.keys`, keys.length, 'keys');
  for (const field of ['change', 'frame']) {
    for (const q of [50, 90, 99]) record(`${at('typing')}.key_to_${field}.p${q}`, quantile(timed(field), q / 100), 'ms');
  }
}

async function edits(engine, record, at) {
  for (const [kind, atStart, make, blockChange] of EDIT_KINDS) {
    const runs = await repeat(EDITS, EDIT_BUDGET_MS, async (nth) => {
      await engine.evaluate(armEdit, nth, atStart);
      await make(engine);
      const r = await engine.evaluate(editDone);
      if (Math.sign(r.blocks) !== blockChange) throw new Error(`${engine.name}: ${kind} changed the blocks by ${r.blocks}`);
      return r;
    });
    const stalls = runs.map((r) => r.stall);
    record(`${at('edit')}.${kind}.runs`, runs.length, 'edits');
    record(`${at('edit')}.${kind}.longest_stall.median`, median(stalls), 'ms');
    record(`${at('edit')}.${kind}.longest_stall.max`, Math.max(...stalls), 'ms');
    record(`${at('edit')}.${kind}.to_laid_out.median`, median(runs.map((r) => r.laidOut)), 'ms');
  }
}

for (const engineName of ENGINES) {
  await measureBuilds((build, record) => withEngine(engineName, build, async (engine) => {
    await engine.evaluate(installProbe);
    for (const { size, blocks, bold } of SIZES) {
      const at = (figure) => `${figure}.${engine.name}.${size}`;
      const load = await engine.evaluate(loadDocument, generateDocument(42, blocks));
      record(`${at('load')}.pages`, load.pages, 'pages');
      record(`${at('load')}.pass`, load.pass, 'ms');
      await typing(engine, record, at);
      await edits(engine, record, at);
      if (bold) {
        const times = await engine.evaluate(boldWholeDocument, BOLD_RUNS);
        record(`${at('bold')}.whole_document.median`, median(times.bold), 'ms');
        record(`${at('bold')}.undo.median`, median(times.undo), 'ms');
      }
    }
  }));
}
