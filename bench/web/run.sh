#!/usr/bin/env bash
# Builds the browser edition (and the native benchmarks for the comparison), then measures it in
# headless Chromium: bench/web/run.mjs prints the figures of docs/performance.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/tools/run-web.sh" --build-only
cmake --build "$root/build" -j"${KESTOVA_JOBS:-$(nproc)}" --target present_bench > /dev/null
(cd "$root/tests/web" && { cmp -s package-lock.json node_modules/.installed-lock.json \
  || { npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.installed-lock.json; }; })
exec node "$root/bench/web/run.mjs" "$@"
