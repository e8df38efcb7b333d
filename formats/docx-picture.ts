// A picture of the document as an inline drawing with its file under word/media/.
import { cssLengthToPx, styleOf } from './css-values';
import { NS, REL } from './docx-names';
import { addRelationship, type WriterState } from './docx-state';
import { imageSize } from './image-size';
import { escapeXmlText } from './xml';

const DATA_URL_RE = /^data:image\/(png|jpe?g|gif|webp|bmp);base64,(.*)$/is;
export const EMU_PER_PX = 9525;

/** The picture's bytes and file extension, when its source is an embedded picture that decodes. */
function embeddedPicture(src: string): { ext: string; bytes: Uint8Array } | null {
  const m = DATA_URL_RE.exec(src);
  if (!m) return null;
  let binary: string;
  try {
    binary = atob(m[2]);
  } catch {
    return null;
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  const type = m[1].toLowerCase();
  return { ext: type === 'jpg' ? 'jpeg' : type, bytes };
}

const positive = (value: string | null): number => {
  const n = Number(value);
  return Number.isFinite(n) && n > 0 ? n : 0;
};

/** The size to write in px: the picture's attributes or its own size, its style width, within the text column. */
function pictureSize(img: Element, bytes: Uint8Array, maxW: number): { w: number; h: number } {
  const own = imageSize(bytes);
  let w = positive(img.getAttribute('width')) || own?.w || 300;
  let h = positive(img.getAttribute('height')) || own?.h || 0;
  const styleW = styleOf(img).get('width');
  if (styleW !== undefined) {
    // A percentage is of the text column, which the picture fills on the page.
    const sw = cssLengthToPx(styleW, styleW.trim().endsWith('%') ? maxW : 16) ?? 0;
    if (sw > 0) {
      if (h) h = (h * sw) / w;
      w = sw;
    }
  }
  if (!h) h = w * 0.75;
  if (w > maxW) {
    h = (h * maxW) / w;
    w = maxW;
  }
  return { w, h };
}

/** The run holding an `img` element's picture, or "" when its source cannot be written. */
export function pictureXml(img: Element, state: WriterState): string {
  const pic = embeddedPicture(img.getAttribute('src') ?? '');
  if (!pic) return '';
  const n = ++state.imgCount;
  const file = `image${n}.${pic.ext}`;
  state.media.set(file, pic.bytes);
  const rid = addRelationship(state, REL.image, `media/${file}`);
  const { w, h } = pictureSize(img, pic.bytes, state.maxImgW);
  const cx = Math.round(w * EMU_PER_PX);
  const cy = Math.round(h * EMU_PER_PX);
  const descr = escapeXmlText(img.getAttribute('alt') ?? '');
  return '<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0">'
    + `<wp:extent cx="${cx}" cy="${cy}"/><wp:docPr id="${n}" name="Picture ${n}" descr="${descr}"/>`
    + `<a:graphic xmlns:a="${NS.a}"><a:graphicData uri="${NS.pic}"><pic:pic xmlns:pic="${NS.pic}">`
    + `<pic:nvPicPr><pic:cNvPr id="${n}" name="${file}"/><pic:cNvPicPr/></pic:nvPicPr>`
    + `<pic:blipFill><a:blip r:embed="${rid}"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>`
    + `<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="${cx}" cy="${cy}"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>`
    + '</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>';
}
