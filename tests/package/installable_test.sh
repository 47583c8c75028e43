#!/usr/bin/env bash
# A fresh build of the installable target alone (what tools/run-showcase.sh builds) is all that
# cmake --install takes: it installs, and the tools it installs run.
# Usage: installable_test.sh SOURCE
set -euo pipefail
source=$1
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
jobs=${KESTOVA_JOBS:-4}

grep -q -- '--target installable' "$source/tools/run-showcase.sh" || fail "tools/run-showcase.sh does not build the installable target"
cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVA_TESTS=OFF -DKESTOVA_BENCH=OFF -DKESTOVA_SANITIZE=OFF \
  > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "the fresh build did not configure"; }
cmake --build "$work/build" -j"$jobs" --target installable > "$work/build.log" 2>&1 || { tail -30 "$work/build.log"; fail "the installable target did not build"; }
cmake --install "$work/build" --prefix "$work/prefix" > "$work/install.log" 2>&1 \
  || { cat "$work/install.log"; fail "cmake --install failed after a build of the installable target"; }
for file in bin/showcase bin/showcase-record bin/kvx lib/libkestova.a lib/libkestova_window.a share/kestova/KESTOVA.KVX share/kestova/shade.ary; do
  [[ -e "$work/prefix/$file" ]] || fail "not installed: $file"
done
"$work/prefix/bin/kvx" list "$work/prefix/share/kestova/KESTOVA.KVX" > /dev/null || fail "the installed kvx cannot list the installed archive"
echo "1 passed, 0 failed"
