#!/usr/bin/env bash
# Builds the library, its programs and the data files (all that cmake --install takes), and
# plays the showcase in a window from the folder that holds KESTOVA.KVX and shade.ary. Without
# a display, records the run to a GIF instead.
set -euo pipefail
usage() {
  cat << 'EOF'
usage: tools/run-showcase.sh [--help]

Installs the Debian packages that are missing (as root), builds the library, the showcase,
showcase-record, kvx and the data files in build/ (all that `cmake --install build` takes), then
plays the showcase in a window from build/data. Without a display, or where no window opens,
it records the run to build/showcase.gif (320 x 240) instead and prints that path.

The showcase's own options and keys: build/showcase/showcase --help.
Environment: KESTOVA_JOBS=N caps the parallel build jobs (default: every core).
Exit status: the showcase's (0 when it ends normally), 0 after a recording, 1 when a step
fails, 2 for a wrong argument.
EOF
}
if (($# > 0)); then
  if [[ $1 == -h || $1 == --help ]] && (($# == 1)); then
    usage
    exit 0
  fi
  [[ $1 == -h || $1 == --help ]] && shift
  echo "run-showcase.sh: unknown argument '$1' (see --help)" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
build="$root/build"
jobs="${KESTOVA_JOBS:-$(nproc)}" # KESTOVA_JOBS caps the parallel jobs on a shared machine
# The same configuration as tools/run-tests.sh, so the two share one build.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVA_TESTS=ON -DKESTOVA_BENCH=ON -DKESTOVA_SANITIZE=OFF > /dev/null
cmake --build "$build" -j"$jobs" --target installable > /dev/null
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
