#!/usr/bin/env bash
# No headless run is endless: once the input has run out (or there is none), QuitRequested()
# is true; a program that goes on polling is ended after the idle limit of the virtual clock
# (60 s, KESTOVA_IDLE_LIMIT), with status 124 and one line; one that reads no input is never
# cut short.
# Usage: headless_end_test.sh QUIT_LOOP IGNORES_QUIT LONG_SHOW BUSY_WAIT
set -euo pipefail
quit_loop=$1 ignores_quit=$2 long_show=$3 busy_wait=$4
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
# shellcheck source=own_program.sh
source "$(dirname "$0")/own_program.sh"
export KESTOVA_DISPLAY=headless
printf '0.5 press a\n' > "$work/keys.txt"
limit_line="ended with status 124 after"

echo "== the quit request"
run "$quit_loop"
expect_status 0
expect_out "quit at 0.000 s"
# The press is read at the refresh it came with, the quit at the next.
run "$quit_loop" --input "$work/keys.txt"
expect_status 0
expect_out "press a at 0.514 s
quit at 0.528 s"

echo "== the idle limit"
run "$ignores_quit"
expect_status 124
# 4206 refreshes are the first to reach 60 s.
expect_out "ended at 60.012 s"
expect_err_lines 1 "^ignores_quit: $limit_line 60 s of waiting for input"
# Counted from the refresh after the one that brought the last event: refreshes 37 to 177
# are the first to reach 2 s.
run KESTOVA_IDLE_LIMIT=2 "$ignores_quit" --input "$work/keys.txt"
expect_status 124
expect_out "ended at 2.525 s"
expect_err_lines 1 "$limit_line 2 s"
# A busy-wait with no frame of its own: its polls make the time.
run KESTOVA_IDLE_LIMIT=1.5 "$busy_wait"
expect_status 124
expect_err_lines 1 "^busy_wait: $limit_line 1.5 s"
run KESTOVA_IDLE_LIMIT=soon "$ignores_quit"
expect_status 2
expect_err_lines 1 "KESTOVA_IDLE_LIMIT is 'soon'"

echo "== a program that reads no input runs to its end"
run KESTOVA_IDLE_LIMIT=1 "$long_show"
expect_status 0
expect_out "shown 90.000 s"
expect_err_lines 0
echo "1 passed, 0 failed"
