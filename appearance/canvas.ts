// Drawing pieces shared by the wallpaper and its animated scenes.

/** The colours a scene draws with: the accent, a second colour and whether the look is dark. */
export interface AnimationPalette {
  readonly a: string;
  readonly b: string;
  readonly dark: boolean;
}

/** Draws one complete frame at animation time `t` seconds, `dt` seconds after the last. */
export type FrameFunction = (ctx: CanvasRenderingContext2D, t: number, dt: number) => void;

/**
 * Prepares a scene for a canvas of `w` by `h` drawing pixels, with the palette and the
 * amount `k` (0.25 to 1.5) that scales how many things it holds; each call starts a new scene.
 */
export type AnimationFactory = (w: number, h: number, palette: AnimationPalette, k: number) => FrameFunction;

export interface Animation {
  readonly id: string;
  readonly label: string;
  readonly factory: AnimationFactory;
}

/** An off-screen canvas of at least one pixel each way, painted once by `paint`. */
export function makeCanvas(w: number, h: number, paint: (ctx: CanvasRenderingContext2D) => void): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.ceil(w));
  canvas.height = Math.max(1, Math.ceil(h));
  const ctx = canvas.getContext('2d');
  if (ctx) paint(ctx);
  return canvas;
}

/** The Park–Miller generator: the same seed gives the same numbers in [0, 1). */
export function seededRandom(seed: number): () => number {
  let state = seed % 2147483647;
  if (state <= 0) state += 2147483646;
  return () => {
    state = (state * 16807) % 2147483647;
    return state / 2147483647;
  };
}
