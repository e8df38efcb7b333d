// End-to-end tests of the real desktop program (build/wendra) under Xvfb.
// They drive it through WebKit's WebDriver and X11 tools, not a browser of
// Playwright's: the runner only schedules the tests and writes the report.
import { defineConfig } from '@playwright/test';

export default defineConfig({
  testDir: '.',
  testMatch: '*.spec.mjs',
  workers: 1,
  timeout: 90_000,
  reporter: [['list'], ['json', { outputFile: '../../build/reports/host-e2e.json' }]],
});
