// Byte runs made one.

/** The runs one after another, in one new array. */
export function joinBytes(runs: readonly Uint8Array[]): Uint8Array {
  let size = 0;
  for (const run of runs) size += run.length;
  const out = new Uint8Array(size);
  let at = 0;
  for (const run of runs) {
    out.set(run, at);
    at += run.length;
  }
  return out;
}
