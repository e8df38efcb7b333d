import { defineConfig, type Plugin } from 'vite';

/**
 * Puts the style sheet into index.html. A linked sheet holds the first frame back
 * until the web view has asked the host for it and had it back, a round trip the
 * window's first paint need not wait for.
 */
function inlineStyleSheet(): Plugin {
  return {
    name: 'wendra-inline-style-sheet',
    apply: 'build',
    enforce: 'post',
    generateBundle(_, bundle) {
      const html = bundle['index.html'];
      if (html?.type !== 'asset') return;
      for (const [name, file] of Object.entries(bundle)) {
        if (file.type !== 'asset' || !name.endsWith('.css')) continue;
        const link = new RegExp(`<link rel="stylesheet"[^>]*href="/${name.replace(/[.]/g, '\\.')}"[^>]*>`);
        const page = String(html.source);
        if (!link.test(page)) continue;
        // A "</style" inside the sheet would end the element early; CSS can write it escaped.
        const css = String(file.source).replace(/<\/style/gi, '<\\/style');
        html.source = page.replace(link, () => `<style>${css}</style>`);
        delete bundle[name];
      }
    },
  };
}

// The page skeleton lives in ui/; the build lands in dist/, which the host embeds:
// index.html with the style sheet inside it, the entry script as
// assets/index-<hash>.js and the modules it loads later beside it.
export default defineConfig({
  root: 'ui',
  base: '/',
  plugins: [inlineStyleSheet()],
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    target: 'es2022',
    modulePreload: false,
    assetsInlineLimit: 0,
    rollupOptions: {
      output: {
        entryFileNames: 'assets/index-[hash].js',
        // On-demand chunks keep their module's name ("window-"), except the
        // dialog module's, which the program's page table knows as "dist-js-".
        chunkFileNames: (chunk) => `assets/${chunk.name === 'dialogs' ? 'dist-js' : '[name]'}-[hash].js`,
        assetFileNames: 'assets/index-[hash][extname]',
      },
    },
  },
  preview: { host: '127.0.0.1', strictPort: true },
});
