// Reading the CSS values the content model allows into the numbers and colours
// other formats store.
import { parseStyle } from '../model/content';

/** An element's inline style declarations by property name; a later declaration wins. */
export function styleOf(el: Element): Map<string, string> {
  return new Map(parseStyle(el.getAttribute('style') ?? ''));
}

const LENGTH_RE = /^(-?\d+(?:\.\d+)?)(px|pt|cm|mm|in|em|rem|%)?$/;

const PX_PER_UNIT: Readonly<Record<string, number>> = {
  px: 1, pt: 4 / 3, cm: 96 / 2.54, mm: 96 / 25.4, in: 96,
};

/** A CSS length in px; "em", "rem" and "%" are measured against `base` px. */
export function cssLengthToPx(value: string, base = 16): number | null {
  const m = LENGTH_RE.exec(value.trim());
  if (!m) return null;
  const unit = m[2] ?? 'px';
  const factor = unit === '%' ? base / 100 : unit === 'em' || unit === 'rem' ? base : PX_PER_UNIT[unit];
  const px = Number(m[1]) * factor;
  // A long enough string of digits reads as infinity, which no format can store.
  return Number.isFinite(px) ? px : null;
}

const FONT_SIZE_KEYWORDS: Readonly<Record<string, number>> = {
  'xx-small': 7, 'x-small': 7.5, small: 10, medium: 12, large: 13.5, 'x-large': 18, 'xx-large': 24, 'xxx-large': 36,
};

/** A CSS font size in pt; relative sizes are measured against `parentPt`. */
export function cssFontSizeToPt(value: string, parentPt = 11): number | null {
  const v = value.trim();
  if (Object.hasOwn(FONT_SIZE_KEYWORDS, v)) return FONT_SIZE_KEYWORDS[v];
  if (v.endsWith('%') || v.endsWith('em')) {
    const n = parseFloat(v);
    const pt = v.endsWith('%') ? (n / 100) * parentPt : n * parentPt;
    return Number.isFinite(pt) ? pt : null;
  }
  const px = cssLengthToPx(v);
  return px === null ? null : (px * 3) / 4;
}

const COLOUR_NAMES: Readonly<Record<string, string>> = {
  black: '000000', white: 'FFFFFF', red: 'FF0000', green: '008000', blue: '0000FF',
  yellow: 'FFFF00', gray: '808080', grey: '808080', orange: 'FFA500', purple: '800080',
};

const RGB_RE = /^rgba?\((\d+)\s*,\s*(\d+)\s*,\s*(\d+)(?:\s*,\s*([\d.]+))?\s*\)$/;

/** A CSS colour as six upper-case hex digits; none for a transparent or unknown colour. */
export function cssColorToHex(value: string): string | null {
  const v = value.trim().toLowerCase();
  if (/^#[0-9a-f]{6}$/.test(v)) return v.slice(1).toUpperCase();
  if (/^#[0-9a-f]{3}$/.test(v)) return [...v.slice(1)].map((d) => d + d).join('').toUpperCase();
  const m = RGB_RE.exec(v);
  if (m) {
    if (m[4] !== undefined && Number(m[4]) === 0) return null;
    return [m[1], m[2], m[3]].map((c) => Math.min(255, Number(c)).toString(16).padStart(2, '0')).join('').toUpperCase();
  }
  return Object.hasOwn(COLOUR_NAMES, v) ? COLOUR_NAMES[v] : null;
}
