#!/usr/bin/env bash
# Plays the showcase in a window (on a private Xvfb server when there is no DISPLAY) from the
# folder with its data files, measures the wall time from start to exit, and compares it with
# the time the script asks for: the sum of its pauses plus its unpaced steps at 70.086 Hz.
# The expected figures come from the recorder's trace of a headless run when the recorder is
# built, else from the known totals (80.166 s of pauses, 1672 steps). Goal: within 1 %.
#
# Usage: bench/real_run.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
showcase="$build/showcase/showcase"
recorder="$build/tools/showcase-record/showcase-record"
data="$build/data"
[[ -x "$showcase" ]] || { echo "no showcase in $build: build it first" >&2; exit 1; }
[[ -f "$data/KESTOVA.KVX" && -f "$data/shade.ary" ]] || { echo "no data files in $data" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Expected time: from a headless trace ("wait US ..." and "step ..." lines), or the known totals.
pauses_us=80166000
steps=1672
source_of_figures="the known totals"
if [[ -x "$recorder" ]] && (cd "$data" && "$recorder" --trace "$work/trace.txt") > /dev/null 2>&1 && [[ -s "$work/trace.txt" ]]; then
  read -r pauses_us steps < <(awk '$1 == "wait" { us += $2 } $1 == "step" { n++ } END { printf "%d %d\n", us, n }' "$work/trace.txt")
  source_of_figures="a headless trace"
fi
expected="$(awk -v us="$pauses_us" -v n="$steps" 'BEGIN { printf "%.3f", us / 1e6 + n / 70.086 }')"

if [[ -z "${DISPLAY:-}" ]]; then
  mkfifo "$work/ready"
  exec {ready}<>"$work/ready"
  Xvfb -displayfd "$ready" -screen 0 1280x1024x24 -nolisten tcp -noreset > /dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 number <&"$ready" || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$number"
  echo "display: Xvfb on $DISPLAY"
else
  echo "display: $DISPLAY"
fi

cd "$data"
start_ns="$(date +%s%N)"
status=0
TIMEFORMAT='%U %S'
{ time "$showcase" 2> "$work/stderr" || status=$?; } 2> "$work/cpu"
end_ns="$(date +%s%N)"
cat "$work/stderr" >&2
read -r cpu_user cpu_sys < <(tail -n 1 "$work/cpu")

awk -v s="$start_ns" -v e="$end_ns" -v x="$expected" -v us="$pauses_us" -v n="$steps" -v src="$source_of_figures" -v st="$status" -v cu="$cpu_user" -v cs="$cpu_sys" 'BEGIN {
  wall = (e - s) / 1e9
  printf "expected: %.3f s (%.3f s of pauses + %d steps at 70.086 Hz, from %s)\n", x, us / 1e6, n, src
  printf "wall:     %.3f s, exit status %d\n", wall, st
  printf "ratio:    %.4f (%+.2f %%)\n", wall / x, (wall / x - 1) * 100
  printf "cpu:      %.1f s user, %.1f s system (%.0f %% of one core)\n", cu, cs, (cu + cs) / wall * 100
}'
[[ "$status" -eq 0 ]]
