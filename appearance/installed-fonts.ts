// Font stacks without the leading families this system lacks. WebKitGTK looks a
// family up afresh for every size and weight it is asked for, and a family that is
// not there costs a full match each time: the interface font ("Segoe UI", which most
// Linux systems lack) missed that way at each of its twenty-odd sizes and weights in
// the window's first frame.

const GENERIC_FAMILIES: ReadonlySet<string> = new Set([
  'serif', 'sans-serif', 'monospace', 'cursive', 'fantasy', 'system-ui', 'emoji', 'math', 'fangsong',
  'ui-serif', 'ui-sans-serif', 'ui-monospace', 'ui-rounded',
]);

/** Letters every text font has, of widths no monospace font shares with a serif one. */
const SAMPLE = 'mmmmmmmmmmlli';

let probe: CanvasRenderingContext2D | null | undefined;
const installed = new Map<string, boolean>();

function sampleWidth(ctx: CanvasRenderingContext2D, fontFamily: string): number {
  ctx.font = `16px ${fontFamily}`;
  return ctx.measureText(SAMPLE).width;
}

/**
 * Whether the engine has a font of this family: the sample set in it measures the
 * same whichever generic family stands behind it, where a missing family leaves a
 * monospace and a serif font to measure differently. Asked once per family for the
 * page's life; without a canvas every family counts as there.
 */
export function isInstalled(family: string): boolean {
  let known = installed.get(family);
  if (known !== undefined) return known;
  probe ??= document.createElement('canvas').getContext('2d');
  if (!probe) return true;
  const quoted = `"${family.replace(/["\\]/g, '\\$&')}"`;
  known = sampleWidth(probe, `${quoted}, monospace`) === sampleWidth(probe, `${quoted}, serif`);
  installed.set(family, known);
  return known;
}

const unquoted = (entry: string) => entry.replace(/^(["'])(.*)\1$/, '$2');

/**
 * The stack (a CSS font-family list without commas inside names) from its first
 * family that `has` finds, or its first generic family, on. Only the families the
 * engine would try first are asked about; the last one stays whatever it is.
 */
export function installedStack(stack: string, has: (family: string) => boolean = isInstalled): string {
  const entries = stack.split(',').map((entry) => entry.trim());
  let first = 0;
  while (first < entries.length - 1 && !GENERIC_FAMILIES.has(entries[first].toLowerCase()) && !has(unquoted(entries[first]))) first++;
  return entries.slice(first).join(', ');
}
