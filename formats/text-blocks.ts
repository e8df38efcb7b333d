// The routines the plain text and Markdown exports share: the walk over inline
// content, list lines, table cells as one line, and the text of a code block.
// A `TextMode` record says how the two outputs differ.
import { LIST_TAGS, isList } from '../model/content';
import { tagOf } from '../model/dom';

export interface TextMode {
  /** The marker of a bulleted item. */
  readonly bullet: string;
  /** The indent of one level of list nesting. */
  readonly indent: string;
  /** The lowest number a numbered item may show. */
  readonly lowest: number;
  /** The item's own content, lines separated by line feeds, nested lists left out. */
  itemText(item: Element): string;
  /** One node of inline content with its own formatting; `atEnd` when nothing shown follows it in its block. */
  nodeText(node: Node, atEnd: boolean): string;
}

/** Content that inline text leaves out: it is written as lines of its own. */
const NOT_INLINE: ReadonlySet<string> = new Set([...LIST_TAGS, 'TABLE']);

const shows = (node: Node): boolean =>
  node.nodeType === Node.TEXT_NODE ? (node as Text).data !== '' : node.nodeType === Node.ELEMENT_NODE && !NOT_INLINE.has(tagOf(node));

/**
 * The text of an element's children, node by node. A line break with nothing
 * shown after it in its block is the placeholder of an empty line, however deep
 * it sits, so each node learns whether it is at the end of the block.
 */
export function inlineWalk(el: Element, atEnd: boolean, textOf: (node: Node, atEnd: boolean) => string): string {
  const parts: string[] = [];
  let last = atEnd;
  for (let child = el.lastChild; child; child = child.previousSibling) {
    parts.push(textOf(child, last));
    if (shows(child)) last = false;
  }
  return parts.reverse().join('');
}

/** Whether the node is inline content the text forms leave out. */
export const isNotInline = (node: Node): boolean => NOT_INLINE.has(tagOf(node));

/** The number of an ordered list's first item; a missing or unreadable `start` counts as 1. */
function listStart(list: Element): number {
  const start = list.getAttribute('start')?.trim();
  const n = start ? Number(start) : NaN;
  return Number.isInteger(n) ? n : 1;
}

/** One line per item, nested lists one indent deeper; continuation lines stand under the item's text. */
export function listLines(list: Element, depth: number, mode: TextMode): string[] {
  const lines: string[] = [];
  const ordered = list.tagName === 'OL';
  let n = Math.max(mode.lowest, listStart(list));
  const indent = mode.indent.repeat(depth);
  const continuation = `\n${'  '.repeat(depth + 1)}`;
  for (const item of list.children) {
    if (item.tagName !== 'LI') continue;
    const marker = ordered ? `${n++}.` : mode.bullet;
    lines.push(`${indent}${marker} ${mode.itemText(item).replace(/\n/g, continuation)}`);
    for (const nested of item.children) {
      if (isList(nested)) for (const line of listLines(nested, depth + 1, mode)) lines.push(line);
    }
  }
  return lines;
}

/** A cell as one line: its lists' lines and its line breaks become spaces. */
export function cellText(cell: Element, mode: TextMode): string {
  const text = inlineWalk(cell, true, (node, atEnd) => {
    if (isList(node)) return ` ${listLines(node, 0, mode).join(' ').trim()} `;
    return tagOf(node) === 'BR' ? ' ' : mode.nodeText(node, atEnd);
  });
  return text.replace(/\s*\n\s*/g, ' ').trim();
}

/** The rows of a table in table order: head, then bodies. */
export function tableRows(table: Element): HTMLTableRowElement[] {
  return [...(table as HTMLTableElement).rows];
}

/**
 * The text of a code block. The editor ends a line with a line break element and
 * a typed or pasted one with a line feed; the last break only closes the last line.
 */
export function codeText(pre: Element): string {
  let text = '';
  const collect = (node: Node): void => {
    for (let child = node.firstChild; child; child = child.nextSibling) {
      if (child.nodeType === Node.TEXT_NODE) text += (child as Text).data;
      else if (tagOf(child) === 'BR') text += '\n';
      else if (child.nodeType === Node.ELEMENT_NODE) collect(child);
    }
  };
  collect(pre);
  text = text.replace(/\u00a0/g, ' ').replace(/\r\n?/g, '\n');
  return text.endsWith('\n') ? text.slice(0, -1) : text;
}
