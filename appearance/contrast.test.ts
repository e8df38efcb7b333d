// Contrast of the built-in looks against WCAG AA (4.5:1 for normal text): body text on
// the page, interface text on the ribbon, title bar text on the bar and menu text on
// menus. See-through bars are measured over the wallpaper's colours behind them. The
// looks that fall short are listed with the nearest change that would pass: reported,
// not applied to the looks.
import { describe, expect, it } from 'vitest';
import { contrastRatio, luminance, mixColor } from './colors';
import { hasBackground, PRESETS, type Look } from './looks';

const AA = 4.5;
const BODY_TEXT = '#1f1f1f';

/** A text of the window and the colours it stands on: fills laid at an opacity over what lies behind. */
interface Surface { what: string; text: string; fills: string[]; alpha: number; behind: string[] }

function surfaces(look: Look): Surface[] {
  const { c } = look;
  const ui = hasBackground(look) ? look.uiAlpha / 100 : 1;
  // See-through bars show the wallpaper's colours, or the page background when there is none.
  const behind = look.wall.mode === 'gradient' ? [look.wall.a, look.wall.b] : [c.panel];
  const fills = (start: string, grad: Look['barGrad']) => (grad.on ? [start, grad.to] : [start]);
  return [
    { what: 'body text on the page', text: BODY_TEXT, fills: ['#ffffff'], alpha: 1, behind: ['#ffffff'] },
    { what: 'interface text on the ribbon', text: c.text, fills: fills(c.ribbon, look.ribbonGrad), alpha: ui, behind },
    { what: 'title bar text on the bar', text: c.barText, fills: fills(c.bar, look.barGrad), alpha: Math.max(ui, 0.55), behind },
    { what: 'menu text on menus', text: c.text, fills: [c.panel], alpha: 1, behind: [c.panel] },
  ];
}

/** The colours a fill shows: laid at the surface's opacity over each colour behind it. */
const shown = (s: Surface, fill: string) => s.behind.map((b) => mixColor(b, fill, s.alpha));
const lowest = (text: string, backgrounds: string[]) => Math.min(...backgrounds.map((b) => contrastRatio(text, b)));

/** The first mix of `from` towards `to`, in steps of 1 %, for which `passes` holds. */
function firstPassing(from: string, to: string, passes: (color: string) => boolean): { color: string; step: number } | null {
  for (let step = 0; step <= 100; step++) {
    const color = mixColor(from, to, step / 100);
    if (passes(color)) return { color, step };
  }
  return null;
}

/**
 * The change nearest to the look that reaches AA, in the fewest 1 % steps: the text
 * mixed towards black or white, or the one fill it fails on mixed away from the text.
 */
function proposal(s: Surface): string {
  const all = s.fills.flatMap((f) => shown(s, f));
  const candidates: { change: string; step: number }[] = [];
  for (const to of ['#000000', '#ffffff']) {
    const text = firstPassing(s.text, to, (m) => lowest(m, all) >= AA);
    if (text) candidates.push({ change: `text ${s.text} -> ${text.color}`, step: text.step });
  }
  const failing = s.fills.filter((f) => lowest(s.text, shown(s, f)) < AA);
  if (failing.length === 1) {
    const away = luminance(s.text) > 0.18 ? '#000000' : '#ffffff';
    const fill = firstPassing(failing[0], away, (m) => lowest(s.text, shown(s, m)) >= AA);
    if (fill) candidates.push({ change: `fill ${failing[0]} -> ${fill.color}`, step: fill.step });
  }
  return candidates.sort((x, y) => x.step - y.step)[0]?.change ?? 'none passes';
}

/** Where the built-in looks fall short today, with the nearest change that passes. */
const SHORTFALLS = [
  'sunset: title bar text on the bar 4.36: fill #d8347f -> #d93a83',
  'ember: title bar text on the bar 2.28: fill #b5300f -> #d38571',
  'neon: title bar text on the bar 2.98: fill #00a896 -> #008577',
  'sepia: title bar text on the bar 4.16: fill #9a6b3f -> #91653b',
];

describe('contrast of the built-in looks', () => {
  it('meets AA everywhere but in the shortfalls reported', () => {
    const found: string[] = [];
    for (const { look } of PRESETS) {
      for (const s of surfaces(look)) {
        const ratio = lowest(s.text, s.fills.flatMap((f) => shown(s, f)));
        if (ratio < AA) found.push(`${look.id}: ${s.what} ${ratio.toFixed(2)}: ${proposal(s)}`);
      }
    }
    expect(found).toEqual(SHORTFALLS);
  });

  it('finds a shortfall where there is one, and its proposal passes', () => {
    const s: Surface = { what: 'x', text: '#777777', fills: ['#ffffff'], alpha: 1, behind: ['#ffffff'] };
    expect(lowest(s.text, shown(s, '#ffffff'))).toBeLessThan(AA);
    const [, proposed] = /-> (#[0-9a-f]{6})/.exec(proposal(s)) ?? [];
    expect(contrastRatio(proposed, '#ffffff')).toBeGreaterThanOrEqual(AA);
  });
});
