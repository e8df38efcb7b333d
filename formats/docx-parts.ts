// The parts of a DOCX package around the body: the document wrapper, styles,
// numbering, settings, properties, content types and relationships.
import { CONTENT_TYPE, NS, REL, RID, WORD_COMPAT_URI } from './docx-names';
import { relationshipXml, type WriterState } from './docx-state';
import { XML_DECLARATION } from './xml';

export function documentXml(body: string, sectPr: string): string {
  return `${XML_DECLARATION}<w:document xmlns:w="${NS.w}" xmlns:r="${NS.r}" xmlns:wp="${NS.wp}" xmlns:a="${NS.a}" xmlns:pic="${NS.pic}">`
    + `<w:body>${body}${sectPr}</w:body></w:document>`;
}

const fonts = (f: string) => `<w:rFonts w:ascii="${f}" w:hAnsi="${f}" w:cs="${f}"/>`;
const color = (c: string) => `<w:color w:val="${c}"/>`;
const size = (s: number) => `<w:sz w:val="${s}"/><w:szCs w:val="${s}"/>`;
const spacing = (attrs: string) => `<w:spacing ${attrs}/>`;
const heading = (level: number, before: number, after: number) =>
  `<w:keepNext/>${spacing(`w:before="${before}" w:after="${after}"`)}<w:outlineLvl w:val="${level}"/>`;

/** The paragraph styles besides Normal: id, name, paragraph properties, run properties. */
const PARAGRAPH_STYLES: readonly (readonly [string, string, string, string])[] = [
  ['Title', 'Title', spacing('w:after="80"'), fonts('Calibri Light') + color('1F2A44') + size(56)],
  ['Subtitle', 'Subtitle', spacing('w:after="200"'), color('5A6378') + size(30)],
  ['Heading1', 'heading 1', heading(0, 320, 120), fonts('Calibri Light') + color('1F3D7A') + size(40)],
  ['Heading2', 'heading 2', heading(1, 240, 100), fonts('Calibri Light') + color('2B5FB4') + size(32)],
  ['Heading3', 'heading 3', heading(2, 200, 80), '<w:b/>' + color('2B4A80') + size(26)],
  ['Heading4', 'heading 4', heading(3, 160, 60), '<w:b/><w:i/>' + color('2B4A80') + size(22)],
  ['Quote', 'Quote', spacing('w:before="120" w:after="120"') + '<w:ind w:left="720" w:right="720"/>', '<w:i/>' + color('555555')],
  ['Code', 'Code', '<w:shd w:val="clear" w:color="auto" w:fill="F3F4F6"/>' + spacing('w:after="0" w:line="240" w:lineRule="auto"'),
    fonts('Consolas') + size(20)],
  ['ListParagraph', 'List Paragraph', spacing('w:after="40"') + '<w:contextualSpacing/>', ''],
];

const elementOrEmpty = (tag: string, content: string) => (content ? `<${tag}>${content}</${tag}>` : `<${tag}/>`);

/** The styles part; the same for every document. */
export const STYLES_XML = `${XML_DECLARATION}<w:styles xmlns:w="${NS.w}">`
  + '<w:docDefaults><w:rPrDefault><w:rPr>' + fonts('Calibri') + size(22) + '<w:lang w:val="en-US"/></w:rPr></w:rPrDefault>'
  + `<w:pPrDefault><w:pPr>${spacing('w:after="120" w:line="276" w:lineRule="auto"')}</w:pPr></w:pPrDefault></w:docDefaults>`
  + '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/></w:style>'
  + PARAGRAPH_STYLES.map(([id, name, pPr, rPr]) => `<w:style w:type="paragraph" w:styleId="${id}"><w:name w:val="${name}"/>`
    + `<w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/>${elementOrEmpty('w:pPr', pPr)}${elementOrEmpty('w:rPr', rPr)}</w:style>`).join('')
  + `<w:style w:type="character" w:styleId="Hyperlink"><w:name w:val="Hyperlink"/><w:rPr>${color('0563C1')}<w:u w:val="single"/></w:rPr></w:style>`
  + '<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/><w:tblPr><w:tblInd w:w="0" w:type="dxa"/>'
  + '<w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar>'
  + '</w:tblPr></w:style></w:styles>';

export const SETTINGS_XML = `${XML_DECLARATION}<w:settings xmlns:w="${NS.w}"><w:defaultTabStop w:val="720"/>`
  + `<w:compat><w:compatSetting w:name="compatibilityMode" w:uri="${WORD_COMPAT_URI}" w:val="15"/></w:compat></w:settings>`;

export const APP_XML = `${XML_DECLARATION}<Properties xmlns="${NS.extendedProperties}"><Application>Wendra</Application></Properties>`;

/** The core properties written at `when`, a moment in UTC to the second. */
export function coreXml(when: Date): string {
  const time = when.toISOString().replace(/\.\d+Z$/, 'Z');
  return `${XML_DECLARATION}<cp:coreProperties xmlns:cp="${NS.cp}" xmlns:dc="${NS.dc}" xmlns:dcterms="${NS.dcterms}" xmlns:xsi="${NS.xsi}">`
    + `<dc:creator>Wendra</dc:creator><dcterms:created xsi:type="dcterms:W3CDTF">${time}</dcterms:created>`
    + `<dcterms:modified xsi:type="dcterms:W3CDTF">${time}</dcterms:modified></cp:coreProperties>`;
}

export function numberingXml(state: WriterState): string {
  return `${XML_DECLARATION}<w:numbering xmlns:w="${NS.w}">${state.numDefs.join('')}${state.nums.join('')}</w:numbering>`;
}

/** The content types, with a default for each picture extension in order of first use. */
export function contentTypesXml(pictureExts: Iterable<string>, hasHeader: boolean, hasFooter: boolean): string {
  const override = (part: string, type: string) => `<Override PartName="${part}" ContentType="${type}"/>`;
  return `${XML_DECLARATION}<Types xmlns="${NS.contentTypes}">`
    + `<Default Extension="rels" ContentType="${CONTENT_TYPE.rels}"/><Default Extension="xml" ContentType="application/xml"/>`
    + [...new Set(pictureExts)].map((ext) => `<Default Extension="${ext}" ContentType="image/${ext}"/>`).join('')
    + override('/word/document.xml', CONTENT_TYPE.document)
    + override('/word/styles.xml', CONTENT_TYPE.styles)
    + override('/word/numbering.xml', CONTENT_TYPE.numbering)
    + override('/word/settings.xml', CONTENT_TYPE.settings)
    + (hasHeader ? override('/word/header1.xml', CONTENT_TYPE.header) : '')
    + (hasFooter ? override('/word/footer1.xml', CONTENT_TYPE.footer) : '')
    + override('/docProps/core.xml', CONTENT_TYPE.core)
    + override('/docProps/app.xml', CONTENT_TYPE.app)
    + '</Types>';
}

const relationships = (rels: string) => `${XML_DECLARATION}<Relationships xmlns="${NS.packageRels}">${rels}</Relationships>`;

export const PACKAGE_RELS_XML = relationships(
  relationshipXml('rId1', REL.officeDocument, 'word/document.xml')
  + relationshipXml('rId2', REL.coreProperties, 'docProps/core.xml')
  + relationshipXml('rId3', REL.extendedProperties, 'docProps/app.xml'),
);

/** The main document's relationships: its fixed parts, then those the conversion made. */
export function documentRelsXml(rels: readonly string[]): string {
  return relationships(
    relationshipXml(RID.styles, REL.styles, 'styles.xml')
    + relationshipXml(RID.numbering, REL.numbering, 'numbering.xml')
    + relationshipXml(RID.settings, REL.settings, 'settings.xml')
    + rels.join(''),
  );
}
