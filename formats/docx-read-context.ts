// What the body conversion reads besides the body: the package, the main part's
// relationships and folder, the numbering and the styles.
import type { Numbering } from './docx-read-numbering';
import type { Relationships } from './docx-read-package';
import type { StyleKind, StyleNumbering } from './docx-read-styles';
import type { Archive } from './docx-read-zip';

export interface ReaderContext {
  /** The entries of the package. */
  files: Archive;
  /** Relationships of the main document part. */
  rels: Relationships;
  numFmt: Numbering;
  styleKind: ReadonlyMap<string, StyleKind>;
  styleNumbering: ReadonlyMap<string, StyleNumbering>;
  baseCss: readonly string[];
  /** The main part's folder, such as "word/": relationship targets are resolved from it. */
  folder: string;
  /** Picture sources already encoded, by package path: a picture shown many times is encoded once. */
  pictures: Map<string, string | null>;
}
