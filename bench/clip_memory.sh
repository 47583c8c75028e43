#!/usr/bin/env bash
# Peak memory of a save of what plays (Shift+S) as a GIF, streamed as the player does it against
# every frame kept whole as before, on the showcase's longest stretch a save takes and a short
# one: each benchmark of bench/clip_save_bench.cpp alone in its own process, its peak resident
# memory as /usr/bin/time -v reports it, side by side with the run alone.
# Usage: bench/clip_memory.sh [BUILD_DIR]
set -euo pipefail
build="${1:-build}"
bench="$build/bench/clip_save_bench"
[ -x "$bench" ] || { echo "clip_memory.sh: no $bench (build with -DKESTOVA_BENCH=ON)" >&2; exit 1; }
printf '%-26s %7s %10s %9s %12s %12s\n' "save" "frames" "gif bytes" "ms/save" "peak RSS KB" "over the run"
base=""
for name in PlayToLastFrame SaveLastPhaseStreamed SaveLastPhaseKeptWhole SaveShakeStreamed SaveShakeKeptWhole; do
  out="$(/usr/bin/time -v "$bench" --benchmark_filter="^BM_${name}/" 2>&1)"
  peak="$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$out")"
  line="$(grep "^BM_${name}/" <<<"$out")"
  ms="$(awk '{ print $2 }' <<<"$line")"
  frames="$(sed -n 's/.*frames=\([0-9.k]*\).*/\1/p' <<<"$line")"
  bytes="$(sed -n 's/.*gif_bytes=\([0-9.k]*\).*/\1/p' <<<"$line")"
  base="${base:-$peak}"
  printf '%-26s %7s %10s %9s %12s %12s\n' "$name" "$frames" "$bytes" "$ms" "$peak" "$((peak - base))"
done
