import { describe, expect, it } from 'vitest';
import { imageSize } from './image-size';

/** The bytes of a data URL the engine's own encoder made from a canvas. */
function encoded(type: string, w: number, h: number, quality?: number, transparent = false): Uint8Array {
  const canvas = document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  const ctx = canvas.getContext('2d')!;
  if (!transparent) {
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(0, 0, w, h);
  }
  ctx.fillStyle = '#c81e1e';
  ctx.fillRect(0, 0, w, h / 2);
  const url = canvas.toDataURL(type, quality);
  expect(url.startsWith(`data:${type};`)).toBe(true);
  return Uint8Array.from(atob(url.slice(url.indexOf(',') + 1)), (c) => c.charCodeAt(0));
}

const fourcc = (bytes: Uint8Array, at: number) => String.fromCharCode(...bytes.subarray(at, at + 4));

/** A GIF whose one frame is a single pixel at the top left of its `w` × `h` screen. */
function gif(w: number, h: number): Uint8Array {
  const pixel = Uint8Array.from(atob('R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7'), (c) => c.charCodeAt(0));
  new DataView(pixel.buffer).setUint16(6, w, true);
  new DataView(pixel.buffer).setUint16(8, h, true);
  return pixel;
}

/** A black 24-bit BMP, with the Windows header (40 bytes) or the old OS/2 one (12 bytes). */
function bmp(w: number, h: number, headerSize: 12 | 40): Uint8Array {
  const stride = Math.ceil((w * 3) / 4) * 4;
  const offset = 14 + headerSize;
  const bytes = new Uint8Array(offset + stride * Math.abs(h));
  const v = new DataView(bytes.buffer);
  bytes.set([0x42, 0x4d]);
  v.setUint32(2, bytes.length, true);
  v.setUint32(10, offset, true);
  v.setUint32(14, headerSize, true);
  if (headerSize === 12) {
    v.setUint16(18, w, true);
    v.setUint16(20, h, true);
    v.setUint16(22, 1, true);
    v.setUint16(24, 24, true);
  } else {
    v.setInt32(18, w, true);
    v.setInt32(22, h, true);
    v.setUint16(26, 1, true);
    v.setUint16(28, 24, true);
  }
  return bytes;
}

/**
 * The simple form of a WebP file: the RIFF header and the one chunk of the picture
 * data, taken out of the extended form the engine writes.
 */
function simpleWebp(extended: Uint8Array, chunk: string): Uint8Array {
  const v = new DataView(extended.buffer);
  for (let at = 12; at + 8 <= extended.length; at += 8 + ((v.getUint32(at + 4, true) + 1) & ~1)) {
    if (fourcc(extended, at) !== chunk) continue;
    const data = extended.subarray(at, at + 8 + ((v.getUint32(at + 4, true) + 1) & ~1));
    const out = new Uint8Array(12 + data.length);
    out.set(new TextEncoder().encode('RIFF\0\0\0\0WEBP'));
    new DataView(out.buffer).setUint32(4, 4 + data.length, true);
    out.set(data, 12);
    return out;
  }
  throw new Error(`no ${chunk} chunk`);
}

/** The size the engine itself decodes a picture file to. */
async function decodedSize(bytes: Uint8Array, type: string): Promise<{ w: number; h: number }> {
  const bitmap = await createImageBitmap(new Blob([bytes as BlobPart], { type }));
  return { w: bitmap.width, h: bitmap.height };
}

describe('imageSize', () => {
  it.each<[string, string, () => Uint8Array]>([
    ['PNG', 'image/png', () => encoded('image/png', 37, 23)],
    ['JPEG', 'image/jpeg', () => encoded('image/jpeg', 37, 23, 0.9)],
    ['extended WebP', 'image/webp', () => encoded('image/webp', 37, 23, 0.8, true)],
    ['lossy WebP', 'image/webp', () => simpleWebp(encoded('image/webp', 37, 23, 0.8), 'VP8 ')],
    ['lossless WebP', 'image/webp', () => simpleWebp(encoded('image/webp', 37, 23, 1), 'VP8L')],
    ['GIF', 'image/gif', () => gif(37, 23)],
    ['BMP', 'image/bmp', () => bmp(37, 23, 40)],
    ['BMP stored top down', 'image/bmp', () => bmp(37, -23, 40)],
    ['BMP with the OS/2 header', 'image/bmp', () => bmp(37, 23, 12)],
  ])('reads the size the engine decodes a %s to', async (_name, type, make) => {
    const bytes = make();
    expect(await decodedSize(bytes, type)).toEqual({ w: 37, h: 23 });
    expect(imageSize(bytes)).toEqual({ w: 37, h: 23 });
  });

  it.each<[string, Uint8Array, { w: number; h: number } | null]>([
    ['a GIF of no width', gif(0, 5), null],
    ['a PNG signature cut short', new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52, 0, 0]), null],
    ['a JPEG without a frame', new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0, 0xff, 0xd9]), null],
    ['a JPEG whose segment runs past the end', new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 0xff, 0xff, 0]), null],
    ['a WebP of an unknown chunk', new TextEncoder().encode('RIFF\0\0\0\0WEBPABCD\0\0\0\0\0\0\0\0\0\0\0\0'), null],
    ['no picture', new TextEncoder().encode('hello, world'), null],
    ['nothing', new Uint8Array(0), null],
  ])('reads %s', (_name, bytes, size) => {
    expect(imageSize(bytes)).toEqual(size);
  });
});
