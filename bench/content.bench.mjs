// Sanitizer and normalisation on generated office-suite documents from 0.5 MB to
// 5 MB (about 300 pages), in the built page: the time to sanitize a pasted or
// opened document, to normalise it once loaded, and to normalise it again when it
// is already normal (what every keystroke pays).
import { bundleForPage } from '../tools/page-bundle.mjs';
import { openPage, report } from './harness.mjs';

const SIZES = [['500kb', 500_000, 7], ['1mb', 1_000_000, 7], ['5mb', 5_000_000, 5]];

const code = await bundleForPage('bench/content.page.ts', 'wendraContentBench');
const { page, close } = await openPage();
try {
  await page.addScriptTag({ content: code });
  for (const [label, chars, runs] of SIZES) {
    const t = await page.evaluate(({ chars, runs }) => window.wendraContentBench.timeContent(chars, runs), { chars, runs });
    report(`content_doc_${label}_chars`, t.chars, 'chars');
    report(`content_doc_${label}_blocks`, t.blocks, 'blocks');
    report(`sanitize_${label}_ms`, t.sanitizeMs, 'ms');
    report(`ensure_content_loaded_${label}_ms`, t.firstEnsureMs, 'ms');
    report(`ensure_content_normal_${label}_ms`, t.normalEnsureMs, 'ms');
  }
} finally {
  await close();
}
