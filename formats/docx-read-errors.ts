// Why a Word document could not be opened: the two messages the user sees.

export const NOT_DOCX = 'This file is not a valid Word document (.docx).';
export const TOO_LARGE = 'This document is too large to open.';

/** Raised anywhere inside the reader; `readDocx` turns it into its failure result. */
export class DocxReadError extends Error {
  constructor(message: typeof NOT_DOCX | typeof TOO_LARGE) {
    super(message);
    this.name = 'DocxReadError';
  }
}
