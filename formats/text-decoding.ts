// Decoding the bytes of a text file (plain text, Markdown, HTML, native) before import.

/**
 * The text of a file: UTF-16 when it starts with a UTF-16 byte-order mark,
 * otherwise UTF-8, with invalid sequences as U+FFFD and one leading byte-order
 * mark removed. The content itself is never sniffed.
 */
export function decodeTextFile(bytes: Uint8Array): string {
  const encoding = bytes[0] === 0xff && bytes[1] === 0xfe ? 'utf-16le'
    : bytes[0] === 0xfe && bytes[1] === 0xff ? 'utf-16be'
    : 'utf-8';
  // The decoder removes one byte-order mark of its own encoding, and no more.
  return new TextDecoder(encoding).decode(bytes);
}
