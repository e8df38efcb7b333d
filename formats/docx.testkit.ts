// Helpers for the DOCX writer's tests: documents from HTML, and written packages
// taken apart again.
import { unzipSync } from 'fflate';
import { defaultPageSetup, type PageSetup } from '../model/page';
import { writeDocxBody } from './docx-body';
import { contentWidth, newWriterState, type WriterState } from './docx-state';
import { writeDocx } from './docx';

export const W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';

/** A detached root whose children are the blocks of the HTML, as the writer receives it. */
export function rootOf(html: string): HTMLElement {
  return new DOMParser().parseFromString(html, 'text/html').body;
}

export const pageWith = (over: Partial<PageSetup> = {}): PageSetup => ({ ...defaultPageSetup(), ...over });

/** The body content of a document and the state the conversion filled. */
export function bodyOf(html: string, page = pageWith()): { xml: string; state: WriterState } {
  const state = newWriterState(contentWidth(page));
  return { xml: writeDocxBody(rootOf(html), page, state), state };
}

/** Parses XML text, failing on any error the parser reports. */
export function parseXml(text: string): Document {
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  const error = doc.getElementsByTagName('parsererror')[0];
  if (error) throw new Error(`not well-formed: ${error.textContent}\n${text.slice(0, 2000)}`);
  return doc;
}

/** Body content inside a document element declaring its prefixes, parsed. */
export function parseBody(xml: string): Document {
  return parseXml(`<w:document xmlns:w="${W}" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" `
    + 'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"><w:body>'
    + `${xml}</w:body></w:document>`);
}

/** A written package: its entries in stored order, and their texts. */
export interface Package {
  bytes: Uint8Array;
  names: string[];
  entry(name: string): Uint8Array;
  text(name: string): string;
}

/** The package written for a document given as HTML or as a root. */
export function packageOf(doc: string | HTMLElement, page = pageWith()): Package {
  const bytes = writeDocx(typeof doc === 'string' ? rootOf(doc) : doc, page);
  const files = unzipSync(bytes);
  return {
    bytes,
    names: Object.keys(files),
    entry: (name) => files[name],
    text: (name) => {
      if (!files[name]) throw new Error(`no entry ${name}`);
      return new TextDecoder('utf-8', { fatal: true }).decode(files[name]);
    },
  };
}
