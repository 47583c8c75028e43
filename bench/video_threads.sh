#!/usr/bin/env bash
# Times the recorder's video encodes of the whole run at 960 x 720, MP4 and WebM, with the
# encoder on 1 thread, 2 threads and one for each core: wall time, processor time (user and
# system, of the recorder and its threads) and their ratio, the number of cores kept busy.
# The playing and the conversion of the pictures are part of it: it is what a user waits for.
#
# Usage: bench/video_threads.sh [BUILD_DIR] [RECORDER_ARGUMENTS...]   (default: build)
#   e.g. bench/video_threads.sh build --to 20   for a shorter stretch
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
recorder="$build/tools/showcase-record/showcase-record"
data="$build/data"
[[ -x "$recorder" ]] || { echo "no showcase-record in $build: build it first" >&2; exit 1; }
[[ -f "$data/KESTOVA.KVX" && -f "$data/shade.ary" ]] || { echo "no data files in $data" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cores="$(nproc)"
printf '%-5s %-8s %9s %9s %7s %10s\n' kind threads wall_s cpu_s cpu/wall bytes
for kind in mp4 webm; do
  for threads in 1 2 "$cores"; do
    /usr/bin/env time -f '%e %U %S' -o "$work/time" \
      "$recorder" -C "$data" --threads "$threads" "$@" --video "$work/run.$kind"
    read -r wall user system < "$work/time"
    awk -v k="$kind" -v t="$threads" -v w="$wall" -v u="$user" -v s="$system" -v b="$(stat -c %s "$work/run.$kind")" \
      'BEGIN { printf "%-5s %-8s %9.1f %9.1f %7.2f %10d\n", k, t, w, u + s, (u + s) / w, b }'
  done
done
echo "(${cores} cores; load average before the last run: $(cut -d' ' -f1-3 /proc/loadavg))"
