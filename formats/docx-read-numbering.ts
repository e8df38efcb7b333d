// The numbering part: which list paragraphs are numbered, how, and from where.
import type { XmlNode, XmlTree } from './docx-read-xml';

export interface NumberingFormat {
  ordered: boolean;
  /** A CSS list style type. */
  fmt: string;
  /** The number of the level's first item. */
  start: number;
}

/** The levels of each numbering instance by number: those of the definition the instance names. */
export type Numbering = ReadonlyMap<string, ReadonlyMap<number, XmlNode>>;

/** Without a numbering part every list paragraph is bulleted. */
export const NO_NUMBERING: Numbering = new Map();

const BULLET: NumberingFormat = Object.freeze({ ordered: false, fmt: 'decimal', start: 1 });

const CSS_FORMATS: ReadonlyMap<string, string> = new Map([
  ['decimal', 'decimal'], ['decimalZero', 'decimal'], ['lowerLetter', 'lower-alpha'], ['upperLetter', 'upper-alpha'],
  ['lowerRoman', 'lower-roman'], ['upperRoman', 'upper-roman'],
]);

/** A level's start: a whole number, 0 included, as Word counts; 1 when there is none. */
function startOf(xml: XmlTree, level: XmlNode | undefined): number {
  const start = xml.childVal(level, 'start')?.trim() ?? '';
  return /^\d{1,9}$/.test(start) ? Number(start) : 1;
}

/** The instances of a parsed numbering part. Level overrides of the instances are not read. */
export function readNumbering(xml: XmlTree, numbering: XmlNode): Numbering {
  // Per abstract definition, its levels by number; the first of a repeated id or level counts.
  const abstracts = new Map<string, Map<number, XmlNode>>();
  for (const abstract of xml.childrenOf(numbering, 'abstractNum')) {
    const id = xml.attr(abstract, 'abstractNumId') ?? '';
    if (abstracts.has(id)) continue;
    const levels = new Map<number, XmlNode>();
    for (const lvl of xml.childrenOf(abstract, 'lvl')) {
      const n = Number(xml.attr(lvl, 'ilvl'));
      if (!levels.has(n)) levels.set(n, lvl);
    }
    abstracts.set(id, levels);
  }
  const instances = new Map<string, ReadonlyMap<number, XmlNode>>();
  for (const num of xml.childrenOf(numbering, 'num')) {
    const id = xml.attr(num, 'numId') ?? '';
    const levels = abstracts.get(xml.childVal(num, 'abstractNumId') ?? '');
    if (!instances.has(id) && levels) instances.set(id, levels);
  }
  return instances;
}

/** How a level of a numbering instance numbers its paragraphs; bullets when the instance, definition or level is missing. */
export function numberingFormat(xml: XmlTree, numbering: Numbering, numId: string, level: number): NumberingFormat {
  const lvl = numbering.get(numId)?.get(level);
  const format = xml.childVal(lvl, 'numFmt') ?? 'bullet';
  if (format === 'bullet' || format === 'none') return BULLET;
  return { ordered: true, fmt: CSS_FORMATS.get(format) ?? 'decimal', start: startOf(xml, lvl) };
}
