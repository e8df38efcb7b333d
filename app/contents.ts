// The table of contents: the headings with the pages they stand on, as plain text
// inserted at the caret.
import type { Editor } from '../editor/editor';
import { escapeXml } from '../formats/xml';
import { toast } from './kit/toast';

/** Each level below the first indents its line by this much. */
const INDENT_PX = 24;

/** The table's HTML, or null without headings of levels 1 to 3. */
export function contentsHtml(ed: Editor): string | null {
  // The page numbers are those of a layout of the document as it is now.
  ed.layout();
  const entries = ed.headingPages();
  if (!entries.length) return null;
  const lines = entries.map(({ level, text, page }) => {
    const indent = (level - 1) * INDENT_PX;
    const title = level === 1 ? `<b>${escapeXml(text)}</b>` : escapeXml(text);
    return `<p${indent ? ` style="margin-left: ${indent}px;"` : ''}>${title} \u00b7 ${page}</p>`;
  });
  return `<h2>Contents</h2>${lines.join('')}<p><br></p>`;
}

export function insertContents(ed: Editor): void {
  const html = contentsHtml(ed);
  if (html === null) toast('Add some headings first (Home > Styles > Heading 1, 2 or 3).');
  else ed.insertHtml(html);
}
