#!/bin/bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 30) on a copy of its
# seed corpus. Fails on any finding (a crash, a sanitizer report, a leak or a timeout).
#   fuzz/run.sh [SECONDS]
# Environment: FUZZ_BUILD_DIR (default build-fuzz beside this folder), CXX_FUZZ (clang++),
# KESTOVA_JOBS (parallel build jobs, default all cores).
# The targets run at the same time, one process each.
set -euo pipefail

seconds=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=(read_image run_expand palette_file kvx_archive kvx_png kvx_gpl psf_font input_script frame_stream)

compiler=${CXX_FUZZ:-$(command -v clang++ || command -v clang++-14 || true)}
if [ -z "$compiler" ]; then
    echo "fuzz/run.sh: no clang++ found (set CXX_FUZZ)" >&2
    exit 1
fi
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${KESTOVA_JOBS:-$(nproc)}" >/dev/null

work=$(mktemp -d "$build/run.XXXXXX")
trap 'rm -rf "$work"' EXIT

run_one() {
    local target=$1
    local corpus=$work/corpus-$target
    local artifacts=$build/findings-$target
    mkdir -p "$corpus" "$artifacts"
    cp "$here/corpus/$target/"* "$corpus/" 2>/dev/null || true
    if "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" >"$work/$target.log" 2>&1; then
        echo "fuzz_$target: $(grep -E '^stat::number_of_executed_units' "$work/$target.log" | awk '{print $2}') runs, no findings"
    else
        echo "fuzz_$target: FINDING (artifacts in $artifacts)"
        tail -n 40 "$work/$target.log"
        return 1
    fi
}

status=0
pids=()
for t in "${targets[@]}"; do
    run_one "$t" >"$work/$t.result" 2>&1 &
    pids+=($!)
done
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || status=1
    cat "$work/${targets[$i]}.result"
done
exit $status
