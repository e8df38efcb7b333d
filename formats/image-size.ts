// The pixel size a picture file declares in its header, read without decoding the
// picture: a converter runs on a copy of the document whose pictures need not
// have loaded.

export interface PixelSize {
  w: number;
  h: number;
}

/** The width and height of a PNG, JPEG, GIF, BMP or WebP file; none for anything else. */
export function imageSize(bytes: Uint8Array): PixelSize | null {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const at = (offset: number, text: string) =>
    offset + text.length <= bytes.length && [...text].every((c, i) => bytes[offset + i] === c.charCodeAt(0));
  try {
    let size: PixelSize | null = null;
    if (at(0, '\x89PNG\r\n\x1a\n') && at(12, 'IHDR')) size = { w: v.getUint32(16), h: v.getUint32(20) };
    else if (at(0, 'GIF8')) size = { w: v.getUint16(6, true), h: v.getUint16(8, true) };
    else if (at(0, 'BM')) size = bmpSize(v);
    else if (at(0, 'RIFF') && at(8, 'WEBP')) size = webpSize(v, at);
    else if (at(0, '\xff\xd8')) size = jpegSize(v);
    return size && size.w > 0 && size.h > 0 ? size : null;
  } catch {
    // A header cut short reads past the end of the bytes.
    return null;
  }
}

function bmpSize(v: DataView): PixelSize {
  // The old OS/2 header holds 16-bit sizes; every later one 32-bit, the height
  // negative for rows stored top down.
  if (v.getUint32(14, true) === 12) return { w: v.getUint16(18, true), h: v.getUint16(20, true) };
  return { w: Math.abs(v.getInt32(18, true)), h: Math.abs(v.getInt32(22, true)) };
}

function webpSize(v: DataView, at: (offset: number, text: string) => boolean): PixelSize | null {
  if (at(12, 'VP8 ')) return { w: v.getUint16(26, true) & 0x3fff, h: v.getUint16(28, true) & 0x3fff };
  if (at(12, 'VP8L')) {
    const bits = v.getUint32(21, true);
    return { w: (bits & 0x3fff) + 1, h: ((bits >>> 14) & 0x3fff) + 1 };
  }
  if (at(12, 'VP8X')) {
    const u24 = (o: number) => v.getUint8(o) | (v.getUint8(o + 1) << 8) | (v.getUint8(o + 2) << 16);
    return { w: u24(24) + 1, h: u24(27) + 1 };
  }
  return null;
}

/** Start-of-frame markers, which hold the size: C0 to CF except DHT (C4), JPG (C8) and DAC (CC). */
const isFrameStart = (m: number) => m >= 0xc0 && m <= 0xcf && m !== 0xc4 && m !== 0xc8 && m !== 0xcc;

function jpegSize(v: DataView): PixelSize | null {
  let i = 2;
  while (i + 3 < v.byteLength) {
    if (v.getUint8(i) !== 0xff) return null;
    const m = v.getUint8(i + 1);
    if (m === 0xff) {
      i++; // fill byte before a marker
    } else if (isFrameStart(m)) {
      return { w: v.getUint16(i + 7), h: v.getUint16(i + 5) };
    } else if (m === 0x01 || (m >= 0xd0 && m <= 0xd8)) {
      i += 2; // markers without a length
    } else {
      i += 2 + v.getUint16(i + 2);
    }
  }
  return null;
}
