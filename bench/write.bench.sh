#!/usr/bin/env bash
# What flushing a save to the disk costs: 100 MB through the host's write routine,
# with the flushes and without, in a folder on the same disk as the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=build/host/wendra_write_bench
if [ ! -x "$bench" ]; then
  echo "write bench: $bench is missing; skipped"
  exit 0
fi
folder=$(mktemp -d build/write-bench.XXXXXX)
trap 'rm -rf "$folder"' EXIT
"$bench" "$folder"
