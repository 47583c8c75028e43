#!/usr/bin/env bash
# A picture drawn before the mode switch shows black, as it always has, and one line on stderr
# says why, once however many frames show it; after a mode switch nothing is said. Headless and
# in a window.
# Usage: picture_hint_test.sh EARLY_DRAW
set -euo pipefail
program=$1
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
# shellcheck source=own_program.sh
source "$(dirname "$0")/own_program.sh"
hint="^early_draw: pixels drawn before platform::SetDisplayMode\(13\) show black"

check() {
  run "$@" "$program"
  expect_status 0
  expect_err_lines 1 "$hint"
  run "$@" "$program" --mode
  expect_status 0
  expect_err_lines 0
}
echo "== headless"
check KESTOVA_DISPLAY=headless
need_x_tools
start_xvfb
echo "== in a window"
check KESTOVA_DISPLAY=window SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0
echo "1 passed, 0 failed"
