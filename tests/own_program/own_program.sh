# Test support for the scripts of this folder, sourced after ../support/xvfb.sh: runs a program
# and checks how it ended.
#   run [ENV=VALUE...] PROGRAM [ARGUMENTS...]   runs it (killed after 60 s: status 137) with $work/out and
#                                               $work/err; $status is its exit status
#   expect_status N, expect_out TEXT, expect_err_lines N [PATTERN]
#   show_then_key PROGRAM TITLE COLOUR WHAT KEY  the program in a window, its picture, a key
run() {
  status=0
  timeout -s KILL 60 env "$@" > "$work/out" 2> "$work/err" || status=$?
  ran="$*"
}
said() { echo "--- stdout:"; cat "$work/out"; echo "--- stderr:"; cat "$work/err"; }
expect_status() { [[ $status == "$1" ]] || { said; fail "$ran: status $status, not $1"; }; }
expect_out() { [[ "$(cat "$work/out")" == "$1" ]] || { said; fail "$ran: stdout is not '$1'"; }; }
# N lines on stderr, each matching the extended regular expression PATTERN.
expect_err_lines() {
  local lines
  lines=$(wc -l < "$work/err")
  ((lines == $1)) || { said; fail "$ran: $lines lines on stderr, not $1"; }
  [[ -z ${2:-} ]] || grep -qE -- "$2" "$work/err" || { said; fail "$ran: stderr does not say /$2/"; }
}
# Xvfb, xdotool and ImageMagick's import, or exit 77 (skipped) after the headless cases.
need_x_tools() {
  for tool in Xvfb xdotool import convert; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}
# The window titled TITLE, within 20 s, focused; its id in $window.
find_window() {
  window=$(timeout 20 xdotool search --sync --name "^$1\$" | head -n1) || { said; fail "no window '$1'"; }
  xdotool windowfocus --sync "$window" 2> /dev/null || true
}
# The colour at the centre of $window, as srgb(R,G,B).
centre_colour() {
  import -window "$window" "$work/shot.png"
  convert "$work/shot.png" -gravity center -crop 1x1+0+0 -format '%[pixel:p{0,0}]' info:
}
# Starts PROGRAM on the X server and finds its window TITLE; once it has drawn, the centre must
# show COLOUR (as srgb(R,G,B)), else fail with "not WHAT"; then types KEY and waits for the
# program to end, its status in $status.
show_then_key() {
  local program=$1 title=$2 colour=$3 what=$4 key=$5 pid shown
  "$program" > "$work/out" 2> "$work/err" &
  pid=$!
  track "$pid"
  ran=$program
  find_window "$title"
  # Until it has drawn (30 s at most, for a loaded machine).
  for _ in $(seq 300); do
    shown=$(centre_colour)
    [[ $shown == "$colour" ]] && break
    sleep 0.1
  done
  [[ $shown == "$colour" ]] || fail "the window shows $shown, not $what"
  xdotool key "$key"
  wait_for "$pid"
}
# Waits for PID to end (30 s at most, for a loaded machine); its status in $status.
wait_for() {
  for _ in $(seq 600); do kill -0 "$1" 2> /dev/null || break; sleep 0.05; done
  kill -0 "$1" 2> /dev/null && { said; fail "still running"; }
  status=0
  wait "$1" || status=$?
}
