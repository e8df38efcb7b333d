// Checks the page's module graph: no import cycle (counting type-only imports), the
// model (its tests included) imports nothing of the editor or the shell, and no
// program module imports a test or a test kit. Prints each check and writes a report for the test summary.
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import ts from 'typescript';

const root = resolve(dirname(new URL(import.meta.url).pathname), '..');
const PROGRAM_DIRS = ['model', 'editor', 'formats', 'app', 'appearance'];
const isTest = (file) => /\.test\.ts$|\.testkit\.ts$/.test(file) || file.startsWith('test-support/') || file.startsWith('tests/');

function sources(dir) {
  let out = [];
  let entries;
  try {
    entries = readdirSync(join(root, dir));
  } catch {
    return out;
  }
  for (const name of entries) {
    const path = join(dir, name);
    if (statSync(join(root, path)).isDirectory()) out = out.concat(sources(path));
    else if (/\.ts$/.test(name) && !name.endsWith('.d.ts')) out.push(path);
  }
  return out;
}

/** The project files a module imports, by any kind of import or re-export. */
function importsOf(file) {
  const text = readFileSync(join(root, file), 'utf8');
  const info = ts.preProcessFile(text, true, true);
  return info.importedFiles
    .map((f) => f.fileName)
    .filter((spec) => spec.startsWith('.'))
    .map((spec) => {
      const base = join(dirname(file), spec);
      for (const candidate of [base, `${base}.ts`, join(base, 'index.ts')]) {
        try {
          if (statSync(join(root, candidate)).isFile()) return relative(root, join(root, candidate));
        } catch {
          // Not this form of the name.
        }
      }
      return null;
    })
    .filter((f) => f && f.endsWith('.ts'));
}

const files = [...PROGRAM_DIRS.flatMap(sources), ...sources('test-support'), ...sources('tests'), ...sources('bench')];
const graph = new Map(files.map((f) => [f, importsOf(f)]));

// Strongly connected components (Tarjan): any with more than one module, or a module importing itself, is a cycle.
const cycles = [];
{
  let next = 0;
  const index = new Map();
  const low = new Map();
  const stack = [];
  const onStack = new Set();
  const visit = (v) => {
    index.set(v, next);
    low.set(v, next++);
    stack.push(v);
    onStack.add(v);
    for (const w of graph.get(v) ?? []) {
      if (!index.has(w)) {
        visit(w);
        low.set(v, Math.min(low.get(v), low.get(w)));
      } else if (onStack.has(w)) {
        low.set(v, Math.min(low.get(v), index.get(w)));
      }
    }
    if (low.get(v) === index.get(v)) {
      const part = [];
      let w;
      do {
        w = stack.pop();
        onStack.delete(w);
        part.push(w);
      } while (w !== v);
      if (part.length > 1 || (graph.get(v) ?? []).includes(v)) cycles.push(part.sort());
    }
  };
  for (const f of graph.keys()) if (!index.has(f)) visit(f);
}

const program = [...graph.keys()].filter((f) => !isTest(f) && PROGRAM_DIRS.some((d) => f.startsWith(`${d}/`)));
const modelLeaks = [...graph.keys()].filter((f) => f.startsWith('model/'))
  .flatMap((f) => graph.get(f).filter((t) => t.startsWith('editor/') || t.startsWith('app/')).map((t) => `${f} -> ${t}`));
const testLeaks = program.flatMap((f) => graph.get(f).filter(isTest).map((t) => `${f} -> ${t}`));

const checks = [
  ['no import cycle among the modules', cycles.map((c) => c.join(' <-> '))],
  ['the model imports nothing of the editor or the shell', modelLeaks],
  ['no program module imports a test or a test kit', testLeaks],
];
let failed = 0;
for (const [name, problems] of checks) {
  console.log(`${problems.length ? 'FAIL' : 'ok  '} ${name}`);
  for (const p of problems) console.log(`     ${p}`);
  if (problems.length) failed++;
}
const report = process.argv[2];
if (report) writeFileSync(report, JSON.stringify({ numPassedTests: checks.length - failed, numFailedTests: failed }));
process.exit(failed ? 1 : 0);
