#!/usr/bin/env bash
# Runs the benchmarks and prints, for each, the median and the min-max spread over repetitions
# of its ratio to its anchor (and of the slowest step, for transitions).
#   bench/compare.sh [BUILD_DIR] [REPETITIONS] [CPU] [BENCH]
# BUILD_DIR defaults to build, REPETITIONS to 15; CPU pins the run to one core with taskset
# (default: the last core), so that the scheduler does not move it between measurements; BENCH
# runs that benchmark program alone (e.g. seek).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
repetitions="${2:-15}"
cpu="${3:-$(($(nproc) - 1))}"
only="${4:-}"
if [[ "${1:-}" == "--help" || "${1:-}" == "-h" ]]; then
  sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
pin=()
command -v taskset > /dev/null && pin=(taskset -c "$cpu")
for bench in "$build"/bench/*_bench; do
  [[ -x "$bench" ]] || continue
  [[ -z "$only" || "$(basename "$bench")" == "${only}_bench" ]] || continue
  echo "== $(basename "$bench")"
  "${pin[@]}" "$bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true 2> /dev/null |
    awk '
      function counter(line, name,   m) { if (match(line, name "=[0-9.e+-]+[kmunMG]?")) return scaled(substr(line, RSTART + length(name) + 1, RLENGTH - length(name) - 1)); return "" }
      # Google Benchmark writes 1234.5 as 1.2345k.
      function scaled(v,   unit) { unit = substr(v, length(v)); if (unit ~ /[kmunMG]/) return substr(v, 1, length(v) - 1) * (unit == "k" ? 1e3 : unit == "M" ? 1e6 : unit == "G" ? 1e9 : unit == "m" ? 1e-3 : unit == "u" ? 1e-6 : 1e-9); return v }
      / ERROR OCCURRED/ { print; next }
      {
        n = $1; sub(/\/manual_time/, "", n)
        if (match(n, /_(median|min|max)$/)) {
          stat = substr(n, RSTART + 1); base = substr(n, 1, RSTART - 1)
          if (!(base in seen)) { seen[base] = 1; order[++count] = base }
          ratio[base, stat] = counter($0, "ratio"); worst[base, stat] = counter($0, "worst_step_ratio")
          if (stat == "median") { routine[base] = counter($0, "routine_us"); anchor[base] = counter($0, "anchor_us") }
        }
      }
      END {
        printf "%-34s %-22s %-11s %-11s %s\n", "benchmark", "ratio median [min-max]", "routine us", "anchor us", "slowest step median [min-max]"
        for (i = 1; i <= count; ++i) {
          b = order[i]
          w = worst[b, "median"] == "" ? "" : sprintf("%.2f [%.2f-%.2f]", worst[b, "median"], worst[b, "min"], worst[b, "max"])
          printf "%-34s %-22s %-11.3f %-11.3f %s\n", b, sprintf("%.2f [%.2f-%.2f]", ratio[b, "median"], ratio[b, "min"], ratio[b, "max"]), routine[b], anchor[b], w
        }
      }'
done
