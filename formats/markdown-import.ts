// Markdown import: a line-based reader of the dialect the export writes, and of
// the common spellings other programs use. Its HTML goes through the sanitizer
// when loaded, but it never passes raw HTML on itself: of all markup only the
// page-break line is recognised.
import { markdownInline } from './markdown-inline';
import { escapeXml } from './xml';

/** A block read from the lines: its HTML and the line after it. */
interface Read {
  readonly html: string;
  readonly next: number;
}

type BlockRule = (lines: readonly string[], at: number) => Read | null;

const BLANK_RE = /^\s*$/;
const FENCE_RE = /^[ \t]*(`{3,}|~{3,})(.*)$/;
const ATX_RE = /^ {0,3}(#{1,6})(?:[ \t]+(.*))?$/;
const SETEXT_RE = /^ {0,3}(=+|-+)[ \t]*$/;
const RULE_RE = /^[ \t]*([-*_])(?:[ \t]*\1){2,}[ \t]*$/;
const PAGE_BREAK_RE = /^[ \t]*<([a-z][a-z0-9]*)\b[^>]*\bpage-break-after\s*:\s*always\b[^>]*>[ \t]*(?:<\/\1[ \t]*>)?[ \t]*$/i;
const QUOTE_RE = /^[ \t]*>/;
const ROW_RE = /^[ \t]*\|.*\|[ \t]*$/;
const SEPARATOR_RE = /^[ \t]*\|?[ \t]*:?-{3,}/;
const ITEM_RE = /^([ \t]*)([-*+]|(\d+)[.)])[ \t]+(.*)$/;
const CONTINUATION_RE = /^[ \t]+\S/;
const TASK_RE = /^\[([ xX])\][ \t]+(.*)$/;

/** Two or more white-space characters at the end of a line only mark a line break. */
function withoutHardBreak(line: string): string {
  const trimmed = line.trimEnd();
  return line.length - trimmed.length >= 2 ? trimmed : line;
}

/**
 * The HTML parser drops a line feed right after <pre>, and the document reads a
 * final line feed as closing the last line, so an empty first or last line
 * needs one more.
 */
function codeBlock(lines: readonly string[]): string {
  let text = lines.join('\n');
  if (lines.length && lines[lines.length - 1] === '') text += '\n';
  return `<pre>${text.startsWith('\n') ? '\n' : ''}${escapeXml(text)}</pre>`;
}

/** A fence closes at a line of at least as many of its characters; a backtick fence's info text holds no backtick. */
const fence: BlockRule = (lines, at) => {
  const m = FENCE_RE.exec(lines[at]);
  if (!m || (m[1][0] === '`' && m[2].includes('`'))) return null;
  const close = new RegExp(`^[ \\t]*\\${m[1][0]}{${m[1].length},}[ \\t]*$`);
  let end = at + 1;
  while (end < lines.length && !close.test(lines[end])) end++;
  return { html: codeBlock(lines.slice(at + 1, end)), next: end + 1 };
};

/** A closing run of "#" counts only after white space, so "C#" keeps its sign. */
function withoutClosingHashes(text: string): string {
  const t = text.trimEnd();
  let end = t.length;
  while (end > 0 && t[end - 1] === '#') end--;
  return end < t.length && (end === 0 || t[end - 1] === ' ' || t[end - 1] === '\t') ? t.slice(0, end).trimEnd() : t;
}

const heading = (level: number, html: string): string => `<h${Math.min(4, level)}>${html}</h${Math.min(4, level)}>`;

const atxHeading: BlockRule = (lines, at) => {
  const m = ATX_RE.exec(lines[at]);
  return m ? { html: heading(m[1].length, markdownInline(withoutClosingHashes(m[2] ?? ''))), next: at + 1 } : null;
};

const thematicBreak: BlockRule = (lines, at) => (RULE_RE.test(lines[at]) ? { html: '<hr>', next: at + 1 } : null);

const pageBreak: BlockRule = (lines, at) => (PAGE_BREAK_RE.test(lines[at]) ? { html: '<hr class="pb">', next: at + 1 } : null);

const quote: BlockRule = (lines, at) => {
  if (!QUOTE_RE.test(lines[at])) return null;
  const out: string[] = [];
  let i = at;
  for (; i < lines.length && QUOTE_RE.test(lines[i]); i++) out.push(markdownInline(withoutHardBreak(lines[i].replace(/^[ \t]*>[ \t]?/, ''))));
  return { html: `<blockquote>${out.join('<br>')}</blockquote>`, next: i };
};

/** A row's cells: split at every bar without a backslash before it. */
function row(line: string, cell: 'th' | 'td'): string {
  const cells = line.trim().replace(/^\|/, '').replace(/\|$/, '').split(/(?<!\\)\|/);
  return `<tr>${cells.map((c) => `<${cell}>${markdownInline(c.trim().replace(/\\\|/g, '|'))}</${cell}>`).join('')}</tr>`;
}

const table: BlockRule = (lines, at) => {
  if (!ROW_RE.test(lines[at]) || at + 1 >= lines.length || !SEPARATOR_RE.test(lines[at + 1])) return null;
  let i = at + 2;
  let body = '';
  for (; i < lines.length && ROW_RE.test(lines[i]); i++) body += row(lines[i], 'td');
  return { html: `<table><thead>${row(lines[at], 'th')}</thead><tbody>${body}</tbody></table>`, next: i };
};

function itemHtml(text: string): string {
  const task = TASK_RE.exec(text);
  return task ? `${task[1] === ' ' ? '\u2610' : '\u2611'} ${markdownInline(task[2])}` : markdownInline(text);
}

/**
 * Item lines make one list structure, nested by indent. An indented line that
 * starts no item continues the item before it on a new line, as the export
 * writes an item's line breaks; an ordered list starts at its first number.
 */
const list: BlockRule = (lines, at) => {
  if (!ITEM_RE.test(lines[at])) return null;
  const open: { indent: number; tag: string }[] = [];
  let html = '';
  let i = at;
  for (; i < lines.length && !RULE_RE.test(lines[i]); i++) {
    const m = ITEM_RE.exec(lines[i]);
    if (!m) {
      if (!CONTINUATION_RE.test(lines[i])) break;
      html += `<br>${markdownInline(withoutHardBreak(lines[i].trimStart()))}`;
      continue;
    }
    const indent = m[1].replace(/\t/g, '    ').length;
    while (open.length && open[open.length - 1].indent > indent) html += `</li></${open.pop()!.tag}>`;
    const top = open[open.length - 1];
    if (!top || indent > top.indent) {
      const tag = m[3] === undefined ? 'ul' : 'ol';
      const start = m[3] === undefined ? 1 : Number(m[3]);
      html += start === 1 ? `<${tag}>` : `<${tag} start="${start}">`;
      open.push({ indent, tag });
    } else {
      html += '</li>';
    }
    html += `<li>${itemHtml(withoutHardBreak(m[4]))}`;
  }
  while (open.length) html += `</li></${open.pop()!.tag}>`;
  return { html, next: i };
};

const BLOCK_RULES: readonly BlockRule[] = [fence, atxHeading, thematicBreak, pageBreak, quote, table, list];

/** Markdown text as HTML for the sanitizer. */
export function markdownToHtml(text: string): string {
  const lines = text.replace(/\r\n?/g, '\n').split('\n');
  const out: string[] = [];
  let paragraph: string[] = [];
  const inline = (): string => paragraph.map(markdownInline).join('<br>');
  const flush = (): void => {
    if (paragraph.length) out.push(`<p>${inline()}</p>`);
    paragraph = [];
  };
  for (let at = 0; at < lines.length;) {
    const line = lines[at];
    if (BLANK_RE.test(line)) {
      flush();
      at++;
      continue;
    }
    const underline = paragraph.length ? SETEXT_RE.exec(line) : null;
    if (underline) {
      out.push(heading(underline[1][0] === '=' ? 1 : 2, inline()));
      paragraph = [];
      at++;
      continue;
    }
    let block: Read | null = null;
    for (const rule of BLOCK_RULES) if ((block = rule(lines, at))) break;
    if (block) {
      flush();
      out.push(block.html);
      at = block.next;
    } else {
      paragraph.push(withoutHardBreak(line));
      at++;
    }
  }
  flush();
  return out.join('');
}
