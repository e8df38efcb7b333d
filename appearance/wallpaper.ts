// The wallpaper behind the see-through parts of the window: a base of colour, gradient
// or picture, a repeating texture, and an animated scene on a canvas drawn at a reduced
// resolution. The engine owns the frame loop and decides when it runs.

import { linearGradient } from './colors';
import { animationBackdrop, animationFactory, animationPalette } from './scenes';
import type { FrameFunction } from './canvas';
import { DEFAULT_TILE, textureById, textureImage } from './textures';
import { hasBackground, isDarkLook, type AnimQuality, type Look } from './looks';

export interface Quality {
  readonly id: AnimQuality;
  readonly label: string;
  /** The canvas resolution against the window's. */
  readonly scale: number;
  readonly fps: number;
}

export const QUALITY_LEVELS: readonly Quality[] = [
  { id: 'eco', label: 'Saver', scale: 0.5, fps: 20 },
  { id: 'balanced', label: 'Balanced', scale: 0.67, fps: 30 },
  { id: 'smooth', label: 'Smooth', scale: 1, fps: 60 },
];

export function qualityOf(id: AnimQuality): Quality {
  return QUALITY_LEVELS.find((q) => q.id === id) ?? QUALITY_LEVELS[1];
}

/** The widest the animation canvas is drawn, in drawing pixels. */
const MAX_CANVAS_WIDTH = 1600;
const MIN_CANVAS_WIDTH = 160;
const MIN_CANVAS_HEIGHT = 100;
/** A resize rebuilds the scene only this long after the last resize event. */
const RESIZE_DELAY_MS = 180;
/** Frames may come this much early and still be drawn. */
const FRAME_TOLERANCE_MS = 2;
/** The longest step of real time one frame advances, so a stalled page resumes smoothly. */
const MAX_STEP_MS = 100;
/**
 * The scene holds still while keys come in and this long after the last: each frame
 * of the scene is one the engine must also composite, and under software rendering
 * that delays the frame that shows the typed letter.
 */
export const TYPING_HOLD_MS = 600;
/** The step of the first frame after a rebuild, in seconds. */
const FIRST_STEP = 0.016;

/** The canvas size in drawing pixels for a window of `w` by `h` at a quality's scale. */
export function canvasSize(w: number, h: number, scale: number): { width: number; height: number } {
  const r = Math.min(scale, MAX_CANVAS_WIDTH / Math.max(1, w));
  return { width: Math.max(MIN_CANVAS_WIDTH, Math.round(w * r)), height: Math.max(MIN_CANVAS_HEIGHT, Math.round(h * r)) };
}

/** A CSS url() of a data URL, quoted so that nothing in it can end the value. */
function cssUrl(url: string): string {
  return `url("${url.replace(/["\\\n\r]/g, (ch) => `\\${ch.charCodeAt(0).toString(16)} `)}")`;
}

/** What the base layer shows for a look and an already readable picture. */
export function baseBackground(look: Look, picture: string | null): string {
  const { wall } = look;
  if (wall.mode === 'image' && picture) return `${cssUrl(picture)} center / cover no-repeat`;
  if (wall.mode === 'gradient') {
    return wall.radial
      ? `radial-gradient(circle at 50% 40%, ${wall.a}, ${wall.b})`
      : linearGradient(wall.angle, wall.a, wall.b);
  }
  return animationFactory(look.anim.id) ? animationBackdrop(look) : look.c.sheet;
}

/** The parts of a look whose change restarts the scene; other changes keep it running. */
function sceneKey(look: Look): string {
  const { anim, c, wall } = look;
  return [anim.id, anim.amount, anim.quality, c.accent, c.bar, wall.a, wall.b, wall.mode].join('|');
}

export class WallpaperEngine {
  readonly root: HTMLElement;
  readonly base: HTMLElement;
  readonly tex: HTMLElement;
  readonly cv: HTMLCanvasElement;
  readonly ctx: CanvasRenderingContext2D | null;
  draw: FrameFunction | null = null;
  look: Look | null = null;
  key = '';
  raf = 0;
  last = 0;
  /** Animation time in seconds; it only grows, across rebuilds too. */
  t = 0;
  resizeTimer = 0;
  readonly still: MediaQueryList;
  /** The picture last seen to decode, shown without waiting; a new one is checked first. */
  private readablePicture: string | null = null;
  private wantedPicture: string | null = null;
  /** The picture last sent to be decoded: one that fails is not decoded again at every change of look. */
  private triedPicture: string | null = null;
  private focused = document.hasFocus();
  private typing = false;
  private typingTimer = 0;
  /** The base layer's background as last set; the style's own reading comes back reworded. */
  private baseValue = '';

  /** `covered` answers whether a view over the whole window (the File view) hides the wallpaper. */
  constructor(private readonly covered: () => boolean = () => false) {
    const byId = (id: string) => document.getElementById(id) as HTMLElement;
    this.root = byId('wallpaper');
    this.base = byId('wp-base');
    this.tex = byId('wp-tex');
    this.cv = byId('wp-anim') as HTMLCanvasElement;
    this.ctx = this.cv.getContext('2d');
    this.still = matchMedia('(prefers-reduced-motion: reduce)');
    const sync = () => this.sync();
    document.addEventListener('visibilitychange', sync);
    window.addEventListener('focus', () => {
      this.focused = true;
      this.sync();
    });
    window.addEventListener('blur', () => {
      this.focused = false;
      this.sync();
    });
    this.still.addEventListener('change', sync);
    window.addEventListener('keydown', () => this.keyCame(), { capture: true, passive: true });
    window.addEventListener('resize', () => {
      clearTimeout(this.resizeTimer);
      this.resizeTimer = window.setTimeout(() => this.rebuild(), RESIZE_DELAY_MS);
    });
  }

  get reducedMotion(): boolean {
    return this.still.matches;
  }

  /** Whether the frame loop is running. */
  get running(): boolean {
    return this.raf !== 0;
  }

  /** Shows the look's wallpaper; `picture` is the stored wallpaper picture, or null. */
  apply(look: Look, picture: string | null): void {
    this.look = look;
    this.root.hidden = !hasBackground(look);
    this.wantedPicture = look.wall.mode === 'image' ? picture : null;
    this.showBase();
    this.showTexture(look);
    const key = sceneKey(look);
    if (key === this.key) {
      this.sync();
      return;
    }
    this.key = key;
    this.rebuild();
  }

  rebuild(): void {
    const factory = this.look && !this.root.hidden ? animationFactory(this.look.anim.id) : null;
    this.cv.hidden = !factory;
    if (!this.look || !factory) {
      this.draw = null;
      this.sync();
      return;
    }
    const { width, height } = canvasSize(window.innerWidth, window.innerHeight, qualityOf(this.look.anim.quality).scale);
    this.cv.width = width;
    this.cv.height = height;
    this.draw = factory(width, height, animationPalette(this.look), this.look.anim.amount / 100);
    this.frame(FIRST_STEP);
    this.sync();
  }

  frame(dt: number): void {
    if (!this.draw || !this.look || !this.ctx) return;
    this.t += dt;
    this.draw(this.ctx, this.t, dt);
  }

  /** Starts or stops the frame loop by the pause rules; the only place that does either. */
  sync(): void {
    const look = this.look;
    const run = !!this.draw && !!look && document.visibilityState === 'visible' && !this.still.matches
      && !(look.anim.pauseUnfocused && !this.focused) && !this.typing;
    if (run && !this.raf) {
      this.last = performance.now();
      this.raf = requestAnimationFrame(this.tick);
    } else if (!run && this.raf) {
      cancelAnimationFrame(this.raf);
      this.raf = 0;
    }
  }

  private keyCame(): void {
    this.typing = true;
    clearTimeout(this.typingTimer);
    this.typingTimer = window.setTimeout(() => {
      this.typing = false;
      this.sync();
    }, TYPING_HOLD_MS);
    if (this.raf) this.sync();
  }

  readonly tick = (now: number): void => {
    this.raf = requestAnimationFrame(this.tick);
    const look = this.look;
    if (!look) return;
    const elapsed = now - this.last;
    if (elapsed < 1000 / qualityOf(look.anim.quality).fps - FRAME_TOLERANCE_MS) return;
    this.last = now;
    if (!this.covered()) this.frame((Math.min(elapsed, MAX_STEP_MS) / 1000) * (look.anim.speed / 100));
  };

  /**
   * Sets the base layer, skipping an unchanged value: a picture's data URL runs to
   * megabytes, and setting it again would decode it again. A picture not yet known to
   * decode is checked first; one that does not decode is as good as none.
   */
  private showBase(): void {
    const look = this.look;
    if (!look) return;
    const wanted = this.wantedPicture;
    const readable = wanted !== null && wanted === this.readablePicture;
    const background = baseBackground(look, readable ? wanted : null);
    if (background !== this.baseValue) {
      this.baseValue = background;
      this.base.style.background = background;
    }
    if (wanted === null || readable || wanted === this.triedPicture) return;
    this.triedPicture = wanted;
    const img = new Image();
    img.src = wanted;
    img.decode().then(() => {
      this.readablePicture = wanted;
      if (this.wantedPicture === wanted) this.showBase();
    }, () => undefined);
  }

  private showTexture(look: Look): void {
    const { texture } = look;
    const tile = textureImage(texture.id, isDarkLook(look));
    const side = Math.round(((textureById(texture.id)?.size ?? DEFAULT_TILE) * texture.scale) / 100);
    const style = this.tex.style;
    style.backgroundImage = tile ? cssUrl(tile) : 'none';
    style.backgroundSize = `${side}px ${side}px`;
    style.opacity = String((texture.strength / 100) * 0.55);
  }
}
