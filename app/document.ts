// The record of the one open document.

export type DocFormat = 'wendra' | 'docx' | 'txt' | 'md' | 'html';

/** A named group of file extensions, as the native file dialogs offer them. */
export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface DocumentState {
  /** Display name without extension. */
  name: string;
  /** The file the document was opened from or last saved to; null when never saved. */
  path: string | null;
  /** What Save writes to `path`. */
  format: DocFormat;
  /** Changes not yet in `path`. */
  dirty: boolean;
}

export function untitledDocument(n: number): DocumentState {
  return { name: `Document${n}`, path: null, format: 'wendra', dirty: false };
}

/** The window title: the name, a bullet while dirty, and the product name. */
export function titleOf(doc: DocumentState): string {
  return `${doc.name}${doc.dirty ? ' •' : ''} - Wendra`;
}
