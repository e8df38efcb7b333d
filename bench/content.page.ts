// Page side of the content benchmark: a generated office-suite document of a given
// size, and the time the sanitizer and normalisation take on it. Bundled and run
// in Chromium by content.bench.mjs.
import { ensureContent } from '../editor/normalise';
import { seededRandom } from '../test-support/document';
import { sanitizeHtml } from '../model/sanitize';

const WORDS = 'the of and to in a is that for it as was with be by on not this are or from at which but have an they were there one all their can has been if more when will would who so no report figure market growth quarter region'.split(' ');
const PIXEL = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';

/**
 * HTML as an office suite puts it on the clipboard, about `chars` long: styled
 * paragraphs and runs, headings, list paragraphs, tables with paragraphs in
 * their cells, links and small pictures. About 17 KB make one printed page.
 */
export function officeDocument(chars: number, seed = 7): string {
  const r = seededRandom(seed);
  const words = (n: number): string => Array.from({ length: n }, () => WORDS[Math.floor(r() * WORDS.length)]).join(' ');
  const run = (n: number): string => {
    const k = r();
    if (k < 0.15) return `<b style='mso-bidi-font-weight:normal'>${words(n)}</b>`;
    if (k < 0.25) return `<i>${words(n)}</i>`;
    if (k < 0.3) return `<a href="https://example.com/${Math.floor(r() * 1e4)}">${words(n)}</a>`;
    if (k < 0.33) return `<font color="#c00000" face="Arial">${words(n)}</font>`;
    return `<span style='font-size:11.0pt;font-family:"Calibri",sans-serif;color:#1F3864'>${words(n)}</span>`;
  };
  const paragraph = (): string =>
    `<p class=MsoNormal style='margin-bottom:8.0pt;line-height:107%'>${Array.from({ length: 2 + Math.floor(r() * 5) }, () => run(4 + Math.floor(r() * 12))).join(' ')}<o:p></o:p></p>\r\n`;
  const listItem = (level: number, n: number): string =>
    `<p class=MsoListParagraphCxSpMiddle style='margin-left:${36 * level}.0pt;text-indent:-18.0pt;mso-list:l0 level${level} lfo1'>` +
    `<![if !supportLists]><span style='mso-fareast-font-family:Calibri'><span style='mso-list:Ignore'>${n}.<span style='font:7.0pt "Times New Roman"'>&nbsp;&nbsp;&nbsp; </span></span></span><![endif]>${words(8)}<o:p></o:p></p>\r\n`;
  const table = (): string => {
    const row = (): string => `<tr>${Array.from({ length: 4 }, () =>
      `<td width=150 valign=top style='width:112.7pt;border:solid windowtext 1.0pt;padding:0cm 5.4pt 0cm 5.4pt'>\r\n  <p class=MsoNormal style='margin-bottom:0cm;line-height:normal'>${words(3)}<o:p></o:p></p>\r\n  </td>`).join('')}</tr>`;
    return `<table class=MsoTableGrid border=1 cellspacing=0 cellpadding=0 style='border-collapse:collapse;border:none'>${Array.from({ length: 6 }, row).join('')}</table>\r\n`;
  };
  const out: string[] = [];
  let length = 0;
  while (length < chars) {
    const k = r();
    let block: string;
    if (k < 0.04) { const h = 1 + Math.floor(r() * 3); block = `<h${h}>${words(5)}<o:p></o:p></h${h}>\r\n`; }
    else if (k < 0.1) block = Array.from({ length: 4 }, (_, i) => listItem(1 + (i % 2), i + 1)).join('');
    else if (k < 0.12) block = table();
    else if (k < 0.125) block = `<p class=MsoNormal><img width=64 height=64 src="${PIXEL}" alt="figure"></p>\r\n`;
    else block = paragraph();
    out.push(block);
    length += block.length;
  }
  return out.join('');
}

const median = (xs: number[]): number => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

export interface ContentTimes {
  chars: number;
  blocks: number;
  sanitizeMs: number;
  /** Normalising the freshly loaded sanitizer output. */
  firstEnsureMs: number;
  /** Normalising content that is already normal: the cost after every keystroke. */
  normalEnsureMs: number;
}

/** Median times over `runs` runs on a generated document of about `chars` characters. */
export function timeContent(chars: number, runs: number): ContentTimes {
  const html = officeDocument(chars);
  const root = document.createElement('div');
  root.hidden = true;
  document.body.append(root);
  const sanitize: number[] = [];
  const first: number[] = [];
  const normal: number[] = [];
  let clean = '';
  for (let i = 0; i < runs; i++) {
    let t = performance.now();
    clean = sanitizeHtml(html);
    sanitize.push(performance.now() - t);
    root.innerHTML = clean;
    t = performance.now();
    ensureContent(root);
    first.push(performance.now() - t);
    t = performance.now();
    ensureContent(root);
    normal.push(performance.now() - t);
  }
  const blocks = root.childElementCount;
  root.remove();
  return { chars: html.length, blocks, sanitizeMs: median(sanitize), firstEnsureMs: median(first), normalEnsureMs: median(normal) };
}
