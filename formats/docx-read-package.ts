// The package around the document: the text of its parts, relationships and the
// paths they point to, and which part is the main document.
import type { Archive } from './docx-read-zip';
import type { XmlNode, XmlTree } from './docx-read-xml';

export interface Relationship {
  target: string;
  external: boolean;
}

export type Relationships = ReadonlyMap<string, Relationship>;

/** The parts of an opened package, and the tree every part read is parsed into. */
export interface PackageParts {
  archive: Archive;
  xml: XmlTree;
}

/** A part's document element, or none when the part is missing or holds none. */
export function partXml(pkg: PackageParts, name: string): XmlNode | undefined {
  const text = pkg.archive.text(name);
  return text ? pkg.xml.parse(text) : undefined;
}

/** The relationships of a parsed .rels part, by id; the first of a repeated id counts. */
export function readRelationships(xml: XmlTree, rels: XmlNode | undefined): Relationships {
  const map = new Map<string, Relationship>();
  for (let rel = xml.firstChild(rels); rel; rel = xml.nextSibling(rel)) {
    const id = xml.attribute(rel, 'Id');
    if (xml.tag(rel) !== 'Relationship' || id === undefined || map.has(id)) continue;
    map.set(id, { target: xml.attribute(rel, 'Target') ?? '', external: xml.attribute(rel, 'TargetMode') === 'External' });
  }
  return map;
}

/** A package path, without leading slash, for a relationship target seen from the folder `base` ("" or ending in "/"). */
export function resolvePartPath(base: string, target: string): string {
  if (target.startsWith('/')) return target.slice(1);
  const kept: string[] = [];
  for (const segment of (base + target).split('/')) {
    if (segment === '..') kept.pop();
    else if (segment && segment !== '.') kept.push(segment);
  }
  return kept.join('/');
}

const MAIN_PART = /document2?\.xml$/;

/** The main document part: the first package relationship that points to one, else the usual path. */
export function mainPartPath(packageRels: Relationships): string {
  for (const rel of packageRels.values()) if (MAIN_PART.test(rel.target)) return resolvePartPath('', rel.target);
  return 'word/document.xml';
}

/** The folder of a part path, with its final "/" ("" at the top of the package). */
export const folderOf = (path: string): string => path.slice(0, path.lastIndexOf('/') + 1);

/** The path of the relationships part belonging to a part. */
export const relsPathOf = (path: string): string => `${folderOf(path)}_rels/${path.slice(path.lastIndexOf('/') + 1)}.rels`;
