#!/usr/bin/env bash
# Prints, in one run, the machine it runs on and two ratios that docs/performance.md gives:
#  - the inspector's replay to the end frame with the Vector128 kernel over the plain seek to the
#    same frame (seek_bench, BM_LastWriterReplay_Vector128/1000), pinned to one core with taskset
#    as bench/compare.sh runs it;
#  - recording the whole run to a GIF, the recorder's way over the plain giflib encoding it
#    replaced (recorder_bench, BM_WholeRunGif), on every core, as the recorder runs.
# Each is the median [min-max] of its repetitions' ratios.
#   bench/replay_and_gif_ratios.sh [BUILD_DIR] [REPLAY_REPETITIONS] [GIF_REPETITIONS]
# BUILD_DIR defaults to build, the repetitions to 7 and 3.
set -euo pipefail
if [[ "${1:-}" == "--help" || "${1:-}" == "-h" ]]; then
  sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
replay_repetitions="${2:-7}"
gif_repetitions="${3:-3}"
for bench in seek_bench recorder_bench; do
  [[ -x "$build/bench/$bench" ]] || { echo "replay_and_gif_ratios.sh: no $build/bench/$bench; build it with: cmake --build $build --target $bench" >&2; exit 1; }
done
command -v jq > /dev/null || { echo "replay_and_gif_ratios.sh: needs jq" >&2; exit 1; }

# The model's name, and its family and model numbers (a virtual machine may name only the maker's line).
cpu() { sed -n "s/^$1[[:space:]]*: //p" /proc/cpuinfo | head -n1; }
echo "machine: $(cpu 'model name') (family $(cpu 'cpu family'), model $(cpu model)), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"

# Of the repetitions in JSON: the median, least and most of the counter NAME, then the median of
# each OTHER, one a line.
summary() { # JSON NAME [OTHER...]
  local json=$1 name=$2
  shift 2
  jq -r --arg name "$name" '
    def median: sort | if length % 2 == 1 then .[length / 2 | floor] else (.[length / 2 - 1] + .[length / 2]) / 2 end;
    [.benchmarks[] | select(.run_type == "iteration")] as $runs
    | ([$runs[][$name]] | median, min, max), ($ARGS.positional[] as $other | [$runs[][$other]] | median)
  ' "$json" --args "$@"
}
pin=()
command -v taskset > /dev/null && pin=(taskset -c "$(($(nproc) - 1))")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"${pin[@]}" "$build/bench/seek_bench" --benchmark_filter='^BM_LastWriterReplay_Vector128/1000/' \
  --benchmark_repetitions="$replay_repetitions" --benchmark_format=json > "$work/replay.json" 2> /dev/null
grep -q '"error_occurred": true' "$work/replay.json" && { echo "replay_and_gif_ratios.sh: the replay benchmark failed: $(jq -r '.benchmarks[0].error_message' "$work/replay.json")" >&2; exit 1; }
mapfile -t replay < <(summary "$work/replay.json" ratio routine_us anchor_us)
printf 'inspector replay to the end frame, Vector128, over the plain seek: %.2f [%.2f-%.2f] (median [min-max] of %d; %.1f ms against %.2f ms)\n' \
  "${replay[@]:0:3}" "$replay_repetitions" "$(jq -n "${replay[3]} / 1000")" "$(jq -n "${replay[4]} / 1000")"

"$build/bench/recorder_bench" --benchmark_filter='^BM_WholeRunGif/' --benchmark_repetitions="$gif_repetitions" \
  --benchmark_format=json > "$work/gif.json" 2> /dev/null
grep -q '"error_occurred": true' "$work/gif.json" && { echo "replay_and_gif_ratios.sh: the GIF benchmark failed: $(jq -r '.benchmarks[0].error_message' "$work/gif.json")" >&2; exit 1; }
mapfile -t gif < <(summary "$work/gif.json" ratio seconds plain_seconds bytes plain_bytes)
printf 'whole run to a GIF, the recorder over giflib: %.2f [%.2f-%.2f] (median [min-max] of %d; %.2f s against %.2f s, %.1f MB against %.1f MB)\n' \
  "${gif[@]:0:3}" "$gif_repetitions" "${gif[3]}" "${gif[4]}" "$(jq -n "${gif[5]} / 1e6")" "$(jq -n "${gif[6]} / 1e6")"
