#!/usr/bin/env bash
# Plays the showcase in a window (on a private Xvfb server when there is no DISPLAY) from the
# folder with its data files, measures the wall time from start to exit, and compares it with
# the time the script asks for: the sum of its pauses plus its unpaced steps at 70.086 Hz.
# The expected figures come from the recorder's trace of a headless run when the recorder is
# built, else from the known totals (80.166 s of pauses, 1672 steps). Goal: within 1 %.
#
# With --smoke only the last seconds of the run are played (from the frame where about
# SECONDS remain, 5 by default), against the trace's time from that frame: a check that the
# window keeps the scripted pace, short enough for every test run.
#
# Usage: bench/real_run.sh [--smoke[=SECONDS]] [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
smoke_seconds=""
case "${1:-}" in
  --smoke) smoke_seconds=5; shift ;;
  --smoke=*) smoke_seconds="${1#--smoke=}"; shift ;;
  -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  -*) echo "real_run.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
esac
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
start=()
if [[ -x "$recorder" ]] && (cd "$data" && "$recorder" --trace "$work/trace.txt") > /dev/null 2>&1 && [[ -s "$work/trace.txt" ]]; then
  first=0
  if [[ -n "$smoke_seconds" ]]; then
    # The first frame from which at most SECONDS of the run remain (frames number from 0), and
    # at least one frame that takes time: a start on the end itself holds it, paused.
    first="$(awk -v left="$smoke_seconds" '{ t[NR - 1] = $1 == "wait" ? $2 / 1e6 : $1 == "step" ? 1 / 70.086 : 0 }
      END { s = 0; f = NR; for (i = NR - 1; i >= 0 && (s == 0 || s + t[i] <= left); --i) { s += t[i]; f = i } print f }' "$work/trace.txt")"
    start=(--frame "$first")
  fi
  read -r pauses_us steps < <(awk -v first="$first" 'NR - 1 >= first && $1 == "wait" { us += $2 } NR - 1 >= first && $1 == "step" { n++ }
    END { printf "%d %d\n", us, n }' "$work/trace.txt")
  source_of_figures="a headless trace"
  [[ -n "$smoke_seconds" ]] && source_of_figures="a headless trace, from frame $first"
elif [[ -n "$smoke_seconds" ]]; then
  echo "--smoke needs the recorder in $build" >&2
  exit 1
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
{ time "$showcase" "${start[@]}" 2> "$work/stderr" || status=$?; } 2> "$work/cpu"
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
