// Escaping of text for the XML parts the converters write.

export const XML_DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>';

/** Replaces the characters that would end or open markup, quotes included for attribute values. */
export function escapeXml(text: string): string {
  // Most texts need nothing replaced, and a test costs far less than a replace.
  return MARKUP.test(text) ? text.replace(/[&<>"]/g, (c) => ENTITIES[c]) : text;
}

const MARKUP = /[&<>"]/;

const ENTITIES: Readonly<Record<string, string>> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };

// Control characters, the two non-characters and surrogates that do not form a pair:
// none of them may appear in an XML document, so one of them makes the whole part
// unreadable.
const NOT_XML = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

/** `escapeXml`, with every character XML cannot hold removed: for text and attribute values alike. */
export function escapeXmlText(text: string): string {
  return escapeXml(text).replace(NOT_XML, '');
}
