#!/usr/bin/env bash
# Builds and runs every test (the installed package and its examples among them), then the same
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzzer briefly,
# then the browser edition in headless Chromium, and last one short round of each benchmark script.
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

# The scripts that print the figures of docs/performance.md, each once and briefly, so that they
# keep running; their figures here mean nothing and are not checked.
echo "== benchmark scripts, one short round each"
BENCHMARK_MIN_TIME=0.01 "$root/bench/compare.sh" "$root/build" 2 > /dev/null
"$root/bench/web/run.sh" --smoke > /dev/null
timeout 300 "$root/bench/real_run.sh" --smoke=2 "$root/build" > /dev/null
echo "== all tests passed"
