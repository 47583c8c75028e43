#!/usr/bin/env bash
# A program linked without the window library runs headless: quietly where there is no screen,
# with the one line of a program that could not open its window where there is one. A display
# chosen after the mode switch changes nothing and says so in one line.
# Usage: core_only_test.sh CORE_ONLY LATE_CHOICE
set -euo pipefail
core_only=$1 late_choice=$2
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
# shellcheck source=own_program.sh
source "$(dirname "$0")/own_program.sh"
headless_line="^core_only: no window \(linked without the window library: .+\): running headless, nothing is shown$"

echo "== no screen: headless, not a word"
run -u DISPLAY -u WAYLAND_DISPLAY "$core_only"
expect_status 0
expect_err_lines 0
echo "== a screen (X or Wayland): one line, then headless"
# Nothing is opened, so no server needs to be there.
run -u WAYLAND_DISPLAY DISPLAY=:97 "$core_only"
expect_status 0
expect_err_lines 1 "$headless_line"
run -u DISPLAY WAYLAND_DISPLAY=wayland-97 "$core_only"
expect_status 0
expect_err_lines 1 "$headless_line"
echo "== a screen, headless asked for: not a word"
run -u WAYLAND_DISPLAY DISPLAY=:97 KESTOVA_DISPLAY=headless "$core_only"
expect_status 0
expect_err_lines 0

echo "== a display chosen after the mode switch: one line, the run goes on headless"
run -u DISPLAY -u WAYLAND_DISPLAY "$late_choice"
expect_status 0
expect_err_lines 1 "^late_choice: ChooseDisplay comes after the display's first use \(.+\): it changes nothing$"
echo "1 passed, 0 failed"
