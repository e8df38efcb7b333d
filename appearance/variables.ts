// A look as the page's style variables, and writing them onto the root element
// where the style sheets read them.

import { accentInk, linearGradient, mixColor, readableOn, withAlpha } from './colors';
import { installedStack } from './installed-fonts';
import { hasBackground, isDarkLook, UI_FONTS, type Gradient, type Look } from './looks';

/** Fixed values the unedited default looks keep, hand-tuned where the derived ones read worse. */
export const LOOK_VARIABLE_OVERRIDES: Readonly<Record<string, Readonly<Record<string, string>>>> = Object.freeze({
  classic: Object.freeze({ '--accent-dark': '#1d4a91', '--accent-light': '#dde8f8', '--pressed': '#d2e0f5', '--border-soft': '#e4e4e4' }),
  dark: Object.freeze({ '--accent-dark': '#2f62b3', '--accent-light': '#253a5c', '--pressed': '#2f4a72', '--border-soft': '#3a3a3a' }),
});

/**
 * The pages' shadow on a plain light workspace. Its blur is 4px: a smaller one takes
 * WebKitGTK's slow path when it draws without a graphics device, and every repaint of
 * a window with pages on it took four times as long.
 */
const PAGE_SHADOW = '0 1px 4px rgba(0, 0, 0, 0.16), 0 0 0 1px rgba(0, 0, 0, 0.04)';

/** A CSS background: the colour alone, or a linear gradient from it when the gradient is on. */
function gradientFill(color: string, gradient: Gradient, alpha: number): string {
  if (!gradient.on) return withAlpha(color, alpha);
  return linearGradient(gradient.angle, withAlpha(color, alpha), withAlpha(gradient.to, alpha));
}

/** Every style variable of the look, by name. */
export function lookVariables(look: Look): Record<string, string> {
  const { c } = look;
  // Only over a background do the see-through values apply; on a plain workspace they would just wash the colours out.
  const bg = hasBackground(look);
  const ui = bg ? look.uiAlpha / 100 : 1;
  const sh = bg ? look.sheetAlpha / 100 : 1;
  const dark = isDarkLook(look);
  const font = UI_FONTS.find((f) => f.id === look.font) ?? UI_FONTS[0];
  return {
    '--accent': c.accent,
    '--accent-dark': mixColor(c.accent, '#000000', 0.2),
    '--accent-light': mixColor(c.panel, c.accent, 0.2),
    '--accent-ink': accentInk(c.sel, c.ribbon),
    '--on-accent': readableOn(c.accent),
    '--bg': c.panel,
    '--canvas': withAlpha(c.sheet, sh),
    '--chrome': withAlpha(c.chrome, ui),
    '--ribbon': withAlpha(c.ribbon, ui),
    '--ribbon-bg': gradientFill(c.ribbon, look.ribbonGrad, ui),
    '--panel': c.panel,
    '--border': c.border,
    '--border-soft': mixColor(c.border, c.ribbon, 0.4),
    '--text': c.text,
    '--muted': c.muted,
    '--hover': withAlpha(c.hover, Math.max(ui, 0.75)),
    '--pressed': mixColor(c.ribbon, c.accent, 0.24),
    '--input-bg': dark ? mixColor(c.panel, '#000000', 0.2) : '#ffffff',
    '--status': withAlpha(c.status, ui),
    // The title bar stays mostly opaque so that its text and window buttons keep reading well.
    '--bar': gradientFill(c.bar, look.barGrad, Math.max(ui, 0.55)),
    '--bar-solid': gradientFill(c.bar, look.barGrad, 1),
    '--bar-text': c.barText,
    '--bar-hover': withAlpha(c.barText, 0.18),
    '--shadow': dark ? '0 4px 14px rgba(0, 0, 0, 0.6)' : '0 4px 14px rgba(0, 0, 0, 0.2)',
    '--page-shadow': dark || bg ? '0 2px 10px rgba(0, 0, 0, 0.45)' : PAGE_SHADOW,
    '--radius': `${look.radius}px`,
    '--ui-font': font.stack,
    '--ui-size': `${look.fontSize}px`,
    ...(Object.hasOwn(LOOK_VARIABLE_OVERRIDES, look.id) ? LOOK_VARIABLE_OVERRIDES[look.id] : {}),
  };
}

/** The look's variables as the page takes them: its interface font starting at a family this system has. */
export function pageVariables(look: Look): Record<string, string> {
  const v = lookVariables(look);
  v['--ui-font'] = installedStack(v['--ui-font']);
  return v;
}

/**
 * Where the look's variables are set: every part of the window but the ancestors of
 * the document, each in its own inline style. Custom properties set on an ancestor
 * would restyle each element of a long document at every change of look, and so
 * would a changed style sheet in WebKit; the few look-dependent properties of the
 * ancestors are set on them directly instead.
 */
export const LOOK_CARRIERS = 'body > :not(#app), #app > :not(#workspace), #workspace > :not(#canvas), #host > :not(#doc)';

/** Gives one part of the window the look's variables and colour scheme. */
export function carryLook(el: HTMLElement, look: Look, variables = pageVariables(look)): void {
  for (const [name, value] of Object.entries(variables)) el.style.setProperty(name, value);
  el.style.colorScheme = isDarkLook(look) ? 'dark' : 'light';
}

/**
 * Puts the look in force on the page as it stands: its variables on the parts of the
 * window, its backgrounds on the document's ancestors, its darkness and whether things
 * move on the root element. The colour scheme stays off the document's ancestors, where
 * a new scheme restyles every element of the page.
 */
export function applyLookToPage(look: Look, root: HTMLElement = document.documentElement): void {
  const doc = root.ownerDocument;
  const v = pageVariables(look);
  for (const el of doc.querySelectorAll<HTMLElement>(LOOK_CARRIERS)) carryLook(el, look, v);
  const set = (selector: string, style: Partial<CSSStyleDeclaration>) => {
    const el = doc.querySelector<HTMLElement>(selector);
    if (el) Object.assign(el.style, style);
  };
  // Backgrounds only: an inherited property changed on an ancestor restyles the whole document in WebKit.
  set('body', { background: v['--bg'] });
  set('#workspace', { background: v['--canvas'] });
  const theme = isDarkLook(look) ? 'dark' : 'light';
  // Setting an attribute to the value it has would still restyle what depends on it.
  if (root.dataset.theme !== theme) root.dataset.theme = theme;
  if (root.dataset.look === undefined) root.dataset.look = '';
  const motion = look.motion ? 'on' : 'off';
  if (root.dataset.motion !== motion) root.dataset.motion = motion;
}

/**
 * Keeps the colour scheme from reaching into `el` (the document, drawn on white pages
 * whatever the look), so that a new look does not restyle it.
 */
export function isolateFromLook(el: HTMLElement): void {
  el.style.colorScheme = 'light';
}
