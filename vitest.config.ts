import { defineConfig } from 'vitest/config';
import { playwright } from '@vitest/browser-playwright';

// Module tests run in Debian's Chromium: the editor depends on the browser's own
// editing engine, layout and style parser, so no simulated DOM stands in for it.
export default defineConfig({
  test: {
    include: ['{model,editor,formats,app,appearance,test-support}/**/*.test.ts'],
    browser: {
      enabled: true,
      headless: true,
      provider: playwright({
        launchOptions: {
          executablePath: '/usr/bin/chromium',
          args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
        },
      }),
      instances: [{ browser: 'chromium' }],
    },
  },
});
