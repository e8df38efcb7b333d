#!/usr/bin/env bash
# Runs every test suite, keeps going past failures, and ends with one line
# "N passed, N failed" summed over all suites. Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
reports="$PWD/build/reports"
rm -rf "$reports"; mkdir -p "$reports"
list=()

echo "== module graph (imports)"
node tools/check-imports.mjs "$reports/imports.json"
list+=("$reports/imports.json")

echo "== page modules (Vitest, Chromium)"
node_modules/.bin/vitest run --reporter=default --reporter=json --outputFile.json="$reports/unit.json"
list+=("$reports/unit.json")

echo "== page end to end (Playwright, Chromium)"
PLAYWRIGHT_JSON_OUTPUT_NAME="$reports/e2e.json" node_modules/.bin/playwright test -c tests/playwright.config.ts --reporter=list,json
list+=("$reports/e2e.json")

if [ -f build/host/CTestTestfile.cmake ]; then
  echo "== host (CTest)"
  (cd build/host && ctest --output-on-failure --output-junit "$reports/host.xml")
  list+=("$reports/host.xml")
fi

if [ -x build/wendra ]; then
  echo "== desktop program end to end (Xvfb, WebKitWebDriver, xdotool)"
  node_modules/.bin/playwright test -c tests/host/playwright.config.mjs
  list+=("$reports/host-e2e.json")
fi

echo "== summary"
node tools/summarize.mjs "${list[@]}"
