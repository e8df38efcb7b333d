// Markdown export: the document in the dialect the import reads back. Text is
// escaped wherever a Markdown reader would take it for markup, raw HTML or an
// entity; what Markdown cannot say (colours, fonts, sizes, underline,
// alignment, pictures) is left out.
import { HEADING_TAGS } from '../model/content';
import { styleOf } from './css-values';
import { cellText, codeText, inlineWalk, isNotInline, listLines, tableRows, type TextMode } from './text-blocks';

/** A page break, as the import recognises it and other programs print it. */
const PAGE_BREAK_LINE = '<div style="page-break-after: always"></div>';

/**
 * Escapes the characters of one text node that a reader would take as inline
 * markup, and "<" and "&" where they would open raw HTML or an entity.
 */
function escapeMarkdown(text: string): string {
  return text
    .replace(/[\\`*_[\]~]/g, '\\$&')
    .replace(/<(?=[A-Za-z/!?])/g, '\\<')
    .replace(/&(?=#?[A-Za-z0-9]+;)/g, '\\&');
}

/**
 * Escapes what would start a block at the start of a line: a heading, a quote,
 * a list item, a table row, a rule or a heading underline. Judged on the whole
 * line, so a marker split over several text nodes is seen too.
 */
function escapeLineStart(line: string): string {
  return line
    .replace(/^([ \t]*)(?=#{1,6}(?:[ \t]|$)|>|[-+](?:[ \t]|$)|\|)/, '$1\\')
    .replace(/^([ \t]*)(?=([-=])(?:[ \t]*\2)*[ \t]*$)/, '$1\\')
    .replace(/^([ \t]*\d+)(?=[.)](?:[ \t]|$))/, '$1\\');
}

/**
 * Puts markers around each line of `m`, white space at its edges outside them:
 * the import reads line by line, and a marker before white space marks nothing.
 */
function wrapLines(m: string, open: string, close = open): string {
  return m.split('\n').map((line) => {
    const core = line.trim();
    if (!core) return line;
    const start = line.indexOf(core);
    return `${line.slice(0, start)}${open}${core}${close}${line.slice(start + core.length)}`;
  }).join('\n');
}

/** A code span delimited by a backtick run its text does not hold, padded where the text touches it. */
function codeSpan(text: string): string {
  const lengths = new Set(Array.from(text.matchAll(/`+/g), (m) => m[0].length));
  let n = 1;
  while (lengths.has(n)) n++;
  const ticks = '`'.repeat(n);
  const pad = /^`|`$/.test(text) || (text.startsWith(' ') && text.endsWith(' ')) ? ' ' : '';
  return `${ticks}${pad}${text}${pad}${ticks}`;
}

/** A link target that stays one token: characters that would end it or be read as escapes are percent-encoded. */
function linkTarget(href: string): string {
  return href.replace(/[\s()<>`\\]/g, (c) => (c < '\u0080' ? `%${c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0')}` : encodeURIComponent(c)));
}

/** The emphasis marker of an element's own tag and style. */
function emphasisOf(el: Element): string {
  const style = styleOf(el);
  const weight = style.get('font-weight') ?? '';
  const bold = el.tagName === 'B' || el.tagName === 'STRONG' || weight === 'bold' || weight === 'bolder' || Number(weight) >= 600;
  const italic = el.tagName === 'I' || el.tagName === 'EM' || /^(?:italic|oblique)/.test(style.get('font-style') ?? '');
  const strike = el.tagName === 'S' || (style.get('text-decoration-line') ?? '').includes('line-through');
  return bold && italic ? '***' : bold ? '**' : italic ? '*' : strike ? '~~' : '';
}

function nodeMarkdown(node: Node, atEnd: boolean): string {
  if (node.nodeType === Node.TEXT_NODE) return escapeMarkdown((node as Text).data.replace(/\u00a0/g, ' '));
  if (node.nodeType !== Node.ELEMENT_NODE || isNotInline(node)) return '';
  const el = node as Element;
  switch (el.tagName) {
    case 'BR':
      return atEnd ? '' : '  \n';
    case 'IMG':
      return `![${escapeMarkdown(el.getAttribute('alt') ?? '')}](image)`;
  }
  const m = inlineWalk(el, atEnd, nodeMarkdown);
  if (!m.trim()) return m;
  if (el.tagName === 'A') return wrapLines(m, '[', `](${linkTarget(el.getAttribute('href') ?? '')})`);
  if (el.tagName === 'CODE') return codeSpan(el.textContent ?? '');
  const marker = emphasisOf(el);
  // Bold around italic at its edge would read "***a* b**"; underscores keep the two runs apart.
  if (marker === '**' && /^\s*\*|\*\s*$/m.test(m)) return wrapLines(m, '__');
  return marker ? wrapLines(m, marker) : m;
}

const inlineMarkdown = (el: Element): string => inlineWalk(el, true, nodeMarkdown);

/** The element's inline Markdown as lines, each safe to stand at the start of a line. */
const blockLines = (el: Element): string[] => inlineMarkdown(el).split('\n').map(escapeLineStart);

const MARKDOWN: TextMode = {
  bullet: '-',
  indent: '    ',
  // Markdown has no negative item numbers.
  lowest: 0,
  itemText: (item) => blockLines(item).join('\n'),
  nodeText: nodeMarkdown,
};

/**
 * An ATX heading on one line: a line break inside becomes a space, and a run of
 * "#" at the end is escaped so it is not read as closing hashes.
 */
function heading(level: number, el: Element): string {
  const text = inlineMarkdown(el).replace(/[ \t]*\n/g, ' ').replace(/(^|[ \t])(#+[ \t]*)$/, '$1\\$2');
  return `${'#'.repeat(level)} ${text}`;
}

/** A fence longer than any backtick run that starts a line of the code, so no line closes it early. */
function codeBlock(pre: Element): string {
  const code = codeText(pre);
  let longest = 0;
  for (const m of code.matchAll(/^[ \t]*(`+)/gm)) longest = Math.max(longest, m[1].length);
  const fence = '`'.repeat(Math.max(3, longest + 1));
  return `${fence}\n${code}\n${fence}`;
}

/** A pipe table; the first row is the header row, and short rows are padded with empty cells. */
function pipeTable(table: Element): string {
  const rows = tableRows(table).map((row) => [...row.cells].map((cell) => cellText(cell, MARKDOWN).replace(/\|/g, '\\|')));
  if (!rows.length) return '';
  const n = rows.reduce((max, cells) => Math.max(max, cells.length), 0);
  const line = (cells: string[]): string => `| ${[...cells, ...Array<string>(n - cells.length).fill('')].join(' | ')} |`;
  return [line(rows[0]), `|${' --- |'.repeat(n)}`, ...rows.slice(1).map(line)].join('\n');
}

/** A paragraph; one that shows only white space gives nothing. */
function paragraph(el: Element): string {
  const lines = blockLines(el);
  return lines.join('').trim() ? lines.join('\n') : '';
}

function blockMarkdown(block: Element): string {
  const tag = block.tagName;
  if (HEADING_TAGS.has(tag)) return heading(Number(tag[1]), block);
  switch (tag) {
    case 'P':
      if (block.classList.contains('title')) return heading(1, block);
      // Underscores, so that italic text inside the subtitle keeps its own asterisks.
      if (block.classList.contains('subtitle')) return wrapLines(inlineMarkdown(block), '_').trim();
      return paragraph(block);
    case 'UL':
    case 'OL':
      return listLines(block, 0, MARKDOWN).join('\n');
    case 'BLOCKQUOTE':
      return blockLines(block).map((line) => `> ${line}`).join('\n');
    case 'PRE':
      return codeBlock(block);
    case 'HR':
      return block.classList.contains('pb') ? PAGE_BREAK_LINE : '---';
    case 'TABLE':
      return pipeTable(block);
    default:
      return paragraph(block);
  }
}

/** The document as Markdown: blocks separated by one blank line, ending in a line feed. */
export function markdownOf(root: Element): string {
  const entries = [...root.children].map(blockMarkdown).filter((entry) => entry !== '');
  return `${entries.join('\n\n')}\n`;
}
