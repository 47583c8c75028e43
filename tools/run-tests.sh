#!/usr/bin/env bash
# Builds and runs every test (the installed package and its examples among them), then the same
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzzer briefly,
# and last the browser edition in headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
jobs="${KESTOVA_JOBS:-$(nproc)}" # KESTOVA_JOBS caps the parallel jobs on a shared machine

echo "== build and test"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVA_TESTS=ON -DKESTOVA_BENCH=ON -DKESTOVA_SANITIZE=OFF > /dev/null
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DKESTOVA_SANITIZE=ON -DKESTOVA_BENCH=OFF > /dev/null
cmake --build "$root/build-sanitize" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="print_suppressions=0:suppressions=$root/tests/sanitizer/lsan.supp" \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j"$jobs"

if [[ -x "$root/fuzz/run.sh" ]]; then
  echo "== fuzz"
  "$root/fuzz/run.sh" 30
fi

echo "== browser edition in headless Chromium"
"$root/tools/run-web-tests.sh"
echo "== all tests passed"
