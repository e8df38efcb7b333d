// Saving a document as a Word document: the body and every other part of the
// package, zipped.
import { zipSync, type Zippable } from 'fflate';
import { effectiveHeaderFooter, type PageSetup } from '../model/page';
import { headerFooterXml, sectionXml, writeDocxBody } from './docx-body';
import { REL, RID } from './docx-names';
import {
  APP_XML, coreXml, contentTypesXml, documentRelsXml, documentXml, numberingXml, PACKAGE_RELS_XML, SETTINGS_XML, STYLES_XML,
} from './docx-parts';
import { contentWidth, newWriterState, relationshipXml } from './docx-state';

// The ZIP library stores modification times from 1980 to 2099 only; a clock
// outside them must not stop a save.
function zipTime(now: Date): Date {
  const year = now.getFullYear();
  if (year < 1980) return new Date(1980, 0, 1);
  if (year > 2099) return new Date(2099, 11, 31, 23, 59, 58);
  return now;
}

/** The bytes of a `.docx` file of the cleaned document root and its page setup. */
export function writeDocx(root: HTMLElement, page: PageSetup): Uint8Array {
  const now = new Date();
  const state = newWriterState(contentWidth(page));
  const body = writeDocxBody(root, page, state);
  const { header, headerAlign, footer, footerAlign } = effectiveHeaderFooter(page);
  const parts: [string, string | Uint8Array][] = [];
  if (header) {
    parts.push(['word/header1.xml', headerFooterXml('hdr', header, headerAlign)]);
    state.rels.push(relationshipXml(RID.header, REL.header, 'header1.xml'));
  }
  if (footer) {
    parts.push(['word/footer1.xml', headerFooterXml('ftr', footer, footerAlign)]);
    state.rels.push(relationshipXml(RID.footer, REL.footer, 'footer1.xml'));
  }
  const pictureExts = [...state.media.keys()].map((name) => name.slice(name.lastIndexOf('.') + 1));
  parts.push(
    ['[Content_Types].xml', contentTypesXml(pictureExts, !!header, !!footer)],
    ['_rels/.rels', PACKAGE_RELS_XML],
    ['docProps/core.xml', coreXml(now)],
    ['docProps/app.xml', APP_XML],
    ['word/document.xml', documentXml(body, sectionXml(page, !!header, !!footer))],
    ['word/styles.xml', STYLES_XML],
    ['word/numbering.xml', numberingXml(state)],
    ['word/settings.xml', SETTINGS_XML],
    ['word/_rels/document.xml.rels', documentRelsXml(state.rels)],
    ...[...state.media].map(([name, bytes]) => [`word/media/${name}`, bytes] as [string, Uint8Array]),
  );
  const utf8 = new TextEncoder();
  const files: Zippable = {};
  for (const [name, data] of parts) files[name] = typeof data === 'string' ? utf8.encode(data) : data;
  return zipSync(files, { level: 6, mtime: zipTime(now) });
}
