#!/usr/bin/env bash
# A program linked with the window library that opens and installs no display: it gets a
# window at its mode switch; where none can be opened it says so in one line and runs headless
# (or fails, if it asked for the window); KESTOVA_DISPLAY=headless keeps it headless.
# Usage: window_by_default_test.sh WINDOW_BY_DEFAULT
set -euo pipefail
program=$1
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
# shellcheck source=own_program.sh
source "$(dirname "$0")/own_program.sh"

echo "== no screen: one line, then headless"
run -u DISPLAY -u WAYLAND_DISPLAY "$program"
expect_status 0
expect_err_lines 1 "^window_by_default: no window \(.+\): running headless, nothing is shown$"
echo "== no screen, the window asked for: one line, status 1"
run -u DISPLAY -u WAYLAND_DISPLAY KESTOVA_DISPLAY=window "$program"
expect_status 1
expect_err_lines 1 "^window_by_default: no window: "
run KESTOVA_DISPLAY=sideways "$program"
expect_status 2
expect_err_lines 1 "KESTOVA_DISPLAY is 'sideways'"

need_x_tools
start_xvfb
export SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0
echo "== a screen, headless asked for: no window, the key wait ends at once"
run KESTOVA_DISPLAY=headless "$program"
expect_status 0
expect_err_lines 0

echo "== a screen: the window, with the picture, until a key"
show_then_key "$program" window_by_default "srgb(255,85,85)" "the light red picture" space
expect_status 0
expect_err_lines 0
echo "1 passed, 0 failed"
