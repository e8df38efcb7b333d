// The appearance panel: a side panel in which the user picks, builds and tunes the
// look of the window. Every change is put in force at once and stored with the look,
// never in a document; the panel keeps its own undo history of whole looks.
import { barGradientEnd, cloneLook, ensureSeeThrough, isDarkLook, presetLook, recolor, type Look } from '../appearance/looks';
import { loadSavedLooks, SAVED_LOOKS_MAX, storeLookImage, storeSavedLooks } from '../appearance/store';
import { makeCanvas } from '../appearance/canvas';
import { PICTURE_MAX_BYTES } from '../model/pictures';
import { iconSvg } from './icons';
import { promptBox } from './kit/dialog';
import { makeElement } from './kit/element';
import { toast } from './kit/toast';
import { STUDIO_PAGES, type StudioPanel } from './studio-pages';

/** What the panel asks of the shell: the look in force and the ways to change it. */
export interface StudioShell {
  readonly look: Look;
  setLook(look: Look): void;
  setDark(dark: boolean): void;
  /** Shows the stored wallpaper picture again, after it was replaced. */
  applyLookImage(): void;
  /** The panel opened or closed. */
  onStudio(open: boolean): void;
  readonly wallpaper: { readonly reducedMotion: boolean };
}

/** Changes closer together than this (a slider dragged) make one undo step. */
const UNDO_JOIN_MS = 700;
const UNDO_MAX = 40;
const NAME_MAX = 40;

/** The picture types the wallpaper chooser offers. */
const WALLPAPER_TYPES: readonly string[] = ['image/png', 'image/jpeg', 'image/webp'];
/** A wallpaper picture is kept no larger than this either way, so that it fits the storage. */
const WALLPAPER_SIDE_MAX = 1600;
const WALLPAPER_QUALITY = 0.78;
const TOO_LARGE = 'That picture is too large to keep.';
const UNREADABLE = 'Wendra could not read that picture.';

/** A picture file as a JPEG data URL at most 1600 px either way; rejects when it cannot be decoded. */
export async function wallpaperPicture(file: Blob): Promise<string> {
  const bitmap = await createImageBitmap(file);
  try {
    const f = Math.min(1, WALLPAPER_SIDE_MAX / Math.max(bitmap.width, bitmap.height));
    const width = Math.round(bitmap.width * f);
    const height = Math.round(bitmap.height * f);
    return makeCanvas(width, height, (ctx) => ctx.drawImage(bitmap, 0, 0, width, height)).toDataURL('image/jpeg', WALLPAPER_QUALITY);
  } finally {
    bitmap.close();
  }
}

export class Studio implements StudioPanel {
  readonly el: HTMLElement;
  readonly body: HTMLElement;
  readonly tabsEl: HTMLElement;
  readonly undoBtn: HTMLButtonElement;
  tab = STUDIO_PAGES[0].id;
  /** Earlier looks, oldest first. */
  readonly history: Look[] = [];
  /** When the last change was recorded, in ms; 0 when the next change starts a new step. */
  lastEdit = 0;

  constructor(readonly app: StudioShell) {
    this.tabsEl = makeElement('div', { class: 'st-tabs', role: 'tablist' });
    this.body = makeElement('div', { class: 'st-body' });
    this.undoBtn = makeElement('button', {
      type: 'button', class: 'btn', title: 'Undo the last appearance change', disabled: true, onclick: () => this.undo(),
    }, 'Undo');
    const reset = () => this.pick(presetLook(isDarkLook(this.look) ? 'dark' : 'classic'));
    this.el = makeElement('aside', { id: 'studio', 'aria-label': 'Appearance', hidden: true },
      makeElement('div', { class: 'st-head' },
        makeElement('span', { class: 'st-title' }, 'Appearance'),
        makeElement('button', {
          type: 'button', class: 'st-icon', title: 'Close (Esc)', 'aria-label': 'Close', html: iconSvg('close', 12), onclick: () => this.hide(),
        })),
      this.tabsEl,
      this.body,
      makeElement('div', { class: 'st-foot' },
        this.undoBtn,
        makeElement('button', { type: 'button', class: 'btn', title: 'Go back to the default Wendra look', onclick: reset }, 'Reset'),
        makeElement('span', { class: 'st-grow' }),
        makeElement('button', { type: 'button', class: 'btn primary', onclick: () => void this.saveTheme() }, 'Save as theme')));
    // Typing in the panel's fields must not run the window's shortcuts (Ctrl+S would save the document).
    this.el.addEventListener('keydown', (e) => {
      e.stopPropagation();
      if (e.key === 'Escape') {
        e.preventDefault();
        this.hide();
      }
    });
    document.body.append(this.el);
  }

  get look(): Look { return this.app.look; }

  get isOpen(): boolean { return !this.el.hidden; }

  show(tab?: string): void {
    if (tab) this.tab = tab;
    this.el.hidden = false;
    document.documentElement.dataset.studio = 'on';
    this.render();
    this.app.onStudio(true);
  }

  hide(): void {
    this.el.hidden = true;
    delete document.documentElement.dataset.studio;
    this.app.onStudio(false);
  }

  toggle(): void {
    if (this.isOpen) this.hide();
    else this.show();
  }

  /** The look changed from outside the panel. */
  refresh(): void {
    if (this.isOpen) this.render();
  }

  /** Records the look in force for undo, unless it continues the change just recorded. */
  remember(force = false): void {
    const now = Date.now();
    if (force || now - this.lastEdit > UNDO_JOIN_MS) {
      this.history.push(cloneLook(this.look));
      if (this.history.length > UNDO_MAX) this.history.shift();
    }
    this.lastEdit = now;
    this.undoBtn.disabled = this.history.length === 0;
  }

  /** Changes a copy of the look and puts it in force; an edited theme is no longer the theme it started from. */
  edit(change: (look: Look) => void, rerender = false): void {
    this.remember();
    const look = cloneLook(this.look);
    change(look);
    if (look.id !== 'custom') {
      look.id = 'custom';
      look.name = 'Custom';
    }
    this.app.setLook(look);
    if (rerender) this.render();
  }

  pick(look: Look): void {
    this.remember(true);
    this.app.setLook(cloneLook(look));
    this.render();
  }

  undo(): void {
    const earlier = this.history.pop();
    if (earlier) this.app.setLook(earlier);
    this.lastEdit = 0;
    this.render();
  }

  async saveTheme(): Promise<void> {
    const name = await promptBox('Save theme', 'Theme name', 'My theme', (text) => (text.trim() ? null : 'Enter a name.'));
    if (name === null) return;
    const look = cloneLook(this.look);
    look.id = `my-${Date.now().toString(36)}`;
    look.name = name.trim().slice(0, NAME_MAX);
    storeSavedLooks([look, ...loadSavedLooks()].slice(0, SAVED_LOOKS_MAX));
    this.app.setLook(look);
    this.tab = 'themes';
    this.render();
    toast('Theme saved');
  }

  render(): void {
    // Kept, so that a change that re-renders the page leaves the view where it was.
    const scrolled = this.body.scrollTop;
    const page = STUDIO_PAGES.find((p) => p.id === this.tab) ?? STUDIO_PAGES[0];
    this.tabsEl.replaceChildren(...STUDIO_PAGES.map((p) => makeElement('button', {
      type: 'button', role: 'tab', class: p === page ? 'on' : null, 'aria-selected': String(p === page),
      onclick: () => {
        this.tab = p.id;
        this.render();
        if (p !== page) this.body.scrollTop = 0;
      },
    }, p.label)));
    this.body.replaceChildren(...page.build(this).filter((part) => part instanceof Node));
    this.body.scrollTop = scrolled;
    this.undoBtn.disabled = this.history.length === 0;
  }

  /**
   * A colour set around `accent`. The title bar's gradient runs to `barEnd` when given;
   * otherwise it keeps its state and angle and ends on a darker shade of the new bar.
   */
  fromColor(accent: string, dark: boolean, rerender = true, barEnd?: string): void {
    this.edit((look) => {
      recolor(look, accent, dark);
      look.barGrad = barEnd ? { on: true, to: barEnd, angle: 90 } : { ...look.barGrad, to: barGradientEnd(look) };
    }, rerender);
  }

  choosePicture(): void {
    const input = makeElement('input', { type: 'file', accept: WALLPAPER_TYPES.join(',') });
    input.addEventListener('change', () => {
      const file = input.files?.[0];
      if (file) void this.usePicture(file);
    });
    input.click();
  }

  /** Makes a picture file the wallpaper, within the limits of pictures in documents and of the storage. */
  async usePicture(file: File): Promise<void> {
    if (file.size > PICTURE_MAX_BYTES) {
      toast(TOO_LARGE);
      return;
    }
    const dataUrl = WALLPAPER_TYPES.includes(file.type) ? await wallpaperPicture(file).catch(() => null) : null;
    if (dataUrl === null) toast(UNREADABLE);
    else if (!storeLookImage(dataUrl)) toast(TOO_LARGE);
    else {
      this.edit((look) => {
        look.wall.mode = 'image';
        ensureSeeThrough(look);
      }, true);
      // The mode may have been "image" already: the new picture shows only when applied again.
      this.app.applyLookImage();
    }
  }
}
