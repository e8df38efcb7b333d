import { defineConfig } from 'vite';

// The page skeleton lives in ui/; the build lands in dist/ with the main script
// and style sheet as assets/index-<hash>.js and assets/index-<hash>.css, which the
// host embeds.
export default defineConfig({
  root: 'ui',
  base: '/',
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
