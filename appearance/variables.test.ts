import { describe, expect, it } from 'vitest';
import { presetLook, UI_FONTS, type Look } from './looks';
import { isInstalled } from './installed-fonts';
import { applyLookToPage, lookVariables, pageVariables } from './variables';

/** A copy of a preset with some fields replaced. */
const lookWith = (id: string, over: Partial<Look> = {}): Look => ({ ...presetLook(id), ...over });
const animated = (look: Look): Look => ({ ...look, anim: { ...look.anim, id: 'rain' } });

describe('lookVariables', () => {
  it('gives the classic look the plain light values with its fixed overrides', () => {
    expect(lookVariables(presetLook('classic'))).toEqual({
      '--accent': '#2b5fb4',
      '--accent-dark': '#1d4a91',
      '--accent-light': '#dde8f8',
      '--accent-ink': '#2b5fb4',
      '--on-accent': '#ffffff',
      '--bg': '#ffffff',
      '--canvas': '#e9ebee',
      '--chrome': '#f3f3f3',
      '--ribbon': '#fafafa',
      '--ribbon-bg': '#fafafa',
      '--panel': '#ffffff',
      '--border': '#d4d4d4',
      '--border-soft': '#e4e4e4',
      '--text': '#242424',
      '--muted': '#6b6b6b',
      '--hover': '#e8e8e8',
      '--pressed': '#d2e0f5',
      '--input-bg': '#ffffff',
      '--status': '#f3f3f3',
      '--bar': '#2b5fb4',
      '--bar-solid': '#2b5fb4',
      '--bar-text': '#ffffff',
      '--bar-hover': 'rgba(255,255,255,0.18)',
      '--shadow': '0 4px 14px rgba(0, 0, 0, 0.2)',
      '--page-shadow': '0 1px 4px rgba(0, 0, 0, 0.16), 0 0 0 1px rgba(0, 0, 0, 0.04)',
      '--radius': '0px',
      '--ui-font': "'Segoe UI', system-ui, Arial, sans-serif",
      '--ui-size': '12px',
    });
  });

  it.each<[string, Look, Record<string, string>]>([
    ['the unedited dark look takes its overrides', presetLook('dark'), {
      '--accent-dark': '#2f62b3', '--accent-light': '#253a5c', '--pressed': '#2f4a72', '--border-soft': '#3a3a3a',
      '--input-bg': '#222222', '--shadow': '0 4px 14px rgba(0, 0, 0, 0.6)', '--page-shadow': '0 2px 10px rgba(0, 0, 0, 0.45)',
    }],
    ['an edited classic look derives them', lookWith('classic', { id: 'custom' }), {
      '--accent-dark': '#224c90', '--accent-light': '#d5dff0', '--pressed': '#c8d5e9', '--border-soft': '#e3e3e3',
    }],
    ['an id that names an object property is no override', lookWith('classic', { id: 'constructor' }), {
      '--accent-dark': '#224c90', '--border-soft': '#e3e3e3',
    }],
    ['see-through values do nothing without a background', lookWith('classic', { uiAlpha: 50, sheetAlpha: 50 }), {
      '--chrome': '#f3f3f3', '--canvas': '#e9ebee', '--hover': '#e8e8e8',
    }],
    ['a gradient preset is see-through with gradient bars', presetLook('ocean'), {
      '--canvas': 'rgba(250,253,254,0.8)',
      '--bar': 'linear-gradient(90deg, rgba(10,132,198,0.88), rgba(22,179,168,0.88))',
      '--bar-solid': 'linear-gradient(90deg, #0a84c6, #16b3a8)',
      '--bar-text': '#1a1a1a',
      '--page-shadow': '0 2px 10px rgba(0, 0, 0, 0.45)',
      '--radius': '4px',
    }],
    ['very see-through toolbars keep the bar and hover more opaque', animated(lookWith('classic', {
      id: 'custom', uiAlpha: 50, ribbonGrad: { on: true, to: '#000000', angle: 180 },
    })), {
      '--ribbon': 'rgba(250,250,250,0.5)',
      '--ribbon-bg': 'linear-gradient(180deg, rgba(250,250,250,0.5), rgba(0,0,0,0.5))',
      '--status': 'rgba(243,243,243,0.5)',
      '--hover': 'rgba(232,232,232,0.75)',
      '--bar': 'rgba(43,95,180,0.55)',
      '--bar-solid': '#2b5fb4',
    }],
    ['a chosen font and size', lookWith('classic', { font: 'georgia', fontSize: 13.5, radius: 6 }), {
      '--ui-font': 'Georgia, serif', '--ui-size': '13.5px', '--radius': '6px',
    }],
    ['an unknown font falls back to the first', lookWith('classic', { font: 'comic' }), { '--ui-font': UI_FONTS[0].stack }],
    ['an accent unreadable on the ribbon is darkened for text', lookWith('classic', {
      c: { ...presetLook('classic').c, sel: '#ffff00', ribbon: '#ffffff' },
    }), { '--accent-ink': '#808000' }],
  ])('%s', (_name, look, expected) => {
    expect(lookVariables(look)).toMatchObject(expected);
  });
});

describe('pageVariables', () => {
  it.each(UI_FONTS.map((f) => [f.id, f.stack]))('starts the %s interface font at a family the engine has, keeping the rest', (font, stack) => {
    const page = pageVariables(lookWith('classic', { font }));
    const first = page['--ui-font'].split(',')[0].trim().replace(/^'(.*)'$/, '$1');
    expect(['sans-serif', 'serif', 'monospace', 'system-ui'].includes(first) || isInstalled(first) || page['--ui-font'] === stack.split(',').pop()?.trim()).toBe(true);
    expect(stack.endsWith(page['--ui-font'])).toBe(true);
  });

  it('keeps every other variable of the look', () => {
    const look = presetLook('dark');
    const { '--ui-font': _ui, ...rest } = pageVariables(look);
    const { '--ui-font': _raw, ...expected } = lookVariables(look);
    expect(rest).toEqual(expected);
  });
});

describe('applyLookToPage', () => {
  it.each<[string, Look, string, string]>([
    ['classic', presetLook('classic'), 'light', 'on'],
    ['dark without motion', lookWith('dark', { motion: false }), 'dark', 'off'],
  ])('puts %s in force: its variables on the window\'s parts, its darkness on the root element', (_name, look, theme, motion) => {
    const root = document.createElement('div');
    const ribbon = document.body.appendChild(document.createElement('section'));
    applyLookToPage(look, root);
    for (const [name, value] of Object.entries(pageVariables(look))) expect(getComputedStyle(ribbon).getPropertyValue(name).trim()).toBe(value);
    expect(getComputedStyle(ribbon).colorScheme).toBe(theme);
    ribbon.remove();
    expect(root.getAttribute('data-theme')).toBe(theme);
    expect(root.getAttribute('data-motion')).toBe(motion);
  });
});
