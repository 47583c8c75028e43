#!/usr/bin/env bash
# Builds the browser edition and tests its pages in headless Chromium (tests/web/), installing
# the browser toolchain and the test driver (playwright-core, from npm) when missing.
#   tools/run-web-tests.sh [node --test arguments, e.g. --test-name-pattern=letterbox]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/run-web.sh" --build-only
cd "$root/tests/web"
# npm ci starts from nothing each time: run it only when the lock file has changed.
if ! cmp -s package-lock.json node_modules/.installed-lock.json; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-lock.json
fi
# One file at a time: pages of other files playing beside one would take its processor time and
# its pace with it.
status=0
for file in *.test.mjs; do
  node --test "$@" "$file" || status=1
done
exit "$status"
