// Checks on what another program made of a file we wrote.

/** The expected paragraphs not found in the text read back, each searched for after the one before; white space counts as one space. */
export function missingInOrder(text: string, paragraphs: readonly string[]): string[] {
  const squashed = text.replace(/\s+/g, ' ');
  const missing: string[] = [];
  let at = 0;
  for (const p of paragraphs) {
    const found = squashed.indexOf(p, at);
    if (found < 0) missing.push(p);
    else at = found + p.length;
  }
  return missing;
}
