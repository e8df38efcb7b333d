// Inline Markdown of one line or table cell as HTML. Code spans, backslash
// escapes and the link markup made here are held out of the line while the
// later rules run, so no rule reaches into them; everything else is escaped, so
// raw HTML in the text stays text. Every rule runs in time linear in the line.
import { safeHref } from '../model/content';
import { escapeXml } from './xml';

/** A piece held out of the line: the HTML it becomes, and the characters it stands for in a link target. */
interface Held {
  readonly html: string;
  readonly text: string;
  /** One character of text, escaped or not: a bare address runs on through it. */
  readonly char: boolean;
}

type Hold = (html: string, text: string, char?: boolean) => string;

// A held piece stands in the line as this character, its number and this
// character again. The character is held itself wherever the input has it, so
// every occurrence left in the line belongs to a held piece.
const MARK = '\uE000';
const HELD_RE = /\uE000(\d+)\uE000/g;

const ESCAPABLE = /[!-/:-@[-`{-~]/;

/**
 * Finds, for a backtick run, the next run of the same length after it. Runs are
 * asked for from left to right, so each length keeps a cursor into its positions.
 */
function closingRuns(line: string): (at: number, length: number) => number {
  const runs = new Map<number, { at: number[]; next: number }>();
  for (const m of line.matchAll(/`+/g)) {
    const same = runs.get(m[0].length);
    if (same) same.at.push(m.index);
    else runs.set(m[0].length, { at: [m.index], next: 0 });
  }
  return (at, length) => {
    // A run that lost its first backtick to an escape may be of a length no run has.
    const same = runs.get(length);
    if (!same) return -1;
    while (same.next < same.at.length && same.at[same.next] <= at) same.next++;
    return same.next < same.at.length ? same.at[same.next] : -1;
  };
}

/** A code span's content: one space on each side is padding when both are there. */
function codeContent(text: string): string {
  return text.startsWith(' ') && text.endsWith(' ') && /[^ ]/.test(text) ? text.slice(1, -1) : text;
}

/**
 * Holds code spans (a backtick run, the content, a run of the same length) and
 * backslash escapes of ASCII punctuation, in one pass from the left: a backtick
 * after a backslash opens nothing, a backslash inside code escapes nothing.
 */
function holdCodeAndEscapes(line: string, hold: Hold): string {
  const closing = closingRuns(line);
  let out = '';
  for (let i = 0; i < line.length;) {
    const c = line[i];
    if (c === MARK) {
      out += hold(MARK, MARK, true);
      i++;
    } else if (c === '\\' && ESCAPABLE.test(line[i + 1] ?? '')) {
      out += hold(escapeXml(line[i + 1]), line[i + 1], true);
      i += 2;
    } else if (c === '`') {
      let n = 1;
      while (line[i + n] === '`') n++;
      const end = closing(i, n);
      if (end >= 0) {
        out += hold(`<code>${escapeXml(codeContent(line.slice(i + n, end)))}</code>`, line.slice(i, end + n));
        i = end + n;
      } else {
        out += line.slice(i, i + n);
        i += n;
      }
    } else {
      out += c;
      i++;
    }
  }
  return out;
}

// A link, or a bare web address outside one. Link text and targets exclude
// brackets, so each attempt stops at the next bracket and a run of unclosed
// brackets costs linear time.
/** A character at which some inline rule (escape, code, emphasis, link, address, held piece) may begin. */
const INLINE_START_RE = /[\\`*_~[\]!<>&:\uE000]/;
const IMAGE_RE = /!\[([^[\]]*)\]\(([^()\s[\]]*)\)/g;
const LINK_OR_URL_RE = /\[([^[\]]+)\]\(([^()\s[\]]*)\)|(^|[\s(])(https?:\/\/[^\s<)]+)/gi;

/** Trailing punctuation ends a sentence, not an address. */
function withoutTrailingPunctuation(url: string): string {
  let end = url.length;
  while (end > 0 && '.,:;!?'.includes(url[end - 1])) end--;
  return url.slice(0, end);
}

interface Emphasis {
  readonly marker: string;
  readonly open: string;
  readonly close: string;
  /** Characters the opening marker may not follow. */
  readonly notAfter?: RegExp;
  /** Characters the closing marker may not precede. */
  readonly notBefore?: RegExp;
}

const EMPHASES: readonly Emphasis[] = [
  { marker: '***', open: '<b><i>', close: '</i></b>' },
  { marker: '**', open: '<b>', close: '</b>' },
  { marker: '__', open: '<b>', close: '</b>' },
  { marker: '*', open: '<i>', close: '</i>', notAfter: /[A-Za-z0-9_*]/, notBefore: /\*/ },
  { marker: '_', open: '<i>', close: '</i>', notAfter: /[A-Za-z0-9_]/, notBefore: /[A-Za-z0-9_]/ },
  { marker: '~~', open: '<s>', close: '</s>' },
];

const isSpace = (c: string | undefined): boolean => c === undefined || /\s/.test(c);

/**
 * Wraps each marked run: an opening marker followed by a character that is
 * neither white space nor the marker's own, up to the nearest closing marker
 * preceded by such a character. In "***a** b*" bold thus opens at the second
 * asterisk and leaves the first to the italic run around it. When an opening
 * marker has no closing one, no later one has either, which keeps this linear.
 */
function emphasise(s: string, e: Emphasis): string {
  const m = e.marker.length;
  const inner = (c: string | undefined): boolean => !isSpace(c) && c !== e.marker[0];
  const opens = (i: number): boolean => inner(s[i + m]) && !(i > 0 && e.notAfter?.test(s[i - 1]));
  const closes = (j: number): boolean => inner(s[j - 1]) && !(j + m < s.length && e.notBefore?.test(s[j + m]));
  let out = '';
  let done = 0;
  for (let i = s.indexOf(e.marker); i >= 0;) {
    if (!opens(i)) {
      i = s.indexOf(e.marker, i + 1);
      continue;
    }
    let j = s.indexOf(e.marker, i + m + 1);
    while (j >= 0 && !closes(j)) j = s.indexOf(e.marker, j + 1);
    if (j < 0) break;
    out += `${s.slice(done, i)}${e.open}${s.slice(i + m, j)}${e.close}`;
    done = j + m;
    i = s.indexOf(e.marker, done);
  }
  return out + s.slice(done);
}

/** One line of Markdown text as inline HTML. */
export function markdownInline(line: string): string {
  // Most lines of running text hold no character an inline rule starts at.
  if (!INLINE_START_RE.test(line)) return escapeXml(line);
  const held: Held[] = [];
  const hold: Hold = (html, text, char = false) => `${MARK}${held.push({ html, text, char }) - 1}${MARK}`;
  const plain = (s: string): string => s.replace(HELD_RE, (_, i: string) => held[Number(i)].text);
  // An address ends where code or a link begins.
  const address = (s: string): string => {
    for (const m of s.matchAll(HELD_RE)) if (!held[Number(m[1])].char) return s.slice(0, m.index);
    return s;
  };

  let s = holdCodeAndEscapes(line, hold);
  // Pictures are not imported: an image reference leaves its alternative text.
  s = s.replace(IMAGE_RE, (_, alt: string) => alt);
  s = s.replace(LINK_OR_URL_RE, (all: string, text?: string, target?: string, before?: string, found?: string) => {
    if (text !== undefined) {
      const href = safeHref(plain(target!));
      return href === null ? text : `${hold(`<a href="${escapeXml(href)}">`, '')}${text}${hold('</a>', '')}`;
    }
    const url = withoutTrailingPunctuation(address(found!));
    if (url.endsWith('//')) return all;
    const html = escapeXml(plain(url));
    return `${before}${hold(`<a href="${html}">${html}</a>`, '')}${found!.slice(url.length)}`;
  });
  s = escapeXml(s);
  for (const e of EMPHASES) s = emphasise(s, e);
  return s.replace(HELD_RE, (_, i: string) => held[Number(i)].html);
}
