// What the body conversion reads besides the body: the package, the main part's
// relationships and folder, the numbering and the styles; and what it has worked
// out once for the whole read.
import type { ParagraphForm, RunFormat } from './docx-read-forms';
import type { Numbering } from './docx-read-numbering';
import type { Relationships } from './docx-read-package';
import type { StyleKind, StyleNumbering } from './docx-read-styles';
import type { XmlNode, XmlTree } from './docx-read-xml';
import type { Archive } from './docx-read-zip';

export interface ReaderContext {
  /** The parts read. */
  xml: XmlTree;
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
  /**
   * What paragraph and run properties make of their text, by the properties'
   * markup: a document repeats a few sets of them thousands of times.
   */
  paragraphForms: Map<string, ParagraphForm>;
  runFormats: Map<string, RunFormat>;
}

/** What `make` gives for `node`, worked out once per read for each distinct markup, and once for no node. */
export function byMarkup<N extends XmlNode | undefined, T>(
  memo: Map<string, T>, node: N, make: (node: N, ctx: ReaderContext) => T, ctx: ReaderContext,
): T {
  const key = node ? ctx.xml.markup(node) : '';
  let value = memo.get(key);
  if (value === undefined) memo.set(key, (value = make(node, ctx)));
  return value;
}
