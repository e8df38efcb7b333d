// Search, statistics and the panes that report on the document, on the 300-page
// bench document in both engines: a search for a common word (and for one letter,
// which reaches the occurrence limit), Replace All of the common word and its undo,
// the word count, the navigation pane's refresh, and what the status bar, the pane
// and an open find bar add to each key typed at a person's pace.
import { ENGINES, withEngine } from './engines.mjs';
import { current } from './builds.mjs';
import { generateDocument, median, quantile, report } from './harness.mjs';
import {
  finds, installProbe, loadDocument, paneTimes, replaceAlls, startTyping, statsTimes, stopTyping, watchPanes,
} from './page-probe.mjs';

const RUNS = 7;
const REPLACE_RUNS = 3;
const WORD = 'the';
const KEY_GAP_MS = 100;
const TYPED = 'the quick brown fox jumps over the lazy dog '.repeat(2);

async function typeWatched(engine, at, query) {
  await engine.evaluate(watchPanes, query);
  await engine.evaluate(startTyping);
  await engine.type(TYPED, KEY_GAP_MS);
  const { keys } = await engine.evaluate(stopTyping, TYPED.length);
  const panes = await engine.evaluate(paneTimes);
  const frames = keys.map((k) => k.frame).filter((t) => t !== null);
  for (const q of [50, 90]) report(at(`key_to_frame.p${q}`), quantile(frames, q / 100), 'ms');
  for (const q of [50, 90, 99]) report(at(`panes_per_key.p${q}`), quantile(panes.perKey, q / 100), 'ms');
  report(at('panes_per_key.max'), Math.max(...panes.perKey), 'ms');
  return panes;
}

for (const name of ENGINES) {
  await withEngine(name, current, async (engine) => {
    const at = (figure) => `search.${engine.name}.300p.${figure}`;
    await engine.evaluate(installProbe);
    await engine.evaluate(loadDocument, generateDocument(42, 6000));

    const common = await engine.evaluate(finds, WORD, RUNS);
    report(at(`find_${WORD}.matches`), common.count, 'matches');
    report(at(`find_${WORD}.median`), median(common.times), 'ms');
    const letter = await engine.evaluate(finds, 'a', RUNS);
    report(at('find_a.matches'), letter.count, 'matches');
    report(at('find_a.median'), median(letter.times), 'ms');

    const replaced = await engine.evaluate(replaceAlls, WORD, 'THE', REPLACE_RUNS);
    report(at(`replace_all_${WORD}.matches`), replaced.count, 'matches');
    report(at(`replace_all_${WORD}.median`), median(replaced.replace), 'ms');
    report(at(`replace_all_${WORD}.to_frame.median`), median(replaced.frame), 'ms');
    report(at(`replace_all_${WORD}.undo.median`), median(replaced.undo), 'ms');

    const counts = await engine.evaluate(statsTimes, RUNS);
    report(at('stats.first'), counts.first, 'ms');
    report(at('stats.after_edit.median'), median(counts.afterEdit), 'ms');

    const panes = await typeWatched(engine, (f) => at(`typing_with_panes.${f}`), '');
    report(at('outline_refresh.median'), median(panes.renders), 'ms');
    report(at('word_count.median'), median(panes.counts), 'ms');
    const withBar = await typeWatched(engine, (f) => at(`typing_with_find_bar.${f}`), WORD);
    report(at('find_bar_search_after_key.median'), median(withBar.searches), 'ms');
  });
}
