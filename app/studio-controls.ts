// The controls the appearance panel's pages are built from. Each one shows a value of
// the look in force and changes it through the panel's `edit`, so that every change
// is applied at once and joins the panel's undo history.
import { isColor, linearGradient } from '../appearance/colors';
import { hasBackground, isDarkLook, type Look } from '../appearance/looks';
import { drawAnimationPreview } from '../appearance/scenes';
import { iconSvg } from './icons';
import { makeElement, type Child } from './kit/element';

/** What the controls ask of the panel: the look shown and the ways to change it. */
export interface LookEditor {
  readonly look: Look;
  /** Applies `change` to a copy of the look; re-renders the page when asked. */
  edit(change: (look: Look) => void, rerender?: boolean): void;
  /** Makes a whole look current. */
  pick(look: Look): void;
}

/** Writes a control's value into a copy of the look. */
export type Apply<T> = (look: Look, value: T) => void;

export interface SegOption<T extends string> {
  readonly id: T;
  readonly label: string;
}

export type GradientField = 'barGrad' | 'ribbonGrad';

export function section(title: string, ...controls: (Child | Child[])[]): HTMLElement {
  return makeElement('section', { class: 'st-sec' }, makeElement('h3', null, title), ...controls);
}

/**
 * A label and its control. Not a label element: a label would pass a click on its
 * text to the first button inside, and so pick the first option of a segmented choice.
 */
export function row(label: string, control: Node): HTMLElement {
  return makeElement('div', { class: 'st-row', role: 'group', 'aria-label': label }, makeElement('span', null, label), control);
}

export function note(text: string): HTMLElement {
  return makeElement('p', { class: 'st-note' }, text);
}

export function slider(
  st: LookEditor, label: string, value: number, min: number, max: number, unit: string, apply: Apply<number>, step = 1,
): HTMLElement {
  const input = makeElement('input', { type: 'range', min, max, step, value: String(value) });
  const output = makeElement('output', null, `${value}${unit}`);
  input.addEventListener('input', () => {
    const n = Number(input.value);
    output.textContent = `${n}${unit}`;
    st.edit((look) => apply(look, n));
  });
  return makeElement('label', { class: 'st-slider' }, makeElement('span', null, label), input, output);
}

/** The slider of a gradient's direction, in steps of 5 degrees. */
export const direction = (st: LookEditor, angle: number, apply: Apply<number>): HTMLElement =>
  slider(st, 'Direction', angle, 0, 360, '°', apply, 5);

export function toggle_(st: LookEditor, label: string, on: boolean, apply: Apply<boolean>, rerender = false): HTMLElement {
  const box = makeElement('input', { type: 'checkbox', checked: on });
  box.addEventListener('change', () => st.edit((look) => apply(look, box.checked), rerender));
  return makeElement('label', { class: 'st-toggle' }, makeElement('span', null, label), box, makeElement('span', { class: 'st-switch' }));
}

/** A colour picker with a hex field beside it; the field applies only a complete colour. */
export function color(st: LookEditor, value: string, apply: Apply<string>): HTMLElement {
  const picker = makeElement('input', { type: 'color', value });
  const text = makeElement('input', { type: 'text', value, maxlength: 7, spellcheck: 'false', 'aria-label': 'Hex color' });
  picker.addEventListener('input', () => {
    text.value = picker.value;
    st.edit((look) => apply(look, picker.value));
  });
  text.addEventListener('input', () => {
    const typed = text.value.trim().toLowerCase();
    if (!isColor(typed)) return;
    picker.value = typed;
    st.edit((look) => apply(look, typed));
  });
  return makeElement('span', { class: 'st-color' }, picker, text);
}

export function seg<T extends string>(options: readonly SegOption<T>[], current: T, onPick: (id: T) => void): HTMLElement {
  return makeElement('div', { class: 'st-seg', role: 'group' }, options.map((o) => makeElement('button', {
    type: 'button', class: o.id === current ? 'on' : null, 'aria-pressed': String(o.id === current), onclick: () => onPick(o.id),
  }, o.label)));
}

/** The end colour and direction of the title bar's or the ribbon's gradient. */
export function gradControls(st: LookEditor, field: GradientField): HTMLElement {
  const gradient = st.look[field];
  return makeElement('div', { class: 'st-sub' },
    row('End color', color(st, gradient.to, (look, value) => { look[field].to = value; })),
    direction(st, gradient.angle, (look, angle) => { look[field].angle = angle; }));
}

/** How much of a background shows through; nothing to tune without one. */
export function seeThrough(st: LookEditor): HTMLElement | null {
  if (!hasBackground(st.look)) return null;
  return section('See-through',
    slider(st, 'Workspace', st.look.sheetAlpha, 15, 100, '%', (look, n) => { look.sheetAlpha = n; }),
    slider(st, 'Toolbars', st.look.uiAlpha, 30, 100, '%', (look, n) => { look.uiAlpha = n; }),
    note('Lower values show more background. Pages always stay white, so your text stays readable.'));
}

/** Still frames already drawn, by animation, size and the colours they were drawn in. */
const previews = new Map<string, HTMLCanvasElement>();
/** Enough for every animation in both preview sizes under a few looks. */
const PREVIEWS_MAX = 64;

/**
 * A still frame of an animation in the colours of `look`. Each is drawn once and copied
 * afterwards: drawing prepares the whole scene, and the panel shows twenty of them again
 * at every change that re-renders it.
 */
export function animationPreview(id: string, look: Look, width: number, height: number): HTMLCanvasElement {
  const { c, wall } = look;
  const key = [id, width, height, c.accent, c.bar, wall.mode, wall.a, wall.b, isDarkLook(look)].join('|');
  let still = previews.get(key);
  if (!still) {
    still = makeElement('canvas', { width, height });
    drawAnimationPreview(still, id, look);
    if (previews.size >= PREVIEWS_MAX) previews.clear();
    previews.set(key, still);
  }
  const canvas = makeElement('canvas', { width, height });
  canvas.getContext('2d')?.drawImage(still, 0, 0);
  return canvas;
}

/** A theme as a miniature window; clicking it makes the theme current. */
export function card(st: LookEditor, look: Look, onDelete?: () => void): HTMLElement {
  const { c, barGrad, wall } = look;
  const on = st.look.id === look.id;
  const page = makeElement('div', { class: 'tc-page' },
    makeElement('i', { style: { background: c.accent } }), makeElement('i'), makeElement('i'), makeElement('i'));
  const mock = makeElement('div', { class: 'tc-mock', style: { borderColor: c.border } },
    makeElement('div', { class: 'tc-bar', style: { background: barGrad.on ? linearGradient(barGrad.angle, c.bar, barGrad.to) : c.bar } }),
    makeElement('div', { class: 'tc-rib', style: { background: c.ribbon } }),
    makeElement('div', { class: 'tc-sheet', style: { background: wall.mode === 'gradient' ? linearGradient(wall.angle, wall.a, wall.b) : c.sheet } },
      look.anim.id !== 'none' && animationPreview(look.anim.id, look, 136, 58), page));
  const el = makeElement('div', {
    class: on ? 'theme-card on' : 'theme-card', role: 'button', tabindex: 0, title: look.name, 'aria-pressed': String(on),
    onclick: () => st.pick(look),
  }, mock, makeElement('div', { class: 'tc-name' }, look.name));
  el.addEventListener('keydown', (e) => {
    if (e.target === el && (e.key === 'Enter' || e.key === ' ')) {
      e.preventDefault();
      st.pick(look);
    }
  });
  if (onDelete) {
    el.append(makeElement('button', {
      type: 'button', class: 'tc-del', title: 'Delete theme', 'aria-label': 'Delete theme', html: iconSvg('close', 9),
      onclick: (e: MouseEvent) => {
        e.stopPropagation();
        onDelete();
      },
    }));
  }
  return el;
}
