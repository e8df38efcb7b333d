// The builds that the editing and opening benches measure: the current one (dist/
// and build/wendra, or WENDRA_DIST and WENDRA_PROGRAM) and, when there is one, the
// build from before a change, a folder holding dist/ and wendra (WENDRA_BASELINE,
// else build/baseline), whose figures are named "<name>.before".
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { program } from '../tests/host/harness.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));

export const current = { suffix: '', dist: resolve(root, process.env.WENDRA_DIST || 'dist'), program };

function baseline() {
  const folder = resolve(root, process.env.WENDRA_BASELINE || 'build/baseline');
  if (!existsSync(folder)) {
    if (process.env.WENDRA_BASELINE) throw new Error(`WENDRA_BASELINE: ${folder} does not exist`);
    return [];
  }
  return [{ suffix: '.before', dist: join(folder, 'dist'), program: join(folder, 'wendra') }];
}

export const builds = [current, ...baseline()];
