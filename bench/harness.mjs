// Shared bench harness: serves the built page (dist/) and opens it in Debian's
// Chromium. Figures are printed as machine-readable lines: "bench <name> <value> <unit>".
import { chromium } from '@playwright/test';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { seededRandom } from '../tests/seeded-random.mjs';
import { setTimeout as sleep } from 'node:timers/promises';

export const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];

export function report(name, value, unit) {
  console.log(`bench ${name} ${typeof value === 'number' ? +value.toFixed(3) : value} ${unit}`);
}

/** Median of a list of numbers. */
export function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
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

/** Serves dist/ and opens the page; returns { page, cdp, close }. */
export async function openPage(port = 4300) {
  const server = spawn('node_modules/.bin/vite', ['preview', '--port', String(port), '--strictPort'], { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    try { if ((await fetch(url)).ok) break; } catch { /* not up yet */ }
    await sleep(100);
  }
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: [...CHROMIUM_ARGS, '--js-flags=--expose-gc'] });
  const page = await browser.newPage({ viewport: { width: 1280, height: 820 } });
  await page.goto(url);
  await page.waitForFunction(() => window.wendra !== undefined);
  const cdp = await page.context().newCDPSession(page);
  return { page, cdp, browser, close: async () => { await browser.close(); server.kill(); } };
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
