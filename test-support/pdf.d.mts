export interface PdfWord { page: number; x0: number; y0: number; x1: number; y1: number; text: string }
export interface Pdf { pages: number; width: number; height: number; text: string[]; words: PdfWord[] }
export function readPdf(file: string): Pdf;
export function sectionsFixture(sections: number): string;
export const PRINT_CASES: [string, Record<string, unknown>, [number, number], number][];
export const PRINT_HEADER_FOOTER: Record<string, unknown>;
export function printFaults(pdf: Pdf, sections: number, size: [number, number], margin: number): string[];
