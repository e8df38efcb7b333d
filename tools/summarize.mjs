// Sums the reports of every test suite into one line "N passed, N failed".
// A suite whose report is missing or unreadable counts as one failure.
import { readFileSync, existsSync } from 'node:fs';
import { relative } from 'node:path';

function count(file) {
  const text = readFileSync(file, 'utf8');
  if (file.endsWith('.xml')) {
    // CTest's JUnit output: <testsuite tests="N" failures="F" ... skipped="S">
    const m = /<testsuite\b[^>]*>/.exec(text);
    if (!m) throw new Error('no testsuite element');
    const attr = (name) => Number((new RegExp(`\\b${name}="(\\d+)"`).exec(m[0]) || [0, 0])[1]);
    const failed = attr('failures') + attr('errors');
    return { passed: attr('tests') - failed - attr('skipped') - attr('disabled'), failed };
  }
  const json = JSON.parse(text);
  if ('numPassedTests' in json) return { passed: json.numPassedTests, failed: json.numFailedTests + (json.numFailedTestSuites && !json.numFailedTests ? json.numFailedTestSuites : 0) };
  if (json.stats && 'expected' in json.stats) {
    const failed = json.stats.unexpected + (json.errors?.length && !json.stats.unexpected ? 1 : 0);
    return { passed: json.stats.expected + (json.stats.flaky || 0), failed };
  }
  throw new Error('unknown report format');
}

let passed = 0, failed = 0;
for (const file of process.argv.slice(2)) {
  let r;
  try {
    if (!existsSync(file)) throw new Error('no report');
    r = count(file);
  } catch (e) {
    console.log(`${file}: ${e.message}; counted as one failure`);
    r = { passed: 0, failed: 1 };
  }
  console.log(`${relative(process.cwd(), file)}: ${r.passed} passed, ${r.failed} failed`);
  passed += r.passed; failed += r.failed;
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
