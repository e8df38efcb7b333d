// What paragraph and run properties make of their content: the records the
// conversion works out once for each distinct set of properties in a read.
import type { ListPlace } from './docx-read-lists';
import type { StyleKind } from './docx-read-styles';

export interface ParagraphForm {
  kind: StyleKind;
  pageBreakBefore: boolean;
  /** Where in a list it is an item, when it is numbered. */
  item: ListPlace | null;
  /** Whether, holding nothing, it is a horizontal rule. */
  rule: boolean;
  /** The markup around its content as a block of its own. */
  open: string;
  close: string;
}

/** The markup a run's text goes between: its elements, the innermost last in `open`. */
export interface RunFormat {
  open: string;
  close: string;
}
