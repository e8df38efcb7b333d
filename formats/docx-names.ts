// The namespaces, relationship types and content types of a WordprocessingML package.

const OOXML = 'http://schemas.openxmlformats.org';

export const NS = {
  w: `${OOXML}/wordprocessingml/2006/main`,
  r: `${OOXML}/officeDocument/2006/relationships`,
  wp: `${OOXML}/drawingml/2006/wordprocessingDrawing`,
  a: `${OOXML}/drawingml/2006/main`,
  pic: `${OOXML}/drawingml/2006/picture`,
  contentTypes: `${OOXML}/package/2006/content-types`,
  packageRels: `${OOXML}/package/2006/relationships`,
  cp: `${OOXML}/package/2006/metadata/core-properties`,
  dc: 'http://purl.org/dc/elements/1.1/',
  dcterms: 'http://purl.org/dc/terms/',
  xsi: 'http://www.w3.org/2001/XMLSchema-instance',
  extendedProperties: `${OOXML}/officeDocument/2006/extended-properties`,
} as const;

/** Word's compatibility settings, named by this URI in settings. */
export const WORD_COMPAT_URI = 'http://schemas.microsoft.com/office/word';

const OFFICE_REL = `${OOXML}/officeDocument/2006/relationships`;

export const REL = {
  officeDocument: `${OFFICE_REL}/officeDocument`,
  coreProperties: `${OOXML}/package/2006/relationships/metadata/core-properties`,
  extendedProperties: `${OFFICE_REL}/extended-properties`,
  styles: `${OFFICE_REL}/styles`,
  numbering: `${OFFICE_REL}/numbering`,
  settings: `${OFFICE_REL}/settings`,
  header: `${OFFICE_REL}/header`,
  footer: `${OFFICE_REL}/footer`,
  image: `${OFFICE_REL}/image`,
  hyperlink: `${OFFICE_REL}/hyperlink`,
} as const;

const WML_TYPE = 'application/vnd.openxmlformats-officedocument.wordprocessingml';

export const CONTENT_TYPE = {
  rels: 'application/vnd.openxmlformats-package.relationships+xml',
  document: `${WML_TYPE}.document.main+xml`,
  styles: `${WML_TYPE}.styles+xml`,
  numbering: `${WML_TYPE}.numbering+xml`,
  settings: `${WML_TYPE}.settings+xml`,
  header: `${WML_TYPE}.header+xml`,
  footer: `${WML_TYPE}.footer+xml`,
  core: 'application/vnd.openxmlformats-package.core-properties+xml',
  app: 'application/vnd.openxmlformats-officedocument.extended-properties+xml',
} as const;

/** The fixed relationship ids of the main document's parts. */
export const RID = { styles: 'rId1', numbering: 'rId2', settings: 'rId3', header: 'rId5', footer: 'rId6' } as const;
