// Draws the program icon for the host: the product mark on a rounded tile of the
// title bar's colour, as PNG files of 16 to 256 px under host/icons/. The mark comes
// from the page's own icon module, rendered by Debian's Chromium.
//   node tools/make-icons.mjs
import { chromium } from '@playwright/test';
import { mkdirSync } from 'node:fs';
import { bundleForPage } from './page-bundle.mjs';

const SIZES = [16, 24, 32, 48, 64, 256];
const BAR = '#2b579a';
const OUT = 'host/icons';

const code = await bundleForPage('app/icons.ts', 'wendraIcons');
mkdirSync(OUT, { recursive: true });
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage({ viewport: { width: 300, height: 300 } });
  await page.setContent('<body style="margin:0;background:transparent"></body>');
  await page.addScriptTag({ content: code });
  for (const size of SIZES) {
    await page.evaluate(({ size, bar }) => {
      // The tile's corners follow the mark's own radius of 4 on its 24-unit grid.
      document.body.innerHTML = `<div id="tile" style="width:${size}px;height:${size}px;border-radius:${(size * 4) / 24}px;` +
        `background:${bar};display:flex">${window.wendraIcons.appMarkSvg(size)}</div>`;
    }, { size, bar: BAR });
    await page.locator('#tile').screenshot({ path: `${OUT}/${size}x${size}.png`, omitBackground: true });
    console.log(`${OUT}/${size}x${size}.png`);
  }
} finally {
  await browser.close();
}
