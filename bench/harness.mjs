// Shared bench harness: serves a built page (dist/ unless WENDRA_DIST names another)
// and opens it in Debian's Chromium. Figures are printed as machine-readable lines:
// "bench <name> <value> <unit>".
import { chromium } from '@playwright/test';
import { readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { seededRandom } from '../test-support/seeded-random.mjs';
import { builds, current } from './builds.mjs';

export const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];

export function report(name, value, unit) {
  console.log(`bench ${name} ${typeof value === 'number' ? +value.toFixed(3) : value} ${unit}`);
}

/**
 * Runs `measure(build, record)` for every build, then prints the figures that
 * `record(name, value, unit)` was given, each build's under the current one's. The
 * builds run in the same sitting, so that a busy machine slows both alike; what was
 * measured is printed even when a later build fails.
 */
export async function measureBuilds(measure) {
  const figures = new Map();
  try {
    for (const build of builds) {
      await measure(build, (name, value, unit) => {
        if (!figures.has(name)) figures.set(name, { unit, values: new Map() });
        figures.get(name).values.set(build.suffix, value);
      });
    }
  } finally {
    for (const [name, { unit, values }] of figures) {
      for (const build of builds) if (values.has(build.suffix)) report(name + build.suffix, values.get(build.suffix), unit);
    }
  }
}

/**
 * Runs `run(i)` `times` times, or fewer once the runs so far took `budgetMs`
 * (at least once): an edit or an open of a slow build can take tens of seconds.
 */
export async function repeat(times, budgetMs, run) {
  const out = [];
  const begun = performance.now();
  while (out.length < times && (out.length === 0 || performance.now() - begun < budgetMs)) out.push(await run(out.length));
  return out;
}

/** Median of a list of numbers. */
export function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

/** The value that the given share of the figures do not exceed (nearest rank). */
export function quantile(xs, q) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.max(0, Math.ceil(q * s.length) - 1))];
}

const WORDS = 'the of and to in a is that for it as was with be by on not he this are or his from at which but have an they you were her she there one all we their can has been if more when will would who so no'.split(' ');

/** About 300 pages: 6,000 mixed blocks of paragraphs, headings, lists and inline formatting. */
export function generateDocument(seed = 42, blocks = 6000) {
  const r = seededRandom(seed);
  const words = (n) => Array.from({ length: n }, () => WORDS[Math.floor(r() * WORDS.length)]).join(' ');
  const inline = (n) => {
    const t = words(n);
    const k = r();
    if (k < 0.1) return `${t} <b>${words(3)}</b> ${words(4)}`;
    if (k < 0.2) return `${t} <i>${words(2)}</i>`;
    if (k < 0.25) return `${t} <a href="https://example.com/${Math.floor(r() * 1000)}">${words(2)}</a>`;
    if (k < 0.3) return `<span style="color: #c00000">${t}</span>`;
    return t;
  };
  const out = [];
  for (let i = 0; i < blocks; i++) {
    const k = r();
    if (k < 0.05) {
      const h = 1 + Math.floor(r() * 3);
      out.push(`<h${h}>${words(4)}</h${h}>`);
    }
    else if (k < 0.12) out.push(`<ul><li>${inline(8)}</li><li>${inline(6)}</li><li>${inline(10)}</li></ul>`);
    else out.push(`<p>${inline(5 + Math.floor(r() * 45))}</p>`);
  }
  return out.join('');
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml', '.png': 'image/png', '.woff2': 'font/woff2' };

/** Serves a folder on a free port of 127.0.0.1, so that several builds can be served at once. */
export async function serveFolder(folder) {
  const server = createServer((request, response) => {
    // The path starts at "/", so ".." never leads out of the folder.
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path.endsWith('/') ? `${path}index.html` : path);
    readFile(file).then(
      (body) => response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' }).end(body),
      () => response.writeHead(404).end(),
    );
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => { server.close(); server.closeAllConnections(); } };
}

/** Serves a built page and opens it; returns { page, cdp, browser, close }. */
export async function openPage(dist = current.dist) {
  const server = await serveFolder(dist);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
  await page.goto(server.url);
  await page.waitForFunction(() => window.wendra !== undefined);
  const cdp = await page.context().newCDPSession(page);
  return { page, cdp, browser, close: async () => { await browser.close(); server.close(); } };
}

/** Resident memory of the browser's renderer processes, in MB (Linux). */
export async function rendererRssMB(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  let kb = 0;
  for (const p of processInfo.filter((p) => p.type === 'renderer')) {
    try {
      kb += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${p.id}/status`, 'utf8'))?.[1] ?? 0);
    } catch { /* the process ended */ }
  }
  return kb / 1024;
}

/** JS heap in use after a full garbage collection, in MB. */
export async function heapMB(cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  return usedSize / 1048576;
}
