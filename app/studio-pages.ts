// The pages of the appearance panel, in tab order, and the fixed choices they offer.
// Each page is built afresh from the look in force whenever the panel renders.
import { hslToHex, linearGradient, readableOn } from '../appearance/colors';
import {
  ensureSeeThrough, isDarkLook, PRESETS, UI_FONTS, type AnimQuality, type ColorSet, type Look, type WallMode,
} from '../appearance/looks';
import { ANIMATIONS } from '../appearance/scenes';
import { loadSavedLooks, storeSavedLooks } from '../appearance/store';
import { textureImage, TEXTURES } from '../appearance/textures';
import { QUALITY_LEVELS } from '../appearance/wallpaper';
import { makeElement, type Child } from './kit/element';
import {
  animationPreview, card, color, direction, gradControls, note, row, section, seeThrough, seg, slider, toggle_,
  type GradientField, type LookEditor, type SegOption,
} from './studio-controls';

/** What the pages ask of the panel beyond editing the look. */
export interface StudioPanel extends LookEditor {
  readonly app: {
    setDark(dark: boolean): void;
    readonly wallpaper: { readonly reducedMotion: boolean };
  };
  fromColor(accent: string, dark: boolean, rerender?: boolean, barEnd?: string): void;
  choosePicture(): void;
  render(): void;
}

type ColorSlot = Exclude<keyof ColorSet, 'sel'>;

interface ColorSection {
  readonly title: string;
  readonly rows: readonly (readonly [label: string, slot: ColorSlot])[];
  /** The switch of the gradient this section's colours start. */
  readonly gradient?: readonly [label: string, field: GradientField];
}

/** The colour slots the Colors page edits. The selection colour follows the accent instead. */
export const COLOR_SLOTS: readonly ColorSection[] = [
  { title: 'Top bar', rows: [['Background', 'bar'], ['Text and icons', 'barText']], gradient: ['Gradient', 'barGrad'] },
  {
    title: 'Toolbars',
    rows: [['Accent', 'accent'], ['Ribbon', 'ribbon'], ['Tabs bar', 'chrome'], ['Status bar', 'status'], ['Hover', 'hover']],
    gradient: ['Ribbon gradient', 'ribbonGrad'],
  },
  { title: 'Workspace', rows: [['Behind the pages', 'sheet']] },
  { title: 'Menus and text', rows: [['Menus and dialogs', 'panel'], ['Text', 'text'], ['Secondary text', 'muted'], ['Borders', 'border']] },
];

export const ACCENT_SWATCHES: readonly string[] = [
  '#2b579a', '#217346', '#0a84c6', '#14a98a', '#7048e8', '#c678dd', '#d6336c', '#f2643d', '#e0a100', '#607080',
];

/** Wallpaper gradients offered in one click: start and end colour. */
export const GRADIENT_PRESETS: readonly (readonly [start: string, end: string])[] = [
  ['#ff9a6b', '#d8347f'], ['#1fa2ff', '#12d8a5'], ['#7f53ff', '#ef5fa7'], ['#f6d365', '#fda085'],
  ['#0f2027', '#2c5364'], ['#141e30', '#35577d'], ['#2b1055', '#7597de'], ['#42275a', '#b6657f'],
  ['#134e5e', '#71b280'], ['#232526', '#5a6066'], ['#fdfbfb', '#dfe7ee'], ['#ffecd2', '#fcb69f'],
];

const DARKNESS: readonly SegOption<'light' | 'dark'>[] = [{ id: 'light', label: 'Light' }, { id: 'dark', label: 'Dark' }];
const WALL_MODES: readonly SegOption<WallMode>[] = [
  { id: 'none', label: 'None' }, { id: 'gradient', label: 'Gradient' }, { id: 'image', label: 'Picture' },
];
const QUALITIES: readonly SegOption<AnimQuality>[] = QUALITY_LEVELS.map(({ id, label }) => ({ id, label }));
/** The preset groups in the order their looks are listed. */
const PRESET_GROUPS = [...new Set(PRESETS.map((p) => p.group))];

type Page = (st: StudioPanel) => Child[];

export interface StudioPage {
  readonly id: string;
  readonly label: string;
  readonly build: Page;
}

export const STUDIO_PAGES: readonly StudioPage[] = [
  { id: 'themes', label: 'Themes', build: page_themes },
  { id: 'colors', label: 'Colors', build: page_colors },
  { id: 'background', label: 'Background', build: page_background },
  { id: 'animation', label: 'Motion', build: page_animation },
  { id: 'style', label: 'Style', build: page_style },
];

const button = (label: string, title: string | null, onclick: () => void): HTMLButtonElement =>
  makeElement('button', { type: 'button', class: 'btn', title, onclick }, label);

const themeGrid = (cards: HTMLElement[]): HTMLElement => makeElement('div', { class: 'theme-grid' }, cards);

/** A random colour theme: an accent of any hue, and a title bar gradient to a neighbouring hue. */
function surprise(st: StudioPanel): void {
  const hue = Math.random() * 360;
  st.fromColor(hslToHex(hue, 62, 46), Math.random() < 0.5, true, hslToHex(hue + 35 + Math.random() * 50, 68, 42));
}

function page_themes(st: StudioPanel): Child[] {
  const picker = makeElement('input', { type: 'color', class: 'st-dot-pick', title: 'Any color', value: st.look.c.accent });
  picker.addEventListener('input', () => st.fromColor(picker.value, isDarkLook(st.look), false));
  const swatches = ACCENT_SWATCHES.map((swatch) => makeElement('button', {
    type: 'button', class: 'st-dot', title: 'Build a theme from this color', 'aria-label': swatch, style: { background: swatch },
    onclick: () => st.fromColor(swatch, isDarkLook(st.look)),
  }));
  const darkness = seg(DARKNESS, isDarkLook(st.look) ? 'dark' : 'light', (id) => {
    st.app.setDark(id === 'dark');
    st.render();
  });
  const saved = loadSavedLooks();
  const forget = (id: string) => () => {
    storeSavedLooks(loadSavedLooks().filter((look) => look.id !== id));
    st.render();
  };
  return [
    section('Make it yours in one click',
      makeElement('div', { class: 'st-quick' }, swatches, picker),
      makeElement('div', { class: 'st-line' }, darkness, button('Surprise me', 'Generate a random color theme', () => surprise(st)))),
    saved.length > 0 && section('My themes', themeGrid(saved.map((look) => card(st, look, forget(look.id))))),
    ...PRESET_GROUPS.map((group) => section(group, themeGrid(PRESETS.filter((p) => p.group === group).map((p) => card(st, p.look))))),
  ];
}

function setSlot(look: Look, slot: ColorSlot, value: string): void {
  look.c[slot] = value;
  // A plain bar keeps its text legible; over a gradient the text colour is left to the user.
  if (slot === 'bar' && !look.barGrad.on) look.c.barText = readableOn(value);
}

function page_colors(st: StudioPanel): Child[] {
  const { look } = st;
  return COLOR_SLOTS.map(({ title, rows, gradient }) => section(title,
    rows.map(([label, slot]) => row(label, color(st, look.c[slot], (copy, value) => setSlot(copy, slot, value)))),
    gradient && [
      toggle_(st, gradient[0], look[gradient[1]].on, (copy, on) => { copy[gradient[1]].on = on; }, true),
      look[gradient[1]].on && gradControls(st, gradient[1]),
    ]));
}

function wallGradient(st: StudioPanel): Child[] {
  const { wall } = st.look;
  return [
    makeElement('div', { class: 'st-grads' }, GRADIENT_PRESETS.map(([a, b]) => makeElement('button', {
      type: 'button', title: 'Use this gradient', 'aria-label': `${a} to ${b}`, style: { background: linearGradient(135, a, b) },
      onclick: () => st.edit((copy) => { copy.wall.a = a; copy.wall.b = b; }, true),
    }))),
    row('Start color', color(st, wall.a, (copy, value) => { copy.wall.a = value; })),
    row('End color', color(st, wall.b, (copy, value) => { copy.wall.b = value; })),
    toggle_(st, 'Radial', wall.radial, (copy, on) => { copy.wall.radial = on; }, true),
    !wall.radial && direction(st, wall.angle, (copy, angle) => { copy.wall.angle = angle; }),
  ];
}

function textureGrid(st: StudioPanel): HTMLElement {
  const { texture } = st.look;
  const dark = isDarkLook(st.look);
  const tile = (id: string, label: string, image: string | null) => makeElement('button', {
    type: 'button', class: id === texture.id ? 'tex on' : 'tex', 'aria-pressed': String(id === texture.id),
    onclick: () => st.edit((copy) => {
      copy.texture.id = id;
      if (id !== 'none') ensureSeeThrough(copy);
    }, true),
  }, makeElement('span', { class: 'tex-tile', style: image ? { backgroundImage: `url("${image}")` } : null }), makeElement('span', null, label));
  return makeElement('div', { class: 'tex-grid' }, tile('none', 'None', null), TEXTURES.map((t) => tile(t.id, t.label, textureImage(t.id, dark))));
}

function page_background(st: StudioPanel): Child[] {
  const { wall, texture } = st.look;
  const setMode = (mode: WallMode) => {
    if (mode === 'image') st.choosePicture();
    else {
      st.edit((copy) => {
        copy.wall.mode = mode;
        if (mode === 'gradient') ensureSeeThrough(copy);
      }, true);
    }
  };
  return [
    section('Wallpaper', seg(WALL_MODES, wall.mode, setMode),
      wall.mode === 'gradient' && wallGradient(st),
      wall.mode === 'image' && button('Choose another picture', null, () => st.choosePicture())),
    section('Texture', textureGrid(st), texture.id !== 'none' && [
      slider(st, 'Strength', texture.strength, 5, 100, '%', (copy, n) => { copy.texture.strength = n; }),
      slider(st, 'Size', texture.scale, 50, 250, '%', (copy, n) => { copy.texture.scale = n; }, 10),
    ]),
    seeThrough(st),
  ];
}

function animationGrid(st: StudioPanel): HTMLElement {
  const { look } = st;
  const choice = (id: string, caption: string, preview: Node) => makeElement('button', {
    type: 'button', class: id === look.anim.id ? 'on' : null, 'aria-pressed': String(id === look.anim.id),
    onclick: () => st.edit((copy) => {
      copy.anim.id = id;
      if (id !== 'none') ensureSeeThrough(copy);
    }, true),
  }, preview, makeElement('span', null, caption));
  return makeElement('div', { class: 'anim-grid' },
    choice('none', 'No animation', makeElement('span', { class: 'anim-off' }, 'Off')),
    ANIMATIONS.map((a) => choice(a.id, a.label, animationPreview(a.id, look, 148, 84))));
}

function page_animation(st: StudioPanel): Child[] {
  const { anim, motion } = st.look;
  const animated = anim.id !== 'none';
  return [
    section('Animated background', animationGrid(st)),
    animated && section('Tune it',
      slider(st, 'Speed', anim.speed, 25, 250, '%', (copy, n) => { copy.anim.speed = n; }, 5),
      slider(st, 'Amount', anim.amount, 25, 150, '%', (copy, n) => { copy.anim.amount = n; }, 5),
      row('Performance', seg(QUALITIES, anim.quality, (quality) => st.edit((copy) => { copy.anim.quality = quality; }, true))),
      toggle_(st, 'Pause when Wendra is not focused', anim.pauseUnfocused, (copy, on) => { copy.anim.pauseUnfocused = on; }),
      st.app.wallpaper.reducedMotion && note('Windows animation effects are off, so the background stays still.')),
    animated && seeThrough(st),
    section('Interface', toggle_(st, 'Animate menus, dialogs and hover', motion, (copy, on) => { copy.motion = on; })),
  ];
}

function page_style(st: StudioPanel): Child[] {
  const { look } = st;
  const font = makeElement('select', { 'aria-label': 'Interface font' }, UI_FONTS.map((f) => makeElement('option', { value: f.id, selected: f.id === look.font }, f.label)));
  font.addEventListener('change', () => st.edit((copy) => { copy.font = font.value; }));
  return [
    section('Text',
      row('Interface font', font),
      slider(st, 'Text size', look.fontSize, 11, 14, 'px', (copy, n) => { copy.fontSize = n; })),
    section('Shape', slider(st, 'Rounded corners', look.radius, 0, 12, 'px', (copy, n) => { copy.radius = n; })),
    note('Appearance belongs to this copy of Wendra. It is never saved into your documents.'),
  ];
}
