#!/usr/bin/env bash
# The recorder's GIF against gifsicle -O3 of it, on every set of pictures at every shape: runs
# the size tests of a build (default build/) in parallel and prints their ratios in one table.
# Usage: bench/gif_sizes.sh [BUILD_DIR] [JOBS]
set -euo pipefail
build="${1:-build}"
jobs="${2:-6}"
ctest --test-dir "$build" -L gif-size -j"$jobs" -V 2>&1 | sed -n 's/^[0-9]*: gif-size //p' | sort |
  awk 'BEGIN { printf "%-10s %-6s %12s %14s %8s\n", "pictures", "scale", "recorder", "gifsicle -O3", "ratio" }
       { sub(":", "", $3); printf "%-10s %-6s %12s %14s %8s\n", $1, ($3 == 0 ? "none" : $3), $5, $9, $12 }'
