#!/usr/bin/env bash
# Builds everything, makes the data files and plays the showcase in a window from the folder
# that holds KESTOVA.KVX and shade.ary. Without a display, records the run to a GIF instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
build="$root/build"
jobs="${KESTOVA_JOBS:-$(nproc)}" # KESTOVA_JOBS caps the parallel jobs on a shared machine
# The same configuration as tools/run-tests.sh, so the two share one build.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVA_TESTS=ON -DKESTOVA_BENCH=ON -DKESTOVA_SANITIZE=OFF > /dev/null
cmake --build "$build" -j"$jobs" --target showcase showcase-record assets > /dev/null
cd "$build/data"
# At the window's 4:3 shape (320 x 240), as viewers of the GIF should see it.
record() {
  "$build/tools/showcase-record/showcase-record" --scale 1 --gif "$build/showcase.gif"
  echo "$build/showcase.gif"
}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display available: recording the showcase to a GIF instead."
  record
  exit 0
fi
# The showcase fails (status 1) with "no display available" when it cannot open a window. It
# runs as a child, its errors kept, so that this failure can fall back to a
# recording; a signal to this script is passed on to it. (It writes to standard error only as it
# ends, so its lines are shown once it has.)
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
"$build/showcase/showcase" 2> "$errors" &
child=$!
trap 'kill -TERM "$child" 2>/dev/null' TERM HUP
trap 'kill -INT "$child" 2>/dev/null' INT
status=0
wait "$child" || status=$?
while kill -0 "$child" 2>/dev/null; do
  status=0
  wait "$child" || status=$?
done
cat "$errors" >&2
if ((status == 1)) && grep -q '^showcase: no display available' "$errors"; then
  echo "No usable display: recording the showcase to a GIF instead."
  record
  exit 0
fi
exit "$status"
