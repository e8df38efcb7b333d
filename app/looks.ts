// The look in force: made current and stored, and switched between light and dark.
// The look of the mode left is kept for the rest of the run, so that switching back
// restores it exactly.
import { barGradientEnd, cloneLook, isDarkLook, presetLook, recolor, type Look } from '../appearance/looks';
import { loadLookImage, storeLook } from '../appearance/store';
import { applyLookToPage, carryLook, LOOK_CARRIERS } from '../appearance/variables';
import { WallpaperEngine } from '../appearance/wallpaper';

/** A burst of changes (a slider dragged) is stored once, this long after the last. */
const STORE_DELAY_MS = 250;

export interface LookShell {
  readonly ed: { focus(): void };
  scheduleUi(): void;
  /** Whether the File view covers the window, and with it the wallpaper. */
  backstageOpen(): boolean;
}

type Mode = 'light' | 'dark';

export class Looks {
  look: Look;
  readonly wallpaper: WallpaperEngine;
  private readonly otherMode = new Map<Mode, Look>();
  private storeTimer = 0;
  /** The stored wallpaper picture, read once: it may run to megabytes, and a slider drag sets many looks. */
  private picture: string | null | undefined;

  /** `look` is the look already on the page. */
  constructor(private readonly app: LookShell, look: Look) {
    this.look = look;
    this.wallpaper = new WallpaperEngine(() => app.backstageOpen());
    this.applyWallpaper();
    // Menus, dialogs and notices come and go at the top of the page: each takes the look in force.
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) if (node instanceof HTMLElement && node.matches(LOOK_CARRIERS)) carryLook(node, this.look);
      }
    }).observe(document.body, { childList: true });
  }

  /** Makes `look` current: the page takes its colours at once; it is stored a moment later. */
  set(look: Look): void {
    this.look = look;
    applyLookToPage(look);
    this.applyWallpaper();
    this.app.scheduleUi();
    clearTimeout(this.storeTimer);
    this.storeTimer = window.setTimeout(() => this.storeNow(), STORE_DELAY_MS);
  }

  /** Stores the look if it is still waiting to be stored: at the end of a burst, or as the window closes. */
  storeNow(): void {
    if (!this.storeTimer) return;
    clearTimeout(this.storeTimer);
    this.storeTimer = 0;
    storeLook(this.look);
  }

  /** The stored picture changed: the wallpaper shows the new one. */
  applyImage(): void {
    this.picture = undefined;
    this.applyWallpaper();
  }

  private applyWallpaper(): void {
    const look = this.look;
    if (look.wall.mode === 'image' && this.picture === undefined) this.picture = loadLookImage();
    this.wallpaper.apply(look, look.wall.mode === 'image' ? this.picture ?? null : null);
  }

  get dark(): boolean { return isDarkLook(this.look); }

  setDark(dark: boolean): void {
    if (dark === this.dark) return;
    const current = this.look;
    this.otherMode.set(dark ? 'light' : 'dark', cloneLook(current));
    const kept = this.otherMode.get(dark ? 'dark' : 'light');
    if (kept) this.set(cloneLook(kept));
    else if (current.id === 'classic' || current.id === 'dark') this.set(presetLook(dark ? 'dark' : 'classic'));
    else this.set(derivedFor(current, dark));
  }

  /** The appearance panel opened or closed: the Themes button follows, and the document gets the keyboard back. */
  onStudio(open: boolean): void {
    this.app.scheduleUi();
    if (!open) this.app.ed.focus();
  }
}

/** The look for the other mode around the same accent, keeping what can be kept. */
function derivedFor(current: Look, dark: boolean): Look {
  const look = cloneLook(current);
  look.id = 'custom';
  look.name = 'Custom';
  recolor(look, current.c.accent, dark);
  if (!current.barGrad.on) look.barGrad.to = barGradientEnd(look);
  return look;
}
