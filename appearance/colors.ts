// Colour arithmetic on "#rrggbb" texts, the one colour form a look holds. What it
// produces is written in lower case.

const HEX_COLOR = /^#[0-9a-f]{6}$/i;
const WHITE = '#ffffff';
const BLACK = '#000000';
/** The dark ink used where white would read worse. */
const DARK_INK = '#1a1a1a';
/** The least contrast an accent used as text must keep against its background. */
const INK_CONTRAST = 3.6;

/** Whether a value is a "#rrggbb" text, in either letter case. */
export function isColor(value: unknown): value is string {
  return typeof value === 'string' && HEX_COLOR.test(value);
}

function channels(color: string): [number, number, number] {
  const n = parseInt(color.slice(1), 16);
  return [n >> 16, (n >> 8) & 255, n & 255];
}

/** Writes channel values as "#rrggbb", each to the nearest integer (halves up) within 0 to 255. */
function toHex(values: readonly number[]): string {
  return '#' + values.map((v) => Math.min(255, Math.max(0, Math.round(v))).toString(16).padStart(2, '0')).join('');
}

/** The colour a fraction t (0 to 1) of the way from a to b. */
export function mixColor(a: string, b: string, t: number): string {
  const to = channels(b);
  return toHex(channels(a).map((v, i) => v + (to[i] - v) * t));
}

/** The colour at an opacity, as a CSS colour text; opaque colours stay as they are. */
export function withAlpha(color: string, alpha: number): string {
  if (alpha >= 1) return color;
  return `rgba(${channels(color).join(',')},${Math.round(alpha * 1000) / 1000})`;
}

function linearChannel(value: number): number {
  const s = value / 255;
  return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
}

/** Relative luminance, from 0 (black) to 1 (white). */
export function luminance(color: string): number {
  const [r, g, b] = channels(color).map(linearChannel);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

/** Contrast between two colours, from 1 (none) to 21 (black on white); the order does not matter. */
export function contrastRatio(a: string, b: string): number {
  const la = luminance(a);
  const lb = luminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

/** White or a near-black ink, whichever reads better on bg; a tie goes to white. */
export function readableOn(bg: string): string {
  return contrastRatio(WHITE, bg) >= contrastRatio(DARK_INK, bg) ? WHITE : DARK_INK;
}

/** The colour moved in tenths towards black (on light bg) or white (on dark bg) until it is legible as text on bg. */
export function accentInk(color: string, bg: string): string {
  const target = luminance(bg) > 0.3 ? BLACK : WHITE;
  for (let step = 0; step <= 10; step++) {
    const ink = mixColor(color, target, step / 10);
    if (contrastRatio(ink, bg) >= INK_CONTRAST) return ink;
  }
  return target;
}

/** The colour of hue h degrees (any angle), saturation s and lightness l per cent. */
export function hslToHex(h: number, s: number, l: number): string {
  const hue = ((h % 360) + 360) % 360;
  const light = l / 100;
  const a = (s / 100) * Math.min(light, 1 - light);
  const channel = (k: number) => {
    const n = (k + hue / 30) % 12;
    return (light - a * Math.max(-1, Math.min(n - 3, 9 - n, 1))) * 255;
  };
  return toHex([channel(0), channel(8), channel(4)]);
}

/** A CSS linear gradient at `angle` degrees from one colour to another. */
export function linearGradient(angle: number, from: string, to: string): string {
  return `linear-gradient(${angle}deg, ${from}, ${to})`;
}
