#!/usr/bin/env bash
# Runs the benchmarks and prints, for each, the median and the min-max spread over repetitions
# of its ratio to its anchor (and of the slowest step, for transitions).
#   bench/compare.sh [BUILD_DIR] [REPETITIONS] [CPU] [BENCH [FILTER]]
# BUILD_DIR defaults to build, REPETITIONS to 15; CPU pins the run to one core with taskset
# (default, or empty: the last core), so that the scheduler does not move it between
# measurements. BENCH runs only that executable (present_bench), FILTER only its benchmarks
# whose names match (--benchmark_filter, e.g. Crt).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
repetitions="${2:-15}"
cpu="${3:-$(($(nproc) - 1))}"
only="${4:-}"
filter=()
[[ -n "${5:-}" ]] && filter=(--benchmark_filter="$5")
if [[ "${1:-}" == "--help" || "${1:-}" == "-h" ]]; then
  sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
pin=()
command -v taskset > /dev/null && pin=(taskset -c "$cpu")
for bench in "$build"/bench/*_bench; do
  [[ -x "$bench" ]] || continue
  [[ -z "$only" || "$(basename "$bench")" == "$only" ]] || continue
  echo "== $(basename "$bench")"
  "${pin[@]}" "$bench" "${filter[@]}" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true 2> /dev/null |
    awk '
      # A counter as a plain number: Google Benchmark writes 7164.29 as 7.16429k.
      function counter(line, name,   v, s) {
        if (!match(line, name "=[0-9.e+-]+[kmunMG]?")) return ""
        v = substr(line, RSTART + length(name) + 1, RLENGTH - length(name) - 1)
        s = substr(v, length(v))
        if (s ~ /[kmunMG]/) v = substr(v, 1, length(v) - 1) * (s == "k" ? 1e3 : s == "M" ? 1e6 : s == "G" ? 1e9 : s == "m" ? 1e-3 : s == "u" ? 1e-6 : 1e-9)
        return v
      }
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
