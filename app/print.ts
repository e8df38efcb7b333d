// Printing: a clean copy of the document in the print area, laid out by the engine's
// print engine with the document's page size, margins, header and footer.
import { effectiveHeaderFooter, orientedSize, type PageSetup } from '../model/page';
import { messageBox } from './kit/dialog';
import { layOutSheets } from './sheets';
import type { HostWindow } from './window';

const MARGIN_BOXES = ['top-left', 'top-center', 'top-right', 'bottom-left', 'bottom-center', 'bottom-right'] as const;
const HEADER_FOOTER_FONT = 'font: 9pt Calibri, Arial, sans-serif; color: #555;';

const cssString = (text: string) => `"${text.replace(/[\\"]/g, '\\$&').replace(/\n/g, '\\A ')}"`;

/** A header or footer text as a margin box's content: "{page}" and "{pages}" become the printer's counters. */
export function marginContent(text: string): string {
  return text.split(/(\{page\}|\{pages\})/).filter((piece) => piece)
    .map((piece) => (piece === '{page}' ? 'counter(page)' : piece === '{pages}' ? 'counter(pages)' : cssString(piece)))
    .join(' ') || '""';
}

/** The margin box a header or footer goes to: its edge, and its alignment's side. */
const boxOf = (edge: 'top' | 'bottom', align: string) => `${edge}-${align === 'right' ? 'right' : align === 'left' ? 'left' : 'center'}`;

/** The page rule for a print of the document: size, margins and the six margin boxes. */
export function printStyle(page: PageSetup): string {
  const { w, h } = orientedSize(page);
  const hf = effectiveHeaderFooter(page);
  const boxes = new Map<string, string>();
  if (hf.header) boxes.set(boxOf('top', hf.headerAlign), `content: ${marginContent(hf.header)}; ${HEADER_FOOTER_FONT}`);
  if (hf.footer) boxes.set(boxOf('bottom', hf.footerAlign), `content: ${marginContent(hf.footer)}; ${HEADER_FOOTER_FONT}`);
  // A box with no content of ours would show the engine's own header or footer.
  const rules = MARGIN_BOXES.map((box) => `@${box} { ${boxes.get(box) ?? 'content: "";'} }`);
  const inch = (px: number) => `${px / 96}in`;
  return `@page { size: ${inch(w)} ${inch(h)}; margin: ${inch(page.mt)} ${inch(page.mr)} ${inch(page.mb)} ${inch(page.ml)}; ${rules.join(' ')} }`;
}

export interface PrintShell {
  readonly doc: { name: string };
  readonly ed: { page: PageSetup };
  cleanRoot(): HTMLElement;
}

const POINTS_PER_PX = 0.75;

function printStyleElement(): HTMLElement {
  let style = document.getElementById('print-style');
  if (!style) {
    style = document.createElement('style');
    style.id = 'print-style';
    document.head.append(style);
  }
  return style;
}

/**
 * Opens the print dialog on the document; the print area empties again after. In the
 * browser the engine lays out the pages and draws the header and footer in the page
 * rule's margin boxes; the desktop program's engine draws no margin boxes, so the
 * print area holds whole sheets there (sheets.ts) and the host prints them edge to edge.
 */
export async function print(app: PrintShell, host: Pick<HostWindow, 'print'> | null): Promise<void> {
  const area = document.getElementById('print-area') as HTMLElement;
  area.innerHTML = app.cleanRoot().innerHTML;
  const page = app.ed.page;
  const title = document.title;
  // The print dialog proposes the page's title, as the name of a PDF for one.
  document.title = app.doc.name;
  const done = () => {
    area.replaceChildren();
    document.title = title;
  };
  if (!host) {
    printStyleElement().textContent = printStyle(page);
    window.addEventListener('afterprint', done, { once: true });
    window.print();
    return;
  }
  layOutSheets(area, page);
  const { w, h } = orientedSize(page);
  printStyleElement().textContent = `@page { size: ${w / 96}in ${h / 96}in; margin: 0; }`;
  try {
    await host.print({ width: w * POINTS_PER_PX, height: h * POINTS_PER_PX, title: app.doc.name });
  } catch (e) {
    messageBox('Print', String(e)).catch(() => {});
  } finally {
    done();
  }
}
