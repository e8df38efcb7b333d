// Opening a Word document: the package's main part, styles and numbering read
// into the body's HTML, and its last section into the page setup.
import type { PageSetup } from '../model/page';
import { blocksToHtml } from './docx-read-body';
import type { ReaderContext } from './docx-read-context';
import { DocxReadError, NOT_DOCX, TOO_LARGE } from './docx-read-errors';
import { NO_NUMBERING, readNumbering } from './docx-read-numbering';
import {
  folderOf, mainPartPath, partXml, readRelationships, relsPathOf, resolvePartPath, type PackageParts,
} from './docx-read-package';
import { pageSetupOf } from './docx-read-page';
import { NO_STYLES, readStyles } from './docx-read-styles';
import { XmlTree } from './docx-read-xml';
import { openArchive } from './docx-read-zip';

const PACKAGE_RELS_PATH = '_rels/.rels';

export type DocxResult = { ok: true; html: string; page: PageSetup } | { ok: false; error: string };

async function readPackage(bytes: Uint8Array): Promise<{ html: string; page: PageSetup }> {
  const xml = new XmlTree();
  const pkg: PackageParts = { archive: openArchive(bytes), xml };
  // Even this small part goes through the engine: the script inflater's code, run
  // once or twice an open, never gets compiled and takes milliseconds.
  await pkg.archive.preloadText([PACKAGE_RELS_PATH]);
  const main = mainPartPath(readRelationships(xml, partXml(pkg, PACKAGE_RELS_PATH)));
  const folder = folderOf(main);
  const relsPath = relsPathOf(main);
  // Styles and numbering go by their usual names beside the main part, not by relationship.
  const stylesPath = `${folder}styles.xml`;
  const numberingPath = `${folder}numbering.xml`;
  await pkg.archive.preloadText([main, relsPath, stylesPath, numberingPath]);
  const body = xml.child(partXml(pkg, main), 'body');
  if (!body) throw new DocxReadError(NOT_DOCX);
  const rels = readRelationships(xml, partXml(pkg, relsPath));
  const styles = partXml(pkg, stylesPath);
  const numbering = partXml(pkg, numberingPath);
  const { kinds, numbering: styleNumbering, baseCss } = styles ? readStyles(xml, styles) : NO_STYLES;
  const ctx: ReaderContext = {
    xml, files: pkg.archive, rels, folder, baseCss, styleKind: kinds, styleNumbering, numFmt: numbering ? readNumbering(xml, numbering) : NO_NUMBERING, pictures: new Map(),
    paragraphForms: new Map(), runFormats: new Map(),
  };
  const html = blocksToHtml(body, ctx, false);
  const page = pageSetupOf(xml, xml.child(body, 'sectPr'), (id) => {
    const rel = rels.get(id);
    return rel && !rel.external ? partXml(pkg, resolvePartPath(folder, rel.target)) : undefined;
  });
  return { html, page };
}

/**
 * The content of a `.docx` file as HTML close to the content model, and its page
 * setup; or the message saying why it cannot be opened.
 */
export async function readDocx(bytes: Uint8Array): Promise<DocxResult> {
  try {
    return { ok: true, ...(await readPackage(bytes)) };
  } catch (e) {
    if (e instanceof DocxReadError) return { ok: false, error: e.message };
    // A text or list longer than the engine can hold: what the document unpacks to is too much.
    if (e instanceof RangeError) return { ok: false, error: TOO_LARGE };
    throw e;
  }
}
