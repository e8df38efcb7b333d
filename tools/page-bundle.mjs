// Bundles one page-side module into a script for a Chromium page, so node scripts
// (benchmarks, asset generators) can run the program's own code in the browser.
// The module's exports become properties of a global object.
import { build } from 'vite';

export async function bundleForPage(entry, globalName) {
  const out = await build({
    configFile: false,
    logLevel: 'warn',
    build: {
      write: false,
      minify: false,
      target: 'es2022',
      lib: { entry, formats: ['iife'], name: globalName, fileName: globalName },
    },
  });
  const chunk = (Array.isArray(out) ? out[0] : out).output.find((o) => o.type === 'chunk');
  return chunk.code;
}
