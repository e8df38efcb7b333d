// Plain text export: one line per paragraph, with light conventions for lists,
// tables, rules and page breaks. The import is the content model's
// `textToParagraphs`, which reads none of these conventions back.
import { tagOf } from '../model/dom';
import { cellText, codeText, inlineWalk, isNotInline, listLines, tableRows, type TextMode } from './text-blocks';

const RULE = '----------';
const FORM_FEED = '\f';

function nodeText(node: Node, atEnd: boolean): string {
  if (node.nodeType === Node.TEXT_NODE) return (node as Text).data.replace(/\u00a0/g, ' ');
  if (node.nodeType !== Node.ELEMENT_NODE || isNotInline(node)) return '';
  switch (tagOf(node)) {
    case 'BR':
      return atEnd ? '' : '\n';
    case 'IMG':
      return '[image]';
    default:
      return inlineWalk(node as Element, atEnd, nodeText);
  }
}

const inlineText = (el: Element): string => inlineWalk(el, true, nodeText);

const PLAIN: TextMode = { bullet: '\u2022', indent: '  ', lowest: -Infinity, itemText: inlineText, nodeText };

function blockText(block: Element): string {
  switch (block.tagName) {
    case 'UL':
    case 'OL':
      return listLines(block, 0, PLAIN).join('\n');
    case 'TABLE':
      return tableRows(block).map((row) => [...row.cells].map((cell) => cellText(cell, PLAIN)).join('\t')).join('\n');
    case 'HR':
      return block.classList.contains('pb') ? FORM_FEED : RULE;
    case 'PRE':
      return codeText(block);
    default:
      return inlineText(block);
  }
}

/** The document as text with line feeds; a page break is a form feed on a line of its own. */
export function plainTextOf(root: Element): string {
  return [...root.children].map(blockText).join('\n').replace(/\n?\f\n?/g, '\n\f\n');
}

/** The text file: lines ended by CR LF, UTF-8 without byte-order mark. */
export function plainTextFile(root: Element): Uint8Array {
  return new TextEncoder().encode(plainTextOf(root).replace(/\r\n|\r|\n/g, '\r\n'));
}
