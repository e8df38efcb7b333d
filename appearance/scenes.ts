// The animated wallpaper scenes and their still previews. Frame functions run on every
// frame behind the whole window, so each factory paints whatever does not move once into
// off-screen canvases and keeps its moving things in records made up front: a frame only
// moves them, copies canvases and strokes one path per colour.

import { makeCanvas, type Animation, type AnimationFactory, type AnimationPalette } from './canvas';
import { mixColor, withAlpha } from './colors';
import { isDarkLook, type Look } from './looks';

export const TAU = Math.PI * 2;

/** A uniform random number in [0, x), or in [x, y) when y is given. */
function rand(x = 1, y?: number): number {
  return y === undefined ? Math.random() * x : x + Math.random() * (y - x);
}

const times = <T>(n: number, make: (i: number) => T): T[] => Array.from({ length: n }, (_, i) => make(i));

type Stop = readonly [offset: number, color: string];

function withStops(gradient: CanvasGradient, stops: readonly Stop[]): CanvasGradient {
  for (const [offset, color] of stops) gradient.addColorStop(offset, color);
  return gradient;
}

const fadeOut = (color: string, alpha: number): readonly Stop[] => [[0, withAlpha(color, alpha)], [1, withAlpha(color, 0)]];

/** A soft round light: a 2r square canvas with a radial fade from its centre. */
function glowSprite(r: number, color: string): HTMLCanvasElement {
  return makeCanvas(2 * r, 2 * r, (ctx) => {
    const stops: readonly Stop[] = [[0, withAlpha(color, 0.9)], [0.25, withAlpha(color, 0.4)], [1, withAlpha(color, 0)]];
    ctx.fillStyle = withStops(ctx.createRadialGradient(r, r, 0, r, r, r), stops);
    ctx.fillRect(0, 0, 2 * r, 2 * r);
  });
}

/** A night sky: a vertical gradient scattered with n small white stars of random brightness. */
function starfield(w: number, h: number, top: string, bottom: string, n: number): HTMLCanvasElement {
  return makeCanvas(w, h, (ctx) => {
    ctx.fillStyle = withStops(ctx.createLinearGradient(0, 0, 0, h), [[0, top], [1, bottom]]);
    ctx.fillRect(0, 0, w, h);
    for (let i = 0; i < n; i++) {
      ctx.fillStyle = `rgba(255,255,255,${rand(0.15, 0.9).toFixed(2)})`;
      const size = rand() < 0.08 ? 1.6 : 0.9;
      ctx.fillRect(rand(w), rand(h), size, size);
    }
  });
}

/** Puts back the drawing state every frame starts from. */
function endFrame(ctx: CanvasRenderingContext2D): void {
  ctx.globalCompositeOperation = 'source-over';
  ctx.globalAlpha = 1;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
}

/** How many steps from 0 a wavy outline takes so that its last point lies past the right edge. */
const stepsPast = (w: number, step: number): number => Math.floor(w / step) + 1;

const scaled = (n: number) => (k: number): number => Math.round(n * k);

/** How many moving things a scene holds at amount k. */
export const SCENE_COUNTS = {
  blackhole: scaled(70),
  warp: scaled(230),
  fireflies: scaled(46),
  rain: scaled(220),
  snow: scaled(170),
  lava: (k: number): number => Math.round(9 * k) + 2,
  constellation: scaled(64),
} as const;

const blackHole: AnimationFactory = (W, H, P, k) => {
  const m = Math.min(W, H);
  const A = 0.13 * m;
  const hot = mixColor(P.a, '#ffe2b0', 0.4);
  const cool = mixColor(P.a, P.b, 0.55);
  const background = makeCanvas(W, H, (ctx) => {
    ctx.drawImage(starfield(W, H, '#04030c', '#020206', Math.round((W * H) / 2600)), 0, 0);
    ctx.fillStyle = withStops(ctx.createRadialGradient(W / 2, H / 2, A, W / 2, H / 2, 0.85 * m), fadeOut(P.a, 0.16));
    ctx.fillRect(0, 0, W, H);
  });

  /** Paints n short glowing arcs about the origin between radii r0 and r1; a higher e crowds them inwards, where they are whiter. */
  const paintRing = (ctx: CanvasRenderingContext2D, r0: number, r1: number, n: number, e: number) => {
    ctx.globalCompositeOperation = 'lighter';
    ctx.lineCap = 'round';
    for (let i = 0; i < n; i++) {
      const x = rand() ** e;
      const start = rand(TAU);
      const color = x < 0.2 ? mixColor('#ffffff', hot, x / 0.2) : mixColor(hot, cool, (x - 0.2) / 0.8);
      ctx.strokeStyle = withAlpha(color, (1 - x) * 0.26 + 0.025);
      ctx.lineWidth = rand(0.5, 0.8 + m / 260);
      ctx.beginPath();
      ctx.arc(0, 0, r0 + x * (r1 - r0), start, start + rand(0.12, 0.9));
      ctx.stroke();
    }
  };
  const D = Math.ceil(4.3 * A);
  const disk = makeCanvas(2 * D, 2 * D, (ctx) => {
    ctx.translate(D, D);
    paintRing(ctx, 1.28 * A, 0.98 * D, 1500, 1.7);
  });
  const F = Math.ceil(1.75 * A);
  const photonRing = makeCanvas(2 * F, 2 * F, (ctx) => {
    ctx.translate(F, F);
    paintRing(ctx, 1.03 * A, 0.97 * F, 520, 2.2);
  });
  const G = Math.ceil(2.6 * A);
  const glow = glowSprite(G, hot);
  const sparks = times(SCENE_COUNTS.blackhole(k), () => ({ radius: rand(1.35, 4), angle: rand(TAU), speed: rand(0.6, 1.3) }));
  const big = 1.2 * Math.max(W, H);
  const rimColor = withAlpha(hot, 0.85);
  const rimWidth = Math.max(1, 0.028 * A);

  /** The tilted disk, two copies turning against each other, clipped to the half below or above `top`. */
  const drawDisk = (ctx: CanvasRenderingContext2D, t: number, top: number) => {
    ctx.save();
    ctx.beginPath();
    ctx.rect(-big, top, 2 * big, big);
    ctx.clip();
    ctx.scale(1, 0.3);
    ctx.rotate(0.34 * t);
    ctx.drawImage(disk, -D, -D);
    ctx.rotate(-0.56 * t);
    ctx.globalAlpha = 0.55;
    ctx.drawImage(disk, -D, -D);
    ctx.restore();
  };
  /** The sparks on the far side of the hole, or on the near side when `near`. */
  const drawSparks = (ctx: CanvasRenderingContext2D, near: boolean) => {
    ctx.fillStyle = '#fff1d6';
    ctx.beginPath();
    for (const s of sparks) {
      if (Math.sin(s.angle) > 0 !== near) continue;
      ctx.rect(Math.cos(s.angle) * s.radius * A, Math.sin(s.angle) * s.radius * A * 0.3, 1.5, 1.5);
    }
    ctx.fill();
  };

  return (ctx, t, dt) => {
    for (const s of sparks) {
      s.angle += (dt * 1.5 * s.speed) / s.radius;
      s.radius -= dt * 0.05 * s.speed;
      if (s.radius < 1.3) {
        s.radius = rand(3, 4.1);
        s.angle = rand(TAU);
      }
    }
    ctx.drawImage(background, 0, 0);
    ctx.setTransform(1, 0, 0, 1, W / 2, H / 2);
    ctx.rotate(-0.2);
    ctx.globalCompositeOperation = 'lighter';
    ctx.globalAlpha = 0.45;
    ctx.drawImage(glow, -G, -G);
    ctx.globalAlpha = 1;
    drawDisk(ctx, t, -big);
    drawSparks(ctx, false);
    ctx.rotate(0.5 * t);
    ctx.drawImage(photonRing, -F, -F);
    ctx.rotate(-0.5 * t);
    ctx.globalCompositeOperation = 'source-over';
    ctx.fillStyle = '#000000';
    ctx.beginPath();
    ctx.arc(0, 0, A, 0, TAU);
    ctx.fill();
    ctx.globalCompositeOperation = 'lighter';
    ctx.strokeStyle = rimColor;
    ctx.lineWidth = rimWidth;
    ctx.beginPath();
    ctx.arc(0, 0, 1.01 * A, 0, TAU);
    ctx.stroke();
    drawDisk(ctx, t, 0);
    drawSparks(ctx, true);
    endFrame(ctx);
  };
};

const warp: AnimationFactory = (W, H, P, k) => {
  const background = makeCanvas(W, H, (ctx) => {
    ctx.fillStyle = '#03040c';
    ctx.fillRect(0, 0, W, H);
    ctx.fillStyle = withStops(ctx.createRadialGradient(W / 2, H / 2, 0, W / 2, H / 2, 0.6 * Math.max(W, H)), fadeOut(P.a, 0.2));
    ctx.fillRect(0, 0, W, H);
  });
  const stars = times(SCENE_COUNTS.warp(k), () => ({ x: rand(-W, W), y: rand(-H, H), z: rand(0.05, 1) }));
  // Far, middle and near stars, each band one stroke.
  const colors = [
    withAlpha(mixColor(P.a, '#ffffff', 0.3), 0.35),
    withAlpha(mixColor(P.a, '#ffffff', 0.55), 0.65),
    'rgba(255,255,255,0.95)',
  ];
  const bandOf = (z: number) => (z > 0.6 ? 0 : z > 0.28 ? 1 : 2);

  return (ctx, _t, dt) => {
    ctx.drawImage(background, 0, 0);
    ctx.lineWidth = 1;
    const tail = 0.28 * dt;
    for (let band = 0; band < colors.length; band++) {
      ctx.strokeStyle = colors[band];
      ctx.beginPath();
      for (const s of stars) {
        if (bandOf(s.z) !== band) continue;
        ctx.moveTo(W / 2 + s.x / s.z / 2.2, H / 2 + s.y / s.z / 2.2);
        ctx.lineTo(W / 2 + s.x / (s.z + tail) / 2.2, H / 2 + s.y / (s.z + tail) / 2.2);
      }
      ctx.stroke();
    }
    for (const s of stars) {
      s.z -= 0.24 * dt;
      if (s.z < 0.04 || Math.abs(s.x / s.z / 2.2) > W || Math.abs(s.y / s.z / 2.2) > H) {
        s.x = rand(-W, W);
        s.y = rand(-H, H);
        s.z = 1;
      }
    }
  };
};

const aurora: AnimationFactory = (W, H, P) => {
  const background = starfield(W, H, '#040a18', '#0a1026', Math.round((W * H) / 3500));
  const curtains = [P.a, mixColor(P.a, P.b, 0.6), mixColor(P.a, '#7c4dff', 0.65)].map((color, n) => ({
    color,
    y: H * (0.26 + 0.1 * n),
    height: H * (0.34 - 0.04 * n),
    phase: 1.9 * n,
    kappa: 0.0035 + 0.0012 * n,
    // Made on the first frame's context, which the curtain then fills with each frame.
    fill: null as CanvasGradient | null,
  }));
  const step = Math.max(10, W / 44);
  const steps = stepsPast(W, step);
  const base = new Float64Array(steps + 1);

  return (ctx, t) => {
    ctx.drawImage(background, 0, 0);
    ctx.globalCompositeOperation = 'lighter';
    for (const c of curtains) {
      c.fill ??= withStops(ctx.createLinearGradient(0, c.y - c.height, 0, c.y + 30), [
        [0, withAlpha(c.color, 0)], [0.72, withAlpha(c.color, 0.2)], [1, withAlpha(c.color, 0)],
      ]);
      for (let i = 0; i <= steps; i++) {
        const x = i * step;
        base[i] = c.y + Math.sin(c.kappa * x + 0.32 * t + c.phase) * 0.07 * H + Math.sin(2.3 * c.kappa * x - 0.21 * t) * 0.03 * H;
      }
      ctx.fillStyle = c.fill;
      ctx.beginPath();
      ctx.moveTo(0, base[0] - c.height);
      for (let i = 1; i <= steps; i++) {
        const x = i * step;
        ctx.lineTo(x, base[i] - c.height * (0.86 + 0.14 * Math.sin(0.012 * x + 0.5 * t)));
      }
      for (let i = steps; i >= 0; i--) ctx.lineTo(i * step, base[i] + 26);
      ctx.fill();
    }
    endFrame(ctx);
  };
};

const retro: AnimationFactory = (W, H, P) => {
  const h = Math.round(0.56 * H);
  const R = 0.24 * Math.min(W, H);
  const background = makeCanvas(W, H, (ctx) => {
    ctx.drawImage(starfield(W, h, '#10042a', '#3a0d58', Math.round((W * h) / 3200)), 0, 0);
    const glowTop = h - 0.2 * H;
    ctx.fillStyle = withStops(ctx.createLinearGradient(0, glowTop, 0, h), [[0, withAlpha(P.a, 0)], [1, withAlpha(P.a, 0.5)]]);
    ctx.fillRect(0, glowTop, W, h - glowTop);
    ctx.fillStyle = withStops(ctx.createLinearGradient(0, h - 1.3 * R, 0, h), [[0, '#ffe66d'], [0.55, '#ff8a5c'], [1, P.a]]);
    ctx.beginPath();
    ctx.arc(W / 2, h - 0.34 * R, R, 0, TAU);
    ctx.fill();
    // The slits are cut through to transparency, then the sky colour shows through them.
    ctx.globalCompositeOperation = 'destination-out';
    ctx.beginPath();
    for (let i = 0; i < 7; i++) ctx.rect(W / 2 - 1.1 * R, h - 0.72 * R + 0.13 * R * i, 2.2 * R, 1 + 0.012 * R * i);
    ctx.fill();
    ctx.globalCompositeOperation = 'destination-over';
    ctx.fillStyle = '#25094a';
    ctx.fillRect(0, 0, W, h);
    ctx.globalCompositeOperation = 'source-over';
    ctx.fillStyle = withStops(ctx.createLinearGradient(0, h, 0, H), [[0, '#1b0636'], [1, '#07020f']]);
    ctx.fillRect(0, h, W, H - h);
  });
  const gridColor = withAlpha(mixColor(P.a, '#ff8ad1', 0.3), 0.75);
  const N = Math.ceil(W / 34);

  return (ctx, t) => {
    ctx.drawImage(background, 0, 0);
    ctx.strokeStyle = gridColor;
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (let i = -N; i <= N; i++) {
      ctx.moveTo(W / 2 + (i * W) / N / 7, h);
      ctx.lineTo(W / 2 + (1.6 * i * W) / N, H);
    }
    const phase = (0.32 * t) % 1;
    for (let i = 0; i < 13; i++) {
      const y = h + (H - h) * ((i + phase) / 13) ** 3;
      ctx.moveTo(0, y);
      ctx.lineTo(W, y);
    }
    ctx.stroke();
  };
};

const waves: AnimationFactory = (W, H, P) => {
  const depth = P.dark ? '#02101f' : '#ffffff';
  const layers = times(5, (r) => ({
    y: H * (0.5 + 0.1 * r),
    amplitude: H * (0.04 - 0.004 * r),
    kappa: 0.006 + 0.0016 * r,
    speed: 0.5 + 0.16 * r,
    color: withAlpha(mixColor(P.a, depth, 0.15 + 0.13 * r), 0.3),
  }));
  const step = Math.max(8, W / 70);
  const steps = stepsPast(W, step);

  return (ctx, t) => {
    ctx.clearRect(0, 0, W, H);
    for (const l of layers) {
      ctx.fillStyle = l.color;
      ctx.beginPath();
      ctx.moveTo(0, H);
      for (let i = 0; i <= steps; i++) {
        const x = i * step;
        const swell = Math.sin(l.kappa * x + l.speed * t) + Math.sin(2.1 * l.kappa * x - 0.7 * l.speed * t) * 0.4;
        ctx.lineTo(x, l.y + swell * l.amplitude);
      }
      ctx.lineTo(W + step, H);
      ctx.fill();
    }
  };
};

export interface Firefly {
  x: number;
  y: number;
  heading: number;
  speed: number;
  phase: number;
  size: number;
}

const wrap = (v: number, size: number): number => ((v % size) + size) % size;

/** Turns and moves a firefly by one step; leaving one edge of the w by h canvas brings it in at the opposite one. */
export function moveFirefly(fly: Firefly, t: number, dt: number, w: number, h: number): void {
  fly.heading += Math.sin(0.6 * t + fly.phase) * 1.4 * dt;
  fly.x = wrap(fly.x + Math.cos(fly.heading) * fly.speed * dt, w);
  fly.y = wrap(fly.y + Math.sin(fly.heading) * fly.speed * dt, h);
}

const fireflies: AnimationFactory = (W, H, P, k) => {
  const q = Math.max(7, 0.022 * Math.min(W, H));
  const sprite = glowSprite(q, mixColor(P.a, '#fff6a8', 0.3));
  const flies: Firefly[] = times(SCENE_COUNTS.fireflies(k), () => ({
    x: rand(W), y: rand(H), heading: rand(TAU), speed: rand(6, 20), phase: rand(TAU), size: rand(0.45, 1.1),
  }));

  return (ctx, t, dt) => {
    ctx.clearRect(0, 0, W, H);
    ctx.globalCompositeOperation = 'lighter';
    for (const fly of flies) {
      moveFirefly(fly, t, dt, W, H);
      const pulse = Math.max(0, Math.sin(1.3 * t + fly.phase));
      ctx.globalAlpha = 0.25 + 0.75 * pulse * pulse;
      const r = q * fly.size;
      ctx.drawImage(sprite, fly.x - r, fly.y - r, 2 * r, 2 * r);
    }
    endFrame(ctx);
  };
};

const rain: AnimationFactory = (W, H, P, k) => {
  const drops = times(SCENE_COUNTS.rain(k), () => ({ z: rand(0.4, 1), x: rand(-40, W + 40), y: rand(H) }));
  const bands = [
    { color: withAlpha(mixColor(P.a, '#ffffff', 0.3), 0.22), drops: drops.filter((d) => d.z <= 0.72) },
    { color: withAlpha(mixColor(P.a, '#ffffff', 0.55), 0.5), drops: drops.filter((d) => d.z > 0.72) },
  ];

  return (ctx, _t, dt) => {
    ctx.clearRect(0, 0, W, H);
    ctx.lineWidth = 1;
    for (const band of bands) {
      ctx.strokeStyle = band.color;
      ctx.beginPath();
      for (const d of band.drops) {
        d.y += 520 * d.z * dt;
        d.x -= 70 * d.z * dt;
        if (d.y > H + 20) {
          d.y = -20;
          d.x = rand(-40, W + 60);
        }
        ctx.moveTo(d.x, d.y);
        ctx.lineTo(d.x - 2.4 * d.z, d.y + 17 * d.z);
      }
      ctx.stroke();
    }
  };
};

const snow: AnimationFactory = (W, H, _P, k) => {
  // White on light looks too: tinted flakes read as dirt.
  const sprite = glowSprite(5, '#ffffff');
  const flakes = times(SCENE_COUNTS.snow(k), () => ({ z: rand(0.35, 1), x: rand(W), y: rand(H), phase: rand(TAU) }));

  return (ctx, t, dt) => {
    ctx.clearRect(0, 0, W, H);
    for (const f of flakes) {
      f.y += 34 * f.z * dt;
      f.x += Math.sin(0.7 * t + f.phase) * 12 * f.z * dt;
      if (f.y > H + 6) {
        f.y = -6;
        f.x = rand(W);
      }
      if (f.x > W + 6) f.x = -6;
      else if (f.x < -6) f.x = W + 6;
      ctx.globalAlpha = 0.45 + 0.55 * f.z;
      const side = 7 * f.z;
      ctx.drawImage(sprite, f.x - side / 2, f.y - side / 2, side, side);
    }
    endFrame(ctx);
  };
};

const lava: AnimationFactory = (W, H, P, k) => {
  const M = Math.max(W, H);
  const sprites = [P.a, mixColor(P.a, P.b, 0.55), mixColor(P.a, '#ffc53d', 0.6)].map((c) => glowSprite(Math.ceil(0.2 * M), c));
  const blobs = times(SCENE_COUNTS.lava(k), (n) => ({
    x: rand(W), phase: rand(TAU), speed: rand(0.1, 0.24), size: rand(0.45, 1), sprite: sprites[n % sprites.length],
  }));

  return (ctx, t) => {
    ctx.clearRect(0, 0, W, H);
    ctx.globalCompositeOperation = 'lighter';
    ctx.globalAlpha = 0.62;
    for (const b of blobs) {
      const x = b.x + Math.sin(0.6 * b.speed * t + 2 * b.phase) * 0.06 * W;
      const y = H / 2 + Math.sin(b.speed * t + b.phase) * 0.62 * H;
      const side = 0.4 * M * b.size * (1 + 0.14 * Math.sin(0.5 * t + b.phase));
      ctx.drawImage(b.sprite, x - side / 2, y - side / 2, side, side);
    }
    endFrame(ctx);
  };
};

export interface Drifter {
  x: number;
  y: number;
  vx: number;
  vy: number;
}

/**
 * Moves a point by one step; outside the w by h canvas its velocity along that axis points
 * back in. Pointing it inwards, rather than flipping it, keeps a point that a long step
 * carried far out from flipping back and forth outside.
 */
export function moveDrifter(p: Drifter, dt: number, w: number, h: number): void {
  p.x += p.vx * dt;
  p.y += p.vy * dt;
  if (p.x < 0) p.vx = Math.abs(p.vx);
  else if (p.x > w) p.vx = -Math.abs(p.vx);
  if (p.y < 0) p.vy = Math.abs(p.vy);
  else if (p.y > h) p.vy = -Math.abs(p.vy);
}

const constellation: AnimationFactory = (W, H, P, k) => {
  const points: Drifter[] = times(SCENE_COUNTS.constellation(k), () => ({ x: rand(W), y: rand(H), vx: rand(-9, 9), vy: rand(-9, 9) }));
  const reach2 = (0.2 * Math.min(W, H)) ** 2;
  const lineBase = mixColor(P.a, '#ffffff', 0.25);
  // Weak, middle and strong links: the closer the pair, the stronger.
  const lineColors = [0.08, 0.2, 0.38].map((alpha) => withAlpha(lineBase, alpha));
  const dotColor = mixColor(P.a, '#ffffff', 0.55);

  return (ctx, _t, dt) => {
    ctx.clearRect(0, 0, W, H);
    for (const p of points) moveDrifter(p, dt, W, H);
    ctx.lineWidth = 1;
    for (let band = 0; band < lineColors.length; band++) {
      ctx.strokeStyle = lineColors[band];
      ctx.beginPath();
      for (let i = 0; i < points.length; i++) {
        const p = points[i];
        for (let j = i + 1; j < points.length; j++) {
          const q = points[j];
          const d2 = (p.x - q.x) ** 2 + (p.y - q.y) ** 2;
          if (d2 > reach2 || Math.min(2, Math.floor((1 - d2 / reach2) * 3)) !== band) continue;
          ctx.moveTo(p.x, p.y);
          ctx.lineTo(q.x, q.y);
        }
      }
      ctx.stroke();
    }
    ctx.fillStyle = dotColor;
    ctx.beginPath();
    for (const p of points) ctx.rect(p.x - 1.2, p.y - 1.2, 2.4, 2.4);
    ctx.fill();
  };
};

/** The scenes in the order the panel offers them. */
export const ANIMATIONS: readonly Animation[] = Object.freeze([
  { id: 'blackhole', label: 'Black Hole', factory: blackHole },
  { id: 'warp', label: 'Warp Speed', factory: warp },
  { id: 'aurora', label: 'Aurora', factory: aurora },
  { id: 'retro', label: 'Retro Sun', factory: retro },
  { id: 'waves', label: 'Waves', factory: waves },
  { id: 'fireflies', label: 'Fireflies', factory: fireflies },
  { id: 'rain', label: 'Rain', factory: rain },
  { id: 'snow', label: 'Snowfall', factory: snow },
  { id: 'lava', label: 'Lava Lamp', factory: lava },
  { id: 'constellation', label: 'Constellation', factory: constellation },
]);

export function animationFactory(id: string): AnimationFactory | null {
  return ANIMATIONS.find((a) => a.id === id)?.factory ?? null;
}

/** The colours a scene takes from the look: the accent, and a second colour from the wallpaper or the title bar. */
export function animationPalette(look: Look): AnimationPalette {
  return {
    a: look.c.accent,
    b: look.wall.mode === 'gradient' ? mixColor(look.wall.a, look.c.bar, 0.5) : look.c.bar,
    dark: isDarkLook(look),
  };
}

/** The dark, accent-tinted colour behind a scene when the look has no wallpaper of its own. */
export function animationBackdrop(look: Look): string {
  return mixColor(look.c.accent, '#0a0a14', 0.82);
}

/** Draws a still of the scene as the look would show it, into a small canvas such as a theme card's. */
export function drawAnimationPreview(canvas: HTMLCanvasElement, id: string, look: Look): void {
  const factory = animationFactory(id);
  const ctx = canvas.getContext('2d');
  if (!factory || !ctx) return;
  const { width, height } = canvas;
  ctx.fillStyle = look.wall.mode === 'gradient' ? mixColor(look.wall.a, look.wall.b, 0.5) : animationBackdrop(look);
  ctx.fillRect(0, 0, width, height);
  const frame = factory(width, height, animationPalette(look), 0.7);
  ctx.drawImage(makeCanvas(width, height, (still) => frame(still, 3, 0.02)), 0, 0);
}
