#!/usr/bin/env bash
# Runs every benchmark under bench/: node scripts named *.bench.mjs and shell scripts
# named *.bench.sh. Each prints lines "bench <name> <value> <unit>".
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
for b in bench/*.bench.mjs bench/*.bench.sh; do
  [ -e "$b" ] || continue
  echo "== $b"
  case "$b" in
    *.mjs) node "$b" || status=1 ;;
    *.sh) bash "$b" || status=1 ;;
  esac
done
exit $status
