// Fields: between a field's begin and separate marks lies its instruction, between
// separate and end the result it last showed.
import type { XmlNode, XmlTree } from './docx-read-xml';

export type FieldState = 'outside' | 'instruction' | 'result';

const AFTER: ReadonlyMap<string, FieldState> = new Map([['begin', 'instruction'], ['separate', 'result'], ['end', 'outside']]);

/** The state after a `w:fldChar` mark; a mark of another type changes nothing. */
export const fieldStateAfter = (xml: XmlTree, fldChar: XmlNode, state: FieldState): FieldState =>
  AFTER.get(xml.attr(fldChar, 'fldCharType') ?? '') ?? state;
