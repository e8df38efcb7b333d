// The colour picker: theme colours with their tints, standard colours, and the
// system chooser.
import { iconSvg } from '../icons';
import { makeElement } from './element';
import { closeMenus, showPopup } from './menu';

export const THEME_COLORS: readonly string[] = ['#ffffff', '#000000', '#e7e6e6', '#44546a', '#4472c4', '#ed7d31', '#a5a5a5', '#ffc000', '#5b9bd5', '#70ad47'];
export const STANDARD_COLORS: readonly string[] = ['#c00000', '#ff0000', '#ffc000', '#ffff00', '#92d050', '#00b050', '#00b0f0', '#0070c0', '#002060', '#7030a0'];

/** Tint factors by row, for columns 1, 2, 3 and 4 to 10. */
const TINTS: readonly (readonly number[])[] = [
  [0, 0, 0, 0],
  [-0.05, 0.5, -0.1, 0.8],
  [-0.15, 0.35, -0.25, 0.6],
  [-0.25, 0.25, -0.5, 0.4],
  [-0.35, 0.15, -0.75, -0.25],
  [-0.5, 0.05, -0.9, -0.5],
];

/** Darkens (negative factor) or lightens (positive) a #rrggbb colour. */
export function tint(color: string, f: number): string {
  if (f === 0) return color;
  const hex = (c: number) => Math.min(255, Math.max(0, Math.floor(c + 0.5))).toString(16).padStart(2, '0');
  let out = '#';
  for (let i = 1; i < 7; i += 2) {
    const c = parseInt(color.slice(i, i + 2), 16);
    out += hex(f < 0 ? c * (1 + f) : c + (255 - c) * f);
  }
  return out;
}

/** The 6 × 10 swatches in row order. */
export function themeSwatches(): string[][] {
  return TINTS.map((row) => THEME_COLORS.map((c, col) => tint(c, row[Math.min(col, 3)])));
}

export interface ColorPickerOptions {
  noneLabel: string;
  onPick: (color: string | null) => void;
}

export function colorPicker(anchor: Element, { noneLabel, onPick }: ColorPickerOptions): HTMLElement {
  const pick = (c: string | null) => {
    closeMenus();
    onPick(c);
  };
  const swatch = (c: string, tip: string) =>
    makeElement('button', { type: 'button', class: 'swatch', title: tip, 'aria-label': c, style: { background: c }, onClick: () => pick(c) });
  const chooser = makeElement('input', { type: 'color', class: 'hidden-color', tabindex: '-1' });
  chooser.addEventListener('input', () => onPick(chooser.value));
  chooser.addEventListener('change', () => closeMenus());
  const box = makeElement('div', { class: 'color-picker', style: { width: '236px' } },
    makeElement('button', { type: 'button', class: 'menu-item cp-none', onClick: () => pick(null) },
      makeElement('span', { class: 'mi-icon', html: iconSvg('close', 14) }), makeElement('span', null, noneLabel)),
    makeElement('div', { class: 'menu-head' }, 'Theme Colors'),
    makeElement('div', { class: 'swatches' }, themeSwatches().flat().map((c) => swatch(c, 'Theme color'))),
    makeElement('div', { class: 'menu-head' }, 'Standard Colors'),
    makeElement('div', { class: 'swatches' }, STANDARD_COLORS.map((c) => swatch(c, 'Standard color'))),
    makeElement('div', { class: 'menu-sep' }),
    makeElement('button', { type: 'button', class: 'menu-item', onClick: () => chooser.click() },
      makeElement('span', { class: 'mi-icon' }), makeElement('span', null, 'More Colors…')),
    chooser);
  return showPopup(anchor, box);
}
