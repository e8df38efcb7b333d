// The repeating textures a wallpaper may lay over its base: square tiles drawn once in
// black (light looks) or white (dark looks) on a transparent ground, kept as PNG data URLs.

import { makeCanvas, seededRandom } from './canvas';

export interface TextureDef {
  readonly id: string;
  readonly label: string;
  /** The tile's side in pixels. */
  readonly size: number;
  /** Draws the tile in the context's current ink, line width 1. */
  readonly paint: (ctx: CanvasRenderingContext2D, s: number) => void;
}

/** The side assumed for a texture id that is not in the list. */
export const DEFAULT_TILE = 32;

type Point = readonly [number, number];

/** Strokes one path made of the given polylines. */
function strokeLines(ctx: CanvasRenderingContext2D, lines: readonly (readonly Point[])[]): void {
  ctx.beginPath();
  for (const line of lines) {
    line.forEach(([x, y], i) => (i ? ctx.lineTo(x, y) : ctx.moveTo(x, y)));
  }
  ctx.stroke();
}

function dot(ctx: CanvasRenderingContext2D, x: number, y: number, r: number): void {
  ctx.beginPath();
  ctx.arc(x, y, r, 0, Math.PI * 2);
  ctx.fill();
}

/**
 * Scattered dots of w × stretch by w at varying opacity. The generator is seeded afresh
 * each time, so a tile has the same pattern in light and dark ink.
 */
function speckle(ctx: CanvasRenderingContext2D, s: number, count: number, w: number, stretch = 1): void {
  const random = seededRandom(7919);
  for (let i = 0; i < count; i++) {
    ctx.globalAlpha = 0.08 + random() * 0.3;
    const x = random() * s;
    const y = random() * s;
    ctx.fillRect(x, y, w * stretch, w);
  }
  ctx.globalAlpha = 1;
}

export const TEXTURES: readonly TextureDef[] = [
  { id: 'dots', label: 'Dots', size: 24, paint: (ctx) => dot(ctx, 12, 12, 1.6) },
  { id: 'grid', label: 'Blueprint', size: 32, paint: (ctx) => ctx.strokeRect(0.5, 0.5, 32, 32) },
  {
    id: 'diagonal', label: 'Pinstripe', size: 16,
    paint: (ctx, s) => strokeLines(ctx, [[[-2, s + 2], [s + 2, -2]], [[-2, 2], [2, -2]], [[s - 2, s + 2], [s + 2, s - 2]]]),
  },
  {
    id: 'cross', label: 'Crosshatch', size: 20,
    paint: (ctx, s) => {
      ctx.globalAlpha = 0.7;
      strokeLines(ctx, [[[0, 0], [s, s]], [[s, 0], [0, s]]]);
      ctx.globalAlpha = 1;
    },
  },
  {
    id: 'carbon', label: 'Carbon', size: 12,
    paint: (ctx) => {
      ctx.globalAlpha = 0.55;
      ctx.fillRect(0, 0, 6, 6);
      ctx.fillRect(6, 6, 6, 6);
      ctx.globalAlpha = 0.2;
      ctx.fillRect(6, 0, 6, 6);
      ctx.fillRect(0, 6, 6, 6);
      ctx.globalAlpha = 1;
    },
  },
  { id: 'paper', label: 'Paper', size: 160, paint: (ctx, s) => speckle(ctx, s, 1500, 1) },
  { id: 'grain', label: 'Film Grain', size: 128, paint: (ctx, s) => speckle(ctx, s, 3200, 1) },
  {
    id: 'linen', label: 'Linen', size: 96,
    paint: (ctx, s) => {
      speckle(ctx, s, 420, 1, 14);
      ctx.save();
      ctx.translate(s, 0);
      ctx.rotate(Math.PI / 2);
      speckle(ctx, s, 420, 1, 14);
      ctx.restore();
    },
  },
  { id: 'brushed', label: 'Brushed Metal', size: 200, paint: (ctx, s) => speckle(ctx, s, 900, 1, 46) },
  {
    id: 'hex', label: 'Honeycomb', size: 42,
    paint: (ctx) => strokeLines(ctx, [
      [[0, 12], [10.5, 6], [21, 12], [31.5, 6], [42, 12]],
      [[10.5, 6], [10.5, 0]], [[31.5, 6], [31.5, 0]],
      [[0, 12], [0, 30]], [[21, 12], [21, 30]], [[42, 12], [42, 30]],
      [[0, 30], [10.5, 36], [21, 30], [31.5, 36], [42, 30]],
      [[10.5, 36], [10.5, 42]], [[31.5, 36], [31.5, 42]],
    ]),
  },
  {
    id: 'scales', label: 'Scales', size: 40,
    paint: (ctx) => {
      ctx.beginPath();
      for (const [x, y] of [[0, 0], [40, 0], [20, 20], [0, 40], [40, 40]]) {
        ctx.moveTo(x + 20, y);
        ctx.arc(x, y, 20, 0, Math.PI);
      }
      ctx.stroke();
    },
  },
  {
    id: 'circuit', label: 'Circuit', size: 64,
    paint: (ctx) => {
      strokeLines(ctx, [
        [[0, 16], [20, 16], [32, 28], [32, 64]],
        [[32, 0], [32, 8], [46, 22], [64, 22]],
        [[0, 48], [14, 48]],
        [[48, 64], [48, 44], [64, 44]],
      ]);
      for (const [x, y] of [[14, 48], [48, 44], [20, 16]]) dot(ctx, x, y, 2.4);
    },
  },
];

export function textureById(id: string): TextureDef | undefined {
  return TEXTURES.find((t) => t.id === id);
}

const tiles = new Map<string, string>();

/** The tile of a texture as a data URL, drawn once per id and darkness; null for "none" or an unknown id. */
export function textureImage(id: string, dark: boolean): string | null {
  const texture = textureById(id);
  if (!texture) return null;
  const key = `${id}:${dark ? 'd' : 'l'}`;
  let url = tiles.get(key);
  if (url === undefined) {
    url = makeCanvas(texture.size, texture.size, (ctx) => {
      const ink = dark ? '#ffffff' : '#000000';
      ctx.fillStyle = ink;
      ctx.strokeStyle = ink;
      ctx.lineWidth = 1;
      texture.paint(ctx, texture.size);
    }).toDataURL('image/png');
    tiles.set(key, url);
  }
  return url;
}
