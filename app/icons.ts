// The icon set and the product mark: small line drawings on a 24 × 24 grid,
// emitted as inline SVG so they scale crisply and take their colour from the text
// around them (and the look's accent colour for the parts of class "a").

import { installedStack } from '../appearance/installed-fonts';

/** Classes inside an icon: accent, red, tinted fill, solid fill, dimmed. */
export type IconClass = 'a' | 'r' | 'f' | 'fl' | 'dim';

const attr = (cls?: IconClass): string => (cls ? ` class="${cls}"` : '');

/** The text glyphs' font, from its first family this system has: the engine looks a missing one up again at every icon size. */
const GLYPH_FONT = installedStack("'Segoe UI', Arial");

// The four primitives every drawing is made of.
const path = (d: string, cls?: IconClass): string => `<path d="${d}"${attr(cls)}/>`;
const rect = (x: number, y: number, w: number, h: number, cls?: IconClass, rx = 0): string =>
  `<rect x="${x}" y="${y}" width="${w}" height="${h}"${rx ? ` rx="${rx}"` : ''}${attr(cls)}/>`;
const text = (x: number, y: number, t: string, size = 12, cls?: IconClass): string =>
  `<text x="${x}" y="${y}" font-size="${size}" font-family="${GLYPH_FONT}" font-weight="600" text-anchor="middle" fill="currentColor" stroke="none"${attr(cls)}>${t}</text>`;
const lines = (x1: number, x2: number, ys: readonly number[], cls?: IconClass): string =>
  path(ys.map((y) => `M${x1} ${y}H${x2}`).join(''), cls);

/** A circle as a path of two arcs. */
const circle = (cx: number, cy: number, r: number): string =>
  `M${cx - r} ${cy}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0`;

// Shared parts of several drawings.
const floppy = (s: number): string => {
  // Body with the top-right corner cut, shutter at the top, label at the bottom;
  // `s` scales it down from the full grid for the "save as" drawing.
  const k = (v: number): number => +(v * s).toFixed(2);
  return path(`M${k(5)} ${k(4)}H${k(16)}L${k(20)} ${k(8)}V${k(19)}a${k(1)} ${k(1)} 0 0 1-${k(1)} ${k(1)}H${k(6)}a${k(1)} ${k(1)} 0 0 1-${k(1)}-${k(1)}V${k(5)}a${k(1)} ${k(1)} 0 0 1 ${k(1)}-${k(1)}z`) +
    path(`M${k(8)} ${k(4)}V${k(8.5)}H${k(14.5)}V${k(4)}`) +
    rect(k(8), k(13), k(8), k(7), undefined, k(1));
};
const page = rect(5, 3, 14, 18, undefined, 1.5);
const dogEared = path('M14 3H6.5A1.5 1.5 0 0 0 5 4.5v15A1.5 1.5 0 0 0 6.5 21h11a1.5 1.5 0 0 0 1.5-1.5V8zM14 3v5h5');
const magnifier = path(`${circle(10, 10, 6)}M14.5 14.5L20 20`);
const board = rect(5, 5, 14, 16, undefined, 2) + rect(9, 3, 6, 4, 'f', 1);
const alignLines = (short: [number, number]): string =>
  lines(4, 20, [4, 12, 20]) + lines(short[0], short[1], [8, 16]);
const indentLines = lines(4, 20, [5, 19]) + lines(11, 20, [10, 14]);
const smallTable = (x: number, y: number, w: number, h: number): string =>
  rect(x, y, w, h, undefined, 1.5) + path(`M${x} ${y + h / 2}h${w}M${x + w / 3} ${y}v${h}M${x + (2 * w) / 3} ${y}v${h}`, 'dim');
const plus = (cx: number, cy: number): string => path(`M${cx} ${cy - 2.5}v5M${cx - 2.5} ${cy}h5`, 'a');
const listLines = lines(9.5, 20, [6, 12, 18]);

/** Every icon by key; see the comment at the top of the file. */
const ICONS: Readonly<Record<string, string>> = {
  save: floppy(1),
  undo: path('M9 4.5L4.5 9 9 13.5M4.5 9H14a5.5 5.5 0 0 1 0 11h-3'),
  redo: path('M15 4.5L19.5 9 15 13.5M19.5 9H10a5.5 5.5 0 0 0 0 11h3'),
  cut: path(`M9 15L17.5 3.5M15 15L6.5 3.5${circle(7, 17.5, 2.5)}${circle(17, 17.5, 2.5)}`),
  copy: rect(9, 9, 11, 12, undefined, 2) + path('M15 9V5a1 1 0 0 0-1-1H5a1 1 0 0 0-1 1v10a1 1 0 0 0 1 1h4'),
  paste: board + lines(8.5, 15.5, [12, 16]),
  pasteText: board + text(12, 18, 'A', 9),
  painter: rect(4, 3, 13, 6, undefined, 1.5) + path('M17 6h2.5v5.5H12V14') + rect(10.5, 14, 3, 7, 'a', 1),
  bold: path('M7 4h6a4 4 0 0 1 0 8H7zM7 12h7a4 4 0 0 1 0 8H7z'),
  italic: path('M10 4h8M6 20h8M14 4l-4 16'),
  underline: path('M7 4v7a5 5 0 0 0 10 0V4M5 20.5h14'),
  strike: path('M16.5 7A4 4 0 0 0 12.5 5h-1a3.5 3.5 0 0 0-1.5 6.7M8 16.5a4 4 0 0 0 3.5 2.5h1a3.5 3.5 0 0 0 3-5M4 12h16'),
  sub: path('M4 6l8 10M12 6L4 16') + text(17.5, 21, '2', 9, 'a'),
  sup: path('M4 9l8 10M12 9L4 19') + text(17.5, 10, '2', 9, 'a'),
  fontcolor: path('M6.5 16L12 3.5 17.5 16M8.7 11.5h6.6') + rect(4, 18, 16, 3.5, 'a', 0.5),
  highlight: path('M14 3.5l5 5-7.5 7.5H7.5v-4zM5 16l2.5-2.5') + path('M4 20.5h16', 'a'),
  clearfmt: path('M5 5h11M11.5 5L8.5 19') + path('M14.5 14.5l5 5M19.5 14.5l-5 5', 'r'),
  grow: path('M3 19L8.5 5 14 19M5.2 14h6.6M16 8.5l2.5-3 2.5 3'),
  shrink: path('M4 19l4-9.5 4 9.5M5.6 15.5h4.8M16 6l2.5 3 2.5-3'),
  caseChange: text(12, 17, 'Aa', 13),
  bullets: path(`${circle(5, 6, 1.3)}${circle(5, 12, 1.3)}${circle(5, 18, 1.3)}`, 'fl') + listLines,
  numbering: text(5, 8.5, '1', 7) + text(5, 14.5, '2', 7) + text(5, 20.5, '3', 7) + listLines,
  checklist: path('M3.5 6l1.5 1.5 3-3M3.5 12l1.5 1.5 3-3', 'a') + rect(3.5, 16, 4, 4, undefined, 0.5) + lines(11, 20, [6, 12, 18]),
  outdent: indentLines + path('M8 9l-3 3 3 3', 'a'),
  indent: indentLines + path('M5 9l3 3-3 3', 'a'),
  alignLeft: alignLines([4, 14]),
  alignCenter: alignLines([7, 17]),
  alignRight: alignLines([10, 20]),
  alignJustify: lines(4, 20, [4, 8, 12, 16, 20]),
  lineSpacing: lines(11, 20, [5, 10, 14, 19]) + path('M6 4v16M3.5 6.5L6 4l2.5 2.5M3.5 17.5L6 20l2.5-2.5', 'a'),
  shading: path('M4 10.5l6-6 6.5 6.5-6 6zM8.5 6L6 3.5M18.5 11.5c1 1.4 1.5 2.2 1.5 2.8a1.5 1.5 0 0 1-3 0c0-.6.5-1.4 1.5-2.8z') +
    rect(4, 19, 16, 3, 'a', 0.5),
  find: magnifier,
  replace: text(7, 11, 'a', 10) + text(16, 20.5, 'b', 10, 'a') + path('M13.5 4.5H17a3 3 0 0 1 3 3v2.5M18 8.5l2 2 2-2'),
  select: path('M6 3v15l4-3.8 2.8 6.3 2.6-1.2-2.8-6.1H18z'),
  table: rect(3, 4, 18, 16, undefined, 2) + path('M9 4v16M15 4v16') + lines(3, 21, [9.5, 14.5]),
  image: rect(3, 4, 18, 16, undefined, 2) + path(circle(8.5, 9, 1.8)) + path('M3 17l5-5 4 4 3-3 6 6', 'a'),
  link: path('M14 10a4 4 0 0 0-5.66 0l-3 3a4 4 0 0 0 5.66 5.66l1-1') + path('M10 14a4 4 0 0 0 5.66 0l3-3a4 4 0 0 0-5.66-5.66l-1 1', 'a'),
  pageBreak: path('M5 3v5.5h14V3M5 21v-5.5h14V21') + path('M3 12h2.5M7.5 12h3M13.5 12h3M18.5 12H21', 'a'),
  hline: lines(5, 19, [6, 18], 'dim') + path('M3 12h18', 'a'),
  symbol: text(12, 18.5, 'Ω', 16),
  date: rect(3, 5, 18, 16, undefined, 2) + path('M3 10h18M8 3v4M16 3v4') +
    rect(6, 13, 3, 2.5, 'a') + rect(10.5, 13, 3, 2.5, 'a') + rect(15, 13, 3, 2.5, 'a'),
  code: path('M8 7l-5 5 5 5M16 7l5 5-5 5') + path('M14 4l-4 16', 'a'),
  margins: page + path('M8.5 3v18M15.5 3v18M5 6.5h14M5 17.5h14', 'a'),
  orientation: rect(4, 7, 11, 14, undefined, 1.5) + rect(9, 3, 12, 9, 'dim', 1.5),
  pageSize: page + lines(8, 16, [9, 13], 'dim'),
  header: page + rect(7.5, 5.5, 9, 3, 'a'),
  footer: page + rect(7.5, 15.5, 9, 3, 'a'),
  pageNum: page + text(12, 18.5, '#', 8, 'a'),
  zoomIn: magnifier + path('M7 10h6M10 7v6'),
  zoom100: magnifier + text(10, 13, '1', 8),
  pageWidth: rect(2.5, 6, 19, 12, undefined, 1.5) + path('M6.5 12h11M9 9.5L6.5 12 9 14.5M15 9.5l2.5 2.5-2.5 2.5', 'a'),
  outline: path('M4 5h16M7 10h13M10 15h10M7 20h13'),
  dark: path('M20 14.5A8 8 0 1 1 9.5 4a6 6 0 0 0 10.5 10.5z'),
  focus: path('M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5'),
  wordCount: text(12, 10.5, 'ABC', 8) + text(12, 20.5, '123', 8, 'a'),
  print: path('M7 8V3h10v5') + rect(3, 8, 18, 9, undefined, 2) + path('M7 14h10v7H7z'),
  pdf: dogEared + text(12, 17.5, 'PDF', 6.5, 'a'),
  newDoc: dogEared,
  open: path('M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v1M3 7v11a2 2 0 0 0 2 2h12.5a2 2 0 0 0 1.9-1.4L22 12H7.5a2 2 0 0 0-1.9 1.4L3 20'),
  saveAs: floppy(0.8) + path('M13 21l1-3.5 5.5-5.5 2.5 2.5-5.5 5.5z', 'a'),
  exportDoc: path('M17 9.5V8l-4-4H6.5A1.5 1.5 0 0 0 5 5.5v13A1.5 1.5 0 0 0 6.5 20H16a1 1 0 0 0 1-1v-2.5M13 4v4h4') + path('M10 13h11M18 10l3 3-3 3', 'a'),
  info: path(`${circle(12, 12, 9)}M12 11v6M12 7.5v.01`),
  close: path('M6 6l12 12M18 6L6 18'),
  minimize: path('M5 12h14'),
  maximize: rect(5, 5, 14, 14, undefined, 1),
  restore: rect(4, 8, 12, 12, undefined, 1) + path('M8 8V5a1 1 0 0 1 1-1h10a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1h-4'),
  check: path('M5 12.5l4.5 4.5L19 7.5'),
  right: path('M9 6l6 6-6 6'),
  left: path('M15 6l-6 6 6 6'),
  down: path('M6 9l6 6 6-6'),
  up: path('M6 15l6-6 6 6'),
  rowAbove: smallTable(3, 10, 18, 11) + plus(12, 4.5),
  rowBelow: smallTable(3, 3, 18, 11) + plus(12, 19.5),
  colLeft: smallTable(10, 3, 11, 18) + plus(4.5, 12),
  colRight: smallTable(3, 3, 11, 18) + plus(19.5, 12),
  delRow: rect(3, 7, 18, 10, undefined, 2) + path('M7 12h10', 'r'),
  delCol: rect(7, 3, 10, 18, undefined, 2) + path('M12 7v10', 'r'),
  delTable: smallTable(3, 4, 18, 16) + path('M8.5 8.5l7 7M15.5 8.5l-7 7', 'r'),
  trash: path('M4 6h16M9 6V4h6v2M6 6l1 14a1 1 0 0 0 1 1h8a1 1 0 0 0 1-1l1-14M10 10v7M14 10v7'),
  moon: path('M19.5 15A8.5 8.5 0 1 1 9 4.5a5 5 0 0 0 10.5 10.5z'),
  sun: path(`${circle(12, 12, 4)}M12 2v2.5M12 19.5V22M2 12h2.5M19.5 12H22M4.9 4.9l1.8 1.8M17.3 17.3l1.8 1.8M4.9 19.1l1.8-1.8M17.3 6.7l1.8-1.8`),
  window: rect(3, 4, 18, 16, undefined, 2) + path('M3 8.5h18'),
  palette: path('M12 3a9 9 0 1 0 0 18c1.2 0 1.8-.9 1.5-2-.3-1.2.3-2 1.5-2H17a4 4 0 0 0 4-4c0-5.5-4-10-9-10z') +
    path(`${circle(7.5, 11, 1.2)}${circle(10.5, 7, 1.2)}${circle(15, 7.5, 1.2)}`, 'a'),
  keyboard: rect(2.5, 6, 19, 12, undefined, 2) + path('M7 10h.01M12 10h.01M17 10h.01M8 14.5h8'),
  styles: path('M3 19L8.5 5 14 19M5.2 14h6.6') + text(18, 19, 'a', 10, 'a'),
};

export const ICON_KEYS: readonly string[] = Object.freeze(Object.keys(ICONS));

/** The icon's markup at `size` px; a key not in the set draws the `info` icon. */
export function iconSvg(key: string, size = 16): string {
  const body = Object.hasOwn(ICONS, key) ? ICONS[key] : ICONS.info;
  return `<svg class="ic" width="${size}" height="${size}" viewBox="0 0 24 24" fill="none" stroke="currentColor" ` +
    `stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true" focusable="false">${body}</svg>`;
}

/** The product mark: a W on a light tile, drawn in white for the title bar's colour. */
export function appMarkSvg(size = 18): string {
  return `<svg class="mark" width="${size}" height="${size}" viewBox="0 0 24 24" fill="none" stroke="#fff" ` +
    `stroke-linecap="round" stroke-linejoin="round" aria-hidden="true" focusable="false">` +
    `<rect x="1" y="1" width="22" height="22" rx="4" fill="#fff" fill-opacity="0.18" stroke="none"/>` +
    `<path d="M4.5 6.5l2.6 9.5 2.9-7.5 2.9 7.5 2.6-9.5" stroke-width="2.4"/>` +
    `<path d="M17.8 9h2M17.8 12.5h2M4.5 19h11" stroke-width="1.6" stroke-opacity="0.6"/>` +
    `</svg>`;
}
