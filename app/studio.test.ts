import '../ui/style.css';
import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import { userEvent } from 'vitest/browser';
import { mixColor } from '../appearance/colors';
import { presetLook, type ColorSet, type Look } from '../appearance/looks';
import { loadLookImage, loadSavedLooks, storeSavedLooks } from '../appearance/store';
import { TEXTURES } from '../appearance/textures';
import { applyLookToPage } from '../appearance/variables';
import { PICTURE_MAX_BYTES } from '../model/pictures';
import { buttonOf, clearShell, openDialog } from '../test-support/shell';
import { COLOR_SLOTS } from './studio-pages';
import { Studio, wallpaperPicture, type StudioShell } from './studio';

const KEYS = ['wendra.look', 'wendra.theme', 'wendra.look.saved', 'wendra.look.image'];
const clearKeys = () => KEYS.forEach((key) => localStorage.removeItem(key));

interface TestShell extends StudioShell {
  look: Look;
  readonly applyLookImage: Mock<() => void>;
  readonly onStudio: Mock<(open: boolean) => void>;
  readonly wallpaper: { reducedMotion: boolean };
}

/** A shell that puts each look in force on the page, as the App does. */
function testShell(look: Look): TestShell {
  const shell: TestShell = {
    look,
    setLook: (next) => {
      shell.look = next;
      applyLookToPage(next);
    },
    setDark: (dark) => shell.setLook(presetLook(dark ? 'dark' : 'classic')),
    applyLookImage: vi.fn<() => void>(),
    onStudio: vi.fn<(open: boolean) => void>(),
    wallpaper: { reducedMotion: false },
  };
  return shell;
}

let studio: Studio | undefined;
let shell: TestShell;

function open(tab: string, look = presetLook('classic'), change?: (look: Look) => void): Studio {
  change?.(look);
  shell = testShell(look);
  studio = new Studio(shell);
  studio.show(tab);
  return studio;
}

beforeEach(clearKeys);
afterEach(() => {
  studio?.el.remove();
  studio = undefined;
  delete document.documentElement.dataset.studio;
  clearShell();
  clearKeys();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

// The panel's parts as a user finds them.

function sectionOf(st: Studio, title: string): HTMLElement {
  const sec = Array.from(st.body.querySelectorAll<HTMLElement>('.st-sec')).find((s) => s.querySelector('h3')?.textContent === title);
  if (!sec) throw new Error(`no section "${title}"`);
  return sec;
}

const sectionTitles = (st: Studio) => Array.from(st.body.querySelectorAll('.st-sec > h3'), (h) => h.textContent);

/** The hex field of a colour row. */
function hexField(within: Element, label: string): HTMLInputElement {
  const field = within.querySelector<HTMLInputElement>(`.st-row[aria-label="${label}"] input[type="text"]`);
  if (!field) throw new Error(`no colour row "${label}"`);
  return field;
}

/** The input of a slider or a switch by its label. */
function inputOf(within: Element, label: string): HTMLInputElement {
  const l = Array.from(within.querySelectorAll('label')).find((x) => x.firstChild?.textContent === label);
  const input = l?.querySelector('input');
  if (!input) throw new Error(`no control "${label}"`);
  return input;
}

function buttonIn(within: Element, label: string): HTMLButtonElement {
  const b = Array.from(within.querySelectorAll('button')).find((x) => x.textContent === label);
  if (!b) throw new Error(`no button "${label}"`);
  return b;
}

function slide(input: HTMLInputElement, value: number): void {
  input.value = String(value);
  input.dispatchEvent(new Event('input', { bubbles: true }));
}

const cardOf = (st: Studio, name: string) => st.body.querySelector<HTMLElement>(`.theme-card[title="${name}"]`) as HTMLElement;
const selectedCards = (st: Studio) => Array.from(st.body.querySelectorAll('.theme-card.on'), (c) => c.getAttribute('title'));
const toastText = () => document.getElementById('toast')?.textContent ?? null;

describe('undo', () => {
  it('one sweep of a slider is one undo step, and Undo returns to where it started', async () => {
    const st = open('background', presetLook('classic'), (look) => {
      look.wall.mode = 'gradient';
      look.sheetAlpha = 78;
    });
    vi.useFakeTimers({ toFake: ['Date'] });
    const workspace = inputOf(sectionOf(st, 'See-through'), 'Workspace');
    // A slow drag: 3.8 s in all, but never more than 700 ms between two changes.
    for (let value = 77; value >= 40; value--) {
      vi.advanceTimersByTime(100);
      slide(workspace, value);
    }
    expect([shell.look.sheetAlpha, st.history.length, workspace.parentElement?.querySelector('output')?.textContent]).toEqual([40, 1, '40%']);
    await userEvent.click(buttonIn(st.el, 'Undo'));
    expect(shell.look.sheetAlpha).toBe(78);
    expect(buttonIn(st.el, 'Undo').disabled).toBe(true);
  });

  it.each([
    [701, 40],
    [700, 1],
    [30, 1],
  ])('41 edits %i ms apart leave %i undo steps', (gap, steps) => {
    const st = open('style');
    vi.useFakeTimers({ toFake: ['Date'] });
    for (let i = 1; i <= 41; i++) {
      vi.advanceTimersByTime(gap);
      st.edit((look) => { look.sheetAlpha = 100 - i; });
    }
    expect(st.history.length).toBe(steps);
    // The oldest steps go first: the look before the first edit is gone when the history is full.
    expect(st.history[0].sheetAlpha).toBe(steps === 40 ? 99 : 100);
    for (let i = 0; i < steps; i++) st.undo();
    expect(shell.look.sheetAlpha).toBe(steps === 40 ? 99 : 100);
    expect(buttonIn(st.el, 'Undo').disabled).toBe(true);
  });

  it('an edit right after an undo is a step of its own', () => {
    const st = open('style');
    vi.useFakeTimers({ toFake: ['Date'] });
    st.edit((look) => { look.radius = 3; });
    vi.advanceTimersByTime(800);
    st.edit((look) => { look.radius = 6; });
    st.undo();
    st.edit((look) => { look.radius = 9; });
    st.undo();
    expect(shell.look.radius).toBe(3);
  });

  it.each([
    ['midnight', 'dark'],
    ['ocean', 'classic'],
    ['classic', 'classic'],
  ])('Reset from %s gives the default look of its darkness, %s, as one undo step', async (from, to) => {
    const st = open('themes', presetLook(from));
    await userEvent.click(buttonIn(st.el, 'Reset'));
    expect(shell.look).toEqual(presetLook(to));
    st.undo();
    expect(shell.look.id).toBe(from);
  });
});

describe('themes', () => {
  it('a picked preset card is selected; any edit afterwards makes the look "Custom" with no card selected', async () => {
    const st = open('themes');
    expect(selectedCards(st)).toEqual(['Wendra Classic']);
    await userEvent.click(cardOf(st, 'Ocean'));
    expect([shell.look.id, shell.look.name, selectedCards(st)]).toEqual(['ocean', 'Ocean', ['Ocean']]);
    await userEvent.click(buttonIn(st.tabsEl, 'Style'));
    slide(inputOf(st.body, 'Rounded corners'), 7);
    await userEvent.click(buttonIn(st.tabsEl, 'Themes'));
    expect([shell.look.id, shell.look.name, shell.look.radius, selectedCards(st)]).toEqual(['custom', 'Custom', 7, []]);
  });

  it('shows the preset groups in order, and "My themes" only when themes are saved', () => {
    const st = open('themes');
    expect(sectionTitles(st)).toEqual(['Make it yours in one click', 'Animated', 'Gradient', 'Dark', 'Light']);
    storeSavedLooks([{ ...presetLook('ocean'), id: 'my-1', name: 'Mine' }]);
    st.render();
    expect(sectionTitles(st)).toEqual(['Make it yours in one click', 'My themes', 'Animated', 'Gradient', 'Dark', 'Light']);
  });

  it('saves the current look under its trimmed name, first in "My themes" and selected; deleting its card leaves the look', async () => {
    storeSavedLooks([{ ...presetLook('ocean'), id: 'my-old', name: 'Old' }]);
    const st = open('colors', presetLook('forest'));
    await userEvent.click(buttonIn(st.el, 'Save as theme'));
    const dialog = await openDialog();
    await userEvent.fill(dialog.querySelector('input') as HTMLInputElement, '  Blue  ');
    await userEvent.click(buttonOf(dialog, 'OK'));
    await vi.waitFor(() => expect(toastText()).toBe('Theme saved'));
    const saved = loadSavedLooks();
    expect(saved.map((l) => l.name)).toEqual(['Blue', 'Old']);
    expect(saved[0].id).toMatch(/^my-[0-9a-z]+$/);
    expect(saved[0].c).toEqual(presetLook('forest').c);
    expect(shell.look.id).toBe(saved[0].id);
    expect(st.tab).toBe('themes');
    const mine = sectionOf(st, 'My themes');
    expect(Array.from(mine.querySelectorAll('.theme-card'), (c) => [c.getAttribute('title'), c.classList.contains('on')]))
      .toEqual([['Blue', true], ['Old', false]]);

    const before = structuredClone(shell.look);
    await userEvent.click(cardOf(st, 'Blue'));
    await userEvent.click(cardOf(st, 'Blue').querySelector('.tc-del') as HTMLElement);
    expect(loadSavedLooks().map((l) => l.name)).toEqual(['Old']);
    expect(shell.look).toEqual(before);
    expect(sectionOf(st, 'My themes').querySelectorAll('.theme-card')).toHaveLength(1);
  });

  it('refuses an empty theme name and keeps the prompt open', async () => {
    const st = open('themes');
    await userEvent.click(buttonIn(st.el, 'Save as theme'));
    const dialog = await openDialog();
    await userEvent.fill(dialog.querySelector('input') as HTMLInputElement, '   ');
    await userEvent.click(buttonOf(dialog, 'OK'));
    expect(dialog.querySelector('.err')?.textContent).toBe('Enter a name.');
    expect(dialog.isConnected).toBe(true);
    expect(loadSavedLooks()).toEqual([]);
  });

  it('a quick swatch builds a colour theme around it', async () => {
    const st = open('themes');
    await userEvent.click(st.body.querySelectorAll<HTMLElement>('.st-dot')[1]);
    expect([shell.look.c.accent, shell.look.id, shell.look.barGrad.on]).toEqual(['#217346', 'custom', false]);
  });
});

describe('fromColor', () => {
  it.each<[string, boolean, string | undefined, Partial<Look['barGrad']>]>([
    ['a bar end given', false, '#123456', { on: true, to: '#123456', angle: 90 }],
    ['no bar end, gradient off', false, undefined, { on: false, angle: 45 }],
    ['no bar end, gradient on', true, undefined, { on: true, angle: 45 }],
  ])('with %s sets the bar gradient', (_name, on, barEnd, expected) => {
    const st = open('themes', presetLook('classic'), (look) => { look.barGrad = { on, to: '#000000', angle: 45 }; });
    st.fromColor('#d6336c', true, false, barEnd);
    const { c, barGrad, ribbonGrad } = shell.look;
    expect(barGrad).toEqual({ to: mixColor(c.bar, '#000000', 0.25), ...expected });
    expect([c.accent, ribbonGrad.to]).toEqual(['#d6336c', mixColor(c.ribbon, '#d6336c', 0.12)]);
  });
});

describe('colors', () => {
  const rows = COLOR_SLOTS.flatMap(({ title, rows: slots }) => slots.map(([label, slot]) => [title, label, slot] as const));

  it.each(rows)('%s › %s sets the %s colour', async (title, label, slot) => {
    const st = open('colors');
    await userEvent.fill(hexField(sectionOf(st, title), label), '#12AB5F');
    expect(shell.look.c[slot as keyof ColorSet]).toBe('#12ab5f');
  });

  it('the Status bar row changes the status bar\'s colour on the page', async () => {
    const st = open('colors');
    await userEvent.fill(hexField(sectionOf(st, 'Toolbars'), 'Status bar'), '#123456');
    expect(st.el.style.getPropertyValue('--status')).toBe('#123456');
  });

  it.each([
    [false, '#1a1a1a'],
    [true, '#ffffff'],
  ])('a yellow top bar, gradient %s, has bar text %s', async (gradient, barText) => {
    const st = open('colors', presetLook('classic'), (look) => { look.barGrad.on = gradient; });
    await userEvent.fill(hexField(sectionOf(st, 'Top bar'), 'Background'), '#ffff00');
    expect([shell.look.c.bar, shell.look.c.barText]).toEqual(['#ffff00', barText]);
  });

  it.each(['#12', '12ab5f', '#12ab5g', 'blue'])('a hex field holding %j applies nothing', async (text) => {
    const st = open('colors');
    const field = hexField(sectionOf(st, 'Toolbars'), 'Accent');
    await userEvent.fill(field, text);
    expect([shell.look.c.accent, st.history.length, field.value]).toEqual(['#2b5fb4', 0, text]);
  });

  it.each([
    ['Top bar', 'Gradient', 'barGrad'],
    ['Toolbars', 'Ribbon gradient', 'ribbonGrad'],
  ] as const)('%s › %s shows its end colour and direction only while on', async (title, label, field) => {
    const st = open('colors');
    expect(sectionOf(st, title).querySelector('.st-sub')).toBeNull();
    await userEvent.click(inputOf(sectionOf(st, title), label).parentElement as HTMLElement);
    const sub = sectionOf(st, title).querySelector('.st-sub') as HTMLElement;
    await userEvent.fill(hexField(sub, 'End color'), '#654321');
    slide(inputOf(sub, 'Direction'), 45);
    expect(shell.look[field]).toEqual({ on: true, to: '#654321', angle: 45 });
  });
});

describe('background', () => {
  it.each([
    [100, 100, 78, 86],
    [60, 70, 60, 70],
    [100, 50, 78, 50],
  ])('"Gradient" with see-through %i and %i sets them to %i and %i and shows the See-through section', async (sheet, ui, sheetAfter, uiAfter) => {
    const st = open('background', presetLook('classic'), (look) => {
      look.sheetAlpha = sheet;
      look.uiAlpha = ui;
    });
    expect(sectionTitles(st)).toEqual(['Wallpaper', 'Texture']);
    await userEvent.click(buttonIn(sectionOf(st, 'Wallpaper'), 'Gradient'));
    expect([shell.look.wall.mode, shell.look.sheetAlpha, shell.look.uiAlpha]).toEqual(['gradient', sheetAfter, uiAfter]);
    expect(sectionTitles(st)).toEqual(['Wallpaper', 'Texture', 'See-through']);
    expect(inputOf(sectionOf(st, 'See-through'), 'Workspace').value).toBe(String(sheetAfter));
  });

  it('a gradient preset sets both wallpaper colours; "Radial" hides the direction', async () => {
    const st = open('background', presetLook('classic'), (look) => { look.wall.mode = 'gradient'; });
    const presets = st.body.querySelectorAll<HTMLElement>('.st-grads button');
    expect(presets).toHaveLength(12);
    await userEvent.click(presets[2]);
    expect([shell.look.wall.a, shell.look.wall.b]).toEqual(['#7f53ff', '#ef5fa7']);
    expect(inputOf(st.body, 'Direction')).toBeTruthy();
    await userEvent.click(inputOf(st.body, 'Radial').parentElement as HTMLElement);
    expect(shell.look.wall.radial).toBe(true);
    expect(() => inputOf(st.body, 'Direction')).toThrow();
  });

  it('"Picture" opens the chooser and changes nothing by itself', async () => {
    const st = open('background');
    const choose = vi.spyOn(st, 'choosePicture').mockImplementation(() => {});
    await userEvent.click(buttonIn(sectionOf(st, 'Wallpaper'), 'Picture'));
    expect([choose.mock.calls.length, shell.look.wall.mode, st.history.length]).toEqual([1, 'none', 0]);
  });

  it('a texture makes the look see-through and adds its sliders; "None" takes it away', async () => {
    const st = open('background');
    const tiles = st.body.querySelectorAll<HTMLElement>('.tex-grid .tex');
    expect(tiles[0].textContent).toBe('None');
    await userEvent.click(tiles[1]);
    expect([shell.look.texture.id, shell.look.sheetAlpha, shell.look.uiAlpha]).toEqual([TEXTURES[0].id, 78, 86]);
    slide(inputOf(sectionOf(st, 'Texture'), 'Size'), 150);
    expect(shell.look.texture.scale).toBe(150);
    await userEvent.click(buttonIn(sectionOf(st, 'Texture'), 'None'));
    expect([shell.look.texture.id, sectionTitles(st)]).toEqual(['none', ['Wallpaper', 'Texture']]);
    expect(() => inputOf(st.body, 'Size')).toThrow();
  });
});

describe('wallpaper picture', () => {
  async function pictureFile(width: number, height: number, type = 'image/png'): Promise<File> {
    const canvas = new OffscreenCanvas(width, height);
    const ctx = canvas.getContext('2d') as OffscreenCanvasRenderingContext2D;
    ctx.fillStyle = '#3366cc';
    ctx.fillRect(0, 0, width, height);
    return new File([await canvas.convertToBlob({ type: 'image/png' })], 'picture', { type });
  }

  async function sizeOf(dataUrl: string): Promise<[number, number]> {
    const bitmap = await createImageBitmap(await (await fetch(dataUrl)).blob());
    return [bitmap.width, bitmap.height];
  }

  it.each([
    [4000, 3000, 1600, 1200],
    [3000, 4000, 1200, 1600],
    [1200, 800, 1200, 800],
    [1601, 3, 1600, 3],
  ])('a %i × %i picture is kept as a %i × %i JPEG', async (width, height, keptWidth, keptHeight) => {
    const dataUrl = await wallpaperPicture(await pictureFile(width, height));
    expect(dataUrl.startsWith('data:image/jpeg;base64,')).toBe(true);
    expect(await sizeOf(dataUrl)).toEqual([keptWidth, keptHeight]);
  });

  it('a chosen picture becomes the wallpaper, see-through, and is shown again', async () => {
    const st = open('background');
    await st.usePicture(await pictureFile(40, 30, 'image/jpeg'));
    expect([shell.look.wall.mode, shell.look.sheetAlpha, shell.look.uiAlpha]).toEqual(['image', 78, 86]);
    expect(loadLookImage()?.startsWith('data:image/jpeg')).toBe(true);
    expect(shell.applyLookImage).toHaveBeenCalledTimes(1);
    expect(buttonIn(sectionOf(st, 'Wallpaper'), 'Choose another picture')).toBeTruthy();
  });

  it.each<[string, () => Promise<File>]>([
    ['of a type the chooser does not offer', () => pictureFile(40, 30, 'image/gif')],
    ['that does not decode', async () => new File(['not a picture'], 'x.png', { type: 'image/png' })],
  ])('a picture %s cannot be read and changes nothing', async (_name, file) => {
    const st = open('background');
    const before = structuredClone(shell.look);
    await st.usePicture(await file());
    expect([toastText(), loadLookImage(), st.history.length]).toEqual(['Wendra could not read that picture.', null, 0]);
    expect(shell.look).toEqual(before);
    expect(shell.applyLookImage).not.toHaveBeenCalled();
  });

  it('a picture over the size limit is refused before it is decoded', async () => {
    const st = open('background');
    const decode = vi.spyOn(window, 'createImageBitmap');
    await st.usePicture(new File([new Uint8Array(PICTURE_MAX_BYTES + 1)], 'big.png', { type: 'image/png' }));
    expect([toastText(), loadLookImage(), shell.look.wall.mode, decode.mock.calls.length]).toEqual(['That picture is too large to keep.', null, 'none', 0]);
  });

  it('a picture the storage refuses leaves the look as it was', async () => {
    const st = open('background');
    const file = await pictureFile(40, 30);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    await st.usePicture(file);
    expect([toastText(), shell.look.wall.mode, st.history.length]).toEqual(['That picture is too large to keep.', 'none', 0]);
    expect(shell.applyLookImage).not.toHaveBeenCalled();
  });
});

describe('motion and style', () => {
  it.each([
    [true, true],
    [false, false],
  ])('with reduced motion %s the still-background note shows: %s', (reduced, shown) => {
    shell = testShell(presetLook('northern'));
    shell.wallpaper.reducedMotion = reduced;
    studio = new Studio(shell);
    studio.show('animation');
    expect(sectionOf(studio, 'Tune it').textContent?.includes('Windows animation effects are off, so the background stays still.')).toBe(shown);
  });

  it('"Off" stops the animation and removes its tuning; the current choice is marked', async () => {
    const st = open('animation', presetLook('northern'));
    const choices = st.body.querySelectorAll<HTMLElement>('.anim-grid button');
    expect(choices[0].textContent).toBe('OffNo animation');
    expect(st.body.querySelector('.anim-grid button.on')?.textContent).not.toBe('OffNo animation');
    await userEvent.click(choices[0]);
    expect([shell.look.anim.id, sectionTitles(st)]).toEqual(['none', ['Animated background', 'Interface']]);
  });

  it('shows the same still of each animation when the page renders again, and another in other colours', () => {
    const stills = (st: Studio) => [...st.body.querySelectorAll<HTMLCanvasElement>('.anim-grid canvas')].map((cv) => cv.toDataURL());
    const st = open('animation', presetLook('northern'));
    const first = stills(st);
    st.render();
    expect(stills(st)).toEqual(first);
    shell.setLook({ ...shell.look, c: { ...shell.look.c, accent: '#d6336c' } });
    st.render();
    expect(stills(st).filter((still, i) => still !== first[i]).length).toBeGreaterThan(0);
  });

  it.each([
    ['Text size', 13, (look: Look) => look.fontSize],
    ['Rounded corners', 9, (look: Look) => look.radius],
  ])('the slider %s sets the look', (label, value, read) => {
    const st = open('style');
    slide(inputOf(st.body, label), value);
    expect(read(shell.look)).toBe(value);
  });

  it('the interface font list shows the current font and sets another', async () => {
    const st = open('style', presetLook('neon'));
    const select = st.body.querySelector('.st-row[aria-label="Interface font"] select') as HTMLSelectElement;
    expect(select.value).toBe('consolas');
    await userEvent.selectOptions(select, 'georgia');
    expect(shell.look.font).toBe('georgia');
  });
});

describe('panel', () => {
  it('opens on the page asked for and remembers it; while open the window leaves room for it', async () => {
    const parts = ['ribbon', 'workspace', 'statusbar'].map((id) => {
      const el = document.createElement('div');
      el.id = id;
      document.body.append(el);
      return el;
    });
    const st = open('colors');
    expect([st.isOpen, document.documentElement.dataset.studio, shell.onStudio.mock.calls]).toEqual([true, 'on', [[true]]]);
    expect(parts.map((p) => getComputedStyle(p).marginRight)).toEqual(['330px', '330px', '330px']);
    expect(st.tabsEl.querySelector('.on')?.textContent).toBe('Colors');
    await userEvent.click(st.el.querySelector('.st-icon') as HTMLElement);
    expect([st.isOpen, document.documentElement.dataset.studio, shell.onStudio.mock.calls[1]]).toEqual([false, undefined, [false]]);
    expect(parts.map((p) => getComputedStyle(p).marginRight)).toEqual(['0px', '0px', '0px']);
    st.toggle();
    expect([st.isOpen, st.tabsEl.querySelector('.on')?.textContent]).toEqual([true, 'Colors']);
    parts.forEach((p) => p.remove());
  });

  it('keeps the scroll position when a page re-renders, and goes to the top on another tab', async () => {
    const st = open('themes');
    st.body.scrollTop = 300;
    // Clicked where it is: a pointer click would first scroll the card into view.
    cardOf(st, 'Midnight').click();
    expect(st.body.scrollTop).toBe(300);
    await userEvent.click(buttonIn(st.tabsEl, 'Background'));
    expect(st.body.scrollTop).toBe(0);
  });

  describe('keys', () => {
    const reached = vi.fn();
    beforeEach(() => {
      reached.mockClear();
      window.addEventListener('keydown', reached);
    });
    afterEach(() => window.removeEventListener('keydown', reached));

    it('Escape inside the panel closes it and goes no further', async () => {
      const st = open('colors');
      hexField(st.body, 'Accent').focus();
      await userEvent.keyboard('{Escape}');
      expect([st.isOpen, reached.mock.calls.length]).toEqual([false, 0]);
    });

    it.each([
      ['inside the panel', 0, true],
      ['outside the panel', 1, false],
    ])('Ctrl+S typed %s reaches the window\'s shortcuts %i times', async (_name, calls, inside) => {
      const st = open('colors');
      const outside = document.body.appendChild(document.createElement('input'));
      (inside ? hexField(st.body, 'Accent') : outside).focus();
      await userEvent.keyboard('{Control>}s{/Control}');
      outside.remove();
      expect(reached.mock.calls.filter(([e]) => (e as KeyboardEvent).key === 's')).toHaveLength(calls);
      expect(st.isOpen).toBe(true);
    });
  });
});
