#!/usr/bin/env bash
# `draw; while (!KeyPressed()) {}`: headless, the polls move the clock on, so the scripted key
# comes at its time (the first refresh at or past it); in a window the picture is shown while
# the program spins, and the key typed ends it.
# Usage: busy_wait_test.sh BUSY_WAIT
set -euo pipefail
program=$1
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
# shellcheck source=own_program.sh
source "$(dirname "$0")/own_program.sh"

echo "== headless, with a script"
printf '0.5 press a\n' > "$work/keys.txt"
run "$program" --input "$work/keys.txt"
expect_status 0
# 0.5 s is reached at the 36th refresh of 1/70.086 s.
expect_out "a at 0.514 s"

need_x_tools
start_xvfb
export SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0
echo "== in a window"
show_then_key "$program" busy_wait "srgb(85,255,85)" "the light green picture" b
expect_status 0
grep -qE "^b at [0-9.]+ s$" "$work/out" || { said; fail "the key did not come"; }
echo "1 passed, 0 failed"
