import { describe, expect, it } from 'vitest';
import { decodeTextFile } from './text-decoding';

const utf8 = (text: string): number[] => [...new TextEncoder().encode(text)];

/** UTF-16 code units of the text as bytes in the given order. */
function utf16(text: string, littleEndian: boolean): number[] {
  const out: number[] = [];
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    out.push(...(littleEndian ? [unit & 0xff, unit >> 8] : [unit >> 8, unit & 0xff]));
  }
  return out;
}

const UTF8_BOM = [0xef, 0xbb, 0xbf];
const LE_BOM = [0xff, 0xfe];
const BE_BOM = [0xfe, 0xff];
const SAMPLE = 'héllo € 😀\r\nnext';

describe('decodeTextFile', () => {
  it.each<[string, number[], string]>([
    ['an empty file', [], ''],
    ['UTF-8 without a byte-order mark', utf8(SAMPLE), SAMPLE],
    ['UTF-8 with a byte-order mark, which goes', [...UTF8_BOM, ...utf8(SAMPLE)], SAMPLE],
    ['a lone UTF-8 byte-order mark', UTF8_BOM, ''],
    ['only one of two byte-order marks goes', [...UTF8_BOM, ...UTF8_BOM, ...utf8('a')], '\ufeffa'],
    ['a byte-order mark later in the text stays', [...utf8('a'), ...UTF8_BOM], 'a\ufeff'],
    ['an invalid byte becomes U+FFFD', [...utf8('a'), 0xff, ...utf8('b')], 'a\ufffdb'],
    ['a truncated sequence at the end becomes U+FFFD', [...utf8('a'), 0xe2, 0x82], 'a\ufffd'],
    ['UTF-16 LE with its byte-order mark', [...LE_BOM, ...utf16(SAMPLE, true)], SAMPLE],
    ['UTF-16 BE with its byte-order mark', [...BE_BOM, ...utf16(SAMPLE, false)], SAMPLE],
    ['a lone UTF-16 LE byte-order mark', LE_BOM, ''],
    ['a lone UTF-16 BE byte-order mark', BE_BOM, ''],
    ['UTF-16 LE with an odd byte at the end', [...LE_BOM, ...utf16('ab', true), 0x41], 'ab\ufffd'],
    ['UTF-16 BE with a lone surrogate', [...BE_BOM, 0xd8, 0x3d, ...utf16('a', false)], '\ufffda'],
    ['UTF-16 without a byte-order mark is not sniffed', utf16('ab', true), 'a\u0000b\u0000'],
    ['a single byte 0xFF is invalid UTF-8', [0xff], '\ufffd'],
  ])('%s', (_name, bytes, text) => {
    expect(decodeTextFile(new Uint8Array(bytes))).toBe(text);
  });
});
