// Markup compatibility: content a producer wrote in several forms, of which the
// reader takes one.
import type { XmlNode, XmlTree } from './docx-read-xml';

export const ALTERNATE_CONTENT = 'AlternateContent';

/**
 * What `read` gives for the first branch of an `mc:AlternateContent` that holds
 * something readable: its choices in order, then its fallback. A producer may put
 * a picture or shape the reader cannot use in the choice and a plain one in the
 * fallback; reading one branch only keeps the same content from appearing twice.
 */
export function readAlternative<T>(xml: XmlTree, node: XmlNode, read: (branch: XmlNode) => T | null): T | null {
  for (const branch of [...xml.childrenOf(node, 'Choice'), ...xml.childrenOf(node, 'Fallback').slice(0, 1)]) {
    const result = read(branch);
    if (result !== null) return result;
  }
  return null;
}
