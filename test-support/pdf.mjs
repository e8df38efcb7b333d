// What a printed PDF holds, read with poppler (pdfinfo, pdftotext): its page count and
// size in points, each page's text as laid out, and each word with its box.
import { execFileSync } from 'node:child_process';

export function readPdf(file) {
  const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
  const pages = Number(/Pages:\s+(\d+)/.exec(info)?.[1]);
  const [, width, height] = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info) ?? [];
  const text = execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }).split('\f');
  const words = [];
  let page = 0;
  for (const line of execFileSync('pdftotext', ['-bbox', file, '-'], { encoding: 'utf8' }).split('\n')) {
    if (line.includes('<page ')) page++;
    const m = /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/.exec(line);
    if (m) words.push({ page, x0: +m[1], y0: +m[2], x1: +m[3], y1: +m[4], text: m[5] });
  }
  return { pages, width: Number(width), height: Number(height), text, words };
}

/** A document of this many sections, each a heading and a paragraph, with a page break between them. */
export function sectionsFixture(sections) {
  return Array.from({ length: sections }, (_, i) => `<h1>Section ${i + 1}</h1><p>${'Words on the page of this section. '.repeat(20)}</p>`)
    .join('<hr class="pb">');
}

/** The two paper set-ups a print is checked on: their page setup, paper in points and margin in points. */
export const PRINT_CASES = [
  ['A4 portrait', { size: 'A4', width: 793.7, height: 1122.5, landscape: false, mt: 96, mr: 96, mb: 96, ml: 96 }, [595.3, 841.9], 72],
  ['Letter landscape', { size: 'Letter', width: 816, height: 1056, landscape: true, mt: 48, mr: 48, mb: 48, ml: 48 }, [792, 612], 36],
];
export const PRINT_HEADER_FOOTER = { header: 'Quarterly report', footer: 'Page {page} of {pages}', pageNumbers: 'none' };

/**
 * What is wrong with the print of `sectionsFixture(sections)` with PRINT_HEADER_FOOTER:
 * a page per section of the paper's size, the body's words inside the margins, the
 * header above the top margin and the footer, with its page numbers, below the bottom one.
 */
export function printFaults(pdf, sections, size, margin) {
  const faults = [];
  const near = (a, b) => Math.abs(a - b) < 1;
  if (pdf.pages !== sections) faults.push(`${pdf.pages} pages`);
  if (!near(pdf.width, size[0]) || !near(pdf.height, size[1])) faults.push(`paper ${pdf.width} x ${pdf.height}`);
  for (let i = 0; i < sections; i++) {
    for (const text of [`Section ${i + 1}`, 'Quarterly report', `Page ${i + 1} of ${sections}`]) {
      if (!pdf.text[i]?.includes(text)) faults.push(`page ${i + 1} lacks "${text}"`);
    }
  }
  const headerFooter = ['Quarterly', 'report', 'Page', 'of'];
  for (const w of pdf.words) {
    if (headerFooter.includes(w.text) || /^\d+$/.test(w.text)) continue;
    if (w.x0 < margin - 1 || w.x1 > pdf.width - margin + 1 || w.y0 < margin - 1 || w.y1 > pdf.height - margin + 1) {
      faults.push(`"${w.text}" on page ${w.page} outside the margins`);
    }
  }
  for (let page = 1; page <= pdf.pages; page++) {
    const header = pdf.words.find((w) => w.text === 'Quarterly' && w.page === page);
    const footer = pdf.words.filter((w) => w.text === 'Page' && w.page === page).at(-1);
    if (!header || header.y1 > margin) faults.push(`page ${page}: header not in the top margin`);
    if (!footer || footer.y0 < pdf.height - margin) faults.push(`page ${page}: footer not in the bottom margin`);
  }
  return faults;
}
