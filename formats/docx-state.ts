// The record one DOCX conversion fills as it goes: the main document's
// relationships, its media files and its numbering definitions.
import { orientedSize, type PageSetup } from '../model/page';
import { escapeXmlText } from './xml';

export interface WriterState {
  /** Relationship elements of the main document part, in the order created. */
  rels: string[];
  /** Picture files for word/media/, by file name, in insertion order. */
  media: Map<string, Uint8Array>;
  nextRel: number;
  imgCount: number;
  /** Collected `w:abstractNum` elements. */
  numDefs: string[];
  /** Collected `w:num` elements. */
  nums: string[];
  nextNum: number;
  /** The numbering id of the bullet definition bulleted lists share; 0 until the first is met. */
  bulletNum: number;
  /** Numbering ids of bullet definitions with one symbol on every level, by symbol. */
  symbolNums: Map<string, number>;
  /** One relationship id per distinct link target. */
  links: Map<string, string>;
  /** The widest a picture may be written, in px. */
  maxImgW: number;
}

export function newWriterState(maxImgW: number): WriterState {
  return {
    rels: [], media: new Map(), nextRel: 10, imgCount: 0, numDefs: [], nums: [], nextNum: 1,
    bulletNum: 0, symbolNums: new Map(), links: new Map(), maxImgW,
  };
}

/** The width between the side margins of the laid-out page, at least one inch. */
export function contentWidth(page: PageSetup): number {
  return Math.max(96, orientedSize(page).w - page.ml - page.mr);
}

export function relationshipXml(id: string, type: string, target: string, external = false): string {
  const mode = external ? ' TargetMode="External"' : '';
  return `<Relationship Id="${id}" Type="${type}" Target="${escapeXmlText(target)}"${mode}/>`;
}

/** Adds a relationship of the main document with the next free id, and returns the id. */
export function addRelationship(state: WriterState, type: string, target: string, external = false): string {
  const id = `rId${state.nextRel++}`;
  state.rels.push(relationshipXml(id, type, target, external));
  return id;
}
