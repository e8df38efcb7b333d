// A picture of the document (DrawingML, or VML holding a DrawingML picture) as an
// image with its file embedded.
import { PICTURE_MAX_BYTES } from '../model/pictures';
import { readAlternative, ALTERNATE_CONTENT } from './docx-read-alternate';
import type { ReaderContext } from './docx-read-context';
import { resolvePartPath } from './docx-read-package';
import type { XmlNode, XmlTree } from './docx-read-xml';
import { EMU_PER_PX } from './docx-picture';
import { escapeXml } from './xml';

/** Image types by file extension; other pictures (EMF, WMF, TIFF, SVG) cannot be shown and are dropped. */
const TYPES: ReadonlyMap<string, string> = new Map([
  ['jpg', 'jpeg'], ['jpeg', 'jpeg'], ['png', 'png'], ['gif', 'gif'], ['bmp', 'bmp'], ['webp', 'webp'],
]);

/** What a drawing's subtree says about its picture. */
interface Found {
  id?: string;
  cx: number;
  cy: number;
  alt?: string;
}

function scan(xml: XmlTree, node: XmlNode, found: Found): void {
  for (let c = xml.firstChild(node); c; c = xml.nextSibling(c)) {
    const tag = xml.tag(c);
    if (tag === 'blip') {
      const id = xml.attribute(c, 'r:embed');
      if (id !== undefined) found.id = id;
    } else if (tag === 'extent') {
      if (!found.cx) {
        found.cx = xml.numAttr(c, 'cx') || 0;
        found.cy = xml.numAttr(c, 'cy') || 0;
      }
    } else if (tag === 'docPr') {
      found.alt ??= xml.attribute(c, 'descr');
    }
    if (tag === ALTERNATE_CONTENT) {
      readAlternative(xml, c, (branch) => {
        const trial: Found = { ...found, id: undefined };
        scan(xml, branch, trial);
        return trial.id === undefined ? null : Object.assign(found, trial);
      });
    } else {
      scan(xml, c, found);
    }
  }
}

/** Base64 of bytes, encoded in pieces of whole 3-byte groups so no piece needs padding. */
function base64(bytes: Uint8Array): string {
  const PIECE = 3 * 8192;
  const out: string[] = [];
  for (let i = 0; i < bytes.length; i += PIECE) out.push(btoa(String.fromCharCode(...bytes.subarray(i, i + PIECE))));
  return out.join('');
}

/** The data URL of the picture file at a package path, or null when it is missing, of another type, or too large. */
function pictureSource(ctx: ReaderContext, path: string): string | null {
  const known = ctx.pictures.get(path);
  if (known !== undefined) return known;
  const name = path.slice(path.lastIndexOf('/') + 1);
  const dot = name.lastIndexOf('.');
  const type = dot < 0 ? undefined : TYPES.get(name.slice(dot + 1).toLowerCase());
  const bytes = type ? ctx.files.entry(path) : null;
  // The limit every picture the document takes in keeps to.
  const src = bytes && bytes.length <= PICTURE_MAX_BYTES ? `data:image/${type};base64,${base64(bytes)}` : null;
  ctx.pictures.set(path, src);
  return src;
}

/** An `img` for a `drawing` or `pict` element, or "" when it holds no picture the document can show. */
export function pictureHtml(node: XmlNode, ctx: ReaderContext): string {
  const found: Found = { cx: 0, cy: 0 };
  scan(ctx.xml, node, found);
  const rel = found.id === undefined ? undefined : ctx.rels.get(found.id);
  if (!rel || rel.external) return '';
  const src = pictureSource(ctx, resolvePartPath(ctx.folder, rel.target));
  if (!src) return '';
  const w = Math.round(found.cx / EMU_PER_PX);
  const h = Math.round(found.cy / EMU_PER_PX);
  return `<img src="${src}"${w ? ` width="${w}"` : ''}${h ? ` height="${h}"` : ''}${found.alt ? ` alt="${escapeXml(found.alt)}"` : ''}>`;
}
