// Page geometry of a document, kept apart from its content. All lengths are CSS
// pixels at 96 per inch.

export type PaperSize = 'A4' | 'Letter' | 'Legal' | 'A5' | 'Custom';
export type PageNumbers = 'none' | 'bottom-center' | 'bottom-right' | 'top-right';

export interface PageSetup {
  size: PaperSize;
  /** Paper width as if the page stood upright. */
  width: number;
  /** Paper height as if the page stood upright. */
  height: number;
  landscape: boolean;
  mt: number;
  mr: number;
  mb: number;
  ml: number;
  header: string;
  footer: string;
  pageNumbers: PageNumbers;
}

export interface PaperDef {
  readonly name: Exclude<PaperSize, 'Custom'>;
  readonly width: number;
  readonly height: number;
  readonly label: string;
}

export const pageSizes: readonly PaperDef[] = Object.freeze([
  { name: 'A4', width: 793.7, height: 1122.5, label: '21 × 29.7 cm' },
  { name: 'Letter', width: 816, height: 1056, label: '8.5 × 11 in' },
  { name: 'Legal', width: 816, height: 1344, label: '8.5 × 14 in' },
  { name: 'A5', width: 559.4, height: 793.7, label: '14.8 × 21 cm' },
].map((p) => Object.freeze(p)) as PaperDef[]);

export interface MarginPreset {
  readonly name: string;
  readonly desc: string;
  /** Top, right, bottom, left. */
  readonly m: readonly [number, number, number, number];
}

export const marginPresets: readonly MarginPreset[] = Object.freeze([
  { name: 'Normal', desc: '2.54 cm all sides', m: [96, 96, 96, 96] },
  { name: 'Narrow', desc: '1.27 cm all sides', m: [48, 48, 48, 48] },
  { name: 'Moderate', desc: '2.54 cm top/bottom, 1.91 cm sides', m: [96, 72, 96, 72] },
  { name: 'Wide', desc: '2.54 cm top/bottom, 5.08 cm sides', m: [96, 192, 96, 192] },
].map((p) => Object.freeze({ ...p, m: Object.freeze(p.m) })) as MarginPreset[]);

const SIZE_NAMES: readonly string[] = ['A4', 'Letter', 'Legal', 'A5', 'Custom'];
const PAGE_NUMBER_NAMES: readonly string[] = ['none', 'bottom-center', 'bottom-right', 'top-right'];
const DIM_MIN = 192;
const DIM_MAX = 4800;
const MARGIN_MAX = 960;
/** The most of a header or footer text a page setup keeps. */
export const HEADER_FOOTER_MAX = 500;
/** Every page keeps at least this much writing space in each direction. */
const MIN_WRITING = 96;
const PX_PER_CM = 96 / 2.54;

export function defaultPageSetup(): PageSetup {
  return {
    size: 'A4', width: 793.7, height: 1122.5, landscape: false,
    mt: 96, mr: 96, mb: 96, ml: 96,
    header: '', footer: '', pageNumbers: 'none',
  };
}

/** The laid-out page size, with the orientation applied. */
export function orientedSize(page: PageSetup): { w: number; h: number } {
  return page.landscape ? { w: page.height, h: page.width } : { w: page.width, h: page.height };
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));
const isNum = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

/** Builds a valid record from any value; never fails. */
export function normalizePageSetup(value: unknown): PageSetup {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return defaultPageSetup();
  const v = value as Record<string, unknown>;
  const size = (typeof v.size === 'string' && SIZE_NAMES.includes(v.size) ? v.size : 'A4') as PaperSize;
  const paper = pageSizes.find((p) => p.name === size) ?? pageSizes[0];
  const dim = (x: unknown, fallback: number) => (isNum(x) ? clamp(x, DIM_MIN, DIM_MAX) : fallback);
  const margin = (x: unknown) => (isNum(x) ? clamp(x, 0, MARGIN_MAX) : 96);
  const text = (x: unknown) => (typeof x === 'string' ? x.slice(0, HEADER_FOOTER_MAX) : '');
  const page: PageSetup = {
    size,
    width: dim(v.width, paper.width),
    height: dim(v.height, paper.height),
    landscape: v.landscape === true,
    mt: margin(v.mt),
    mr: margin(v.mr),
    mb: margin(v.mb),
    ml: margin(v.ml),
    header: text(v.header),
    footer: text(v.footer),
    pageNumbers: (typeof v.pageNumbers === 'string' && PAGE_NUMBER_NAMES.includes(v.pageNumbers)
      ? v.pageNumbers : 'none') as PageNumbers,
  };
  fitMargins(page);
  return page;
}

/** Shrinks opposite margins in proportion so that at least one inch of writing space remains. */
export function fitMargins(page: PageSetup): void {
  const { w, h } = orientedSize(page);
  [page.ml, page.mr] = fitPair(page.ml, page.mr, w);
  [page.mt, page.mb] = fitPair(page.mt, page.mb, h);
}

function fitPair(a: number, b: number, d: number): [number, number] {
  const room = d - MIN_WRITING;
  // Scaled margins can sum to a hair over the room by rounding; without the slack a
  // second pass would shrink them again and a saved page would not read back unchanged.
  if (a + b <= room + 1e-7) return [a, b];
  const f = Math.max(0, room) / (a + b || 1);
  return [a * f, b * f];
}

export interface HeaderFooterText {
  header: string;
  headerAlign: 'center' | 'right';
  footer: string;
  footerAlign: 'center' | 'right';
}

/** The header and footer to print, with the automatic page number merged in. */
export function effectiveHeaderFooter(page: PageSetup): HeaderFooterText {
  let { header, footer } = page;
  let headerAlign: 'center' | 'right' = 'center';
  let footerAlign: 'center' | 'right' = 'center';
  if ((header + footer).includes('{page}')) return { header, headerAlign, footer, footerAlign };
  const withNumber = (s: string) => (s ? `${s}    {page}` : '{page}');
  switch (page.pageNumbers) {
    case 'top-right':
      header = withNumber(header);
      if (header === '{page}') headerAlign = 'right';
      break;
    case 'bottom-center':
      footer = withNumber(footer);
      break;
    case 'bottom-right':
      footer = withNumber(footer);
      if (footer === '{page}') footerAlign = 'right';
      break;
    case 'none':
      break;
  }
  return { header, headerAlign, footer, footerAlign };
}

/** Whether the automatic page number shows: only when no header or footer places it. */
export function showsPageNumber(page: PageSetup): boolean {
  return page.pageNumbers !== 'none' && !(page.header + page.footer).includes('{page}');
}

/** Headers and footers stand this far from the page's edge at least. */
const HEADER_FOOTER_MIN_INSET = 8;

/** Where the header's top and the footer's bottom stand from the page's edges, in px: about halfway into the margins. */
export function headerFooterInsets(page: PageSetup): { headerTop: number; footerBottom: number } {
  const inset = (margin: number) => Math.max(HEADER_FOOTER_MIN_INSET, margin / 2 - HEADER_FOOTER_MIN_INSET);
  return { headerTop: inset(page.mt), footerBottom: inset(page.mb) };
}

/** Whether two page setups are the same in every field. */
export function samePage(a: PageSetup, b: PageSetup): boolean {
  return (Object.keys(a) as (keyof PageSetup)[]).every((k) => a[k] === b[k]);
}

export function pxToCm(px: number): number {
  return Math.floor((px / PX_PER_CM) * 100 + 0.5) / 100;
}

export function cmToPx(cm: number): number {
  return (cm * 96) / 2.54;
}
