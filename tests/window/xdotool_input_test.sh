#!/usr/bin/env bash
# A real window under Xvfb with openbox: keys typed and clicks made with xdotool arrive in the
# program (input_probe), the mouse mapped through the letterbox at two window sizes, and the
# close request reaches it as a quit. Usage: xdotool_input_test.sh INPUT_PROBE
set -euo pipefail
probe=$1
for tool in Xvfb openbox xdotool; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
start_xvfb
# Window titles in the C locale's encoding: xdotool's search by name reads no UTF8_STRING title,
# which is what X stores in a UTF-8 locale.
export LC_ALL=C
openbox > "$work/openbox.log" 2>&1 &
track $!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; }
await openbox wm_running

fail() { echo "FAIL: $*"; echo "--- probe said:"; cat "$work/out" 2> /dev/null || true; exit 1; }
# Waits until the probe has said the line (a fixed string).
expect() { await "the line '$1'" grep -qxF -- "$1" "$work/out"; }

start_probe() {
  : > "$work/out"
  SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 "$probe" > "$work/out" 2> "$work/err" &
  probe_pid=$!
  track "$probe_pid"
  expect ready
  window=$(timeout 30 xdotool search --sync --name '^kestova input probe$' | head -n1) || fail "no probe window"
  xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowfocus --sync "$window"
  await "the probe's window as the active one" active
}
active() { [[ $(xdotool getactivewindow 2> /dev/null) == "$window" ]]; }

# The window's picture area: its inner size, as the window manager gave it.
inner_size() { xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }'; }
# The red, green and blue at X, Y of the last capture, added up: 0 is black.
brightness() { convert "$work/shot.ppm" -format "%[fx:round(255*(p{$1,$2}.r+p{$1,$2}.g+p{$1,$2}.b))]" info:; }
# Whether the window, captured, shows the probe's grey picture in its place at the window's
# size: the program has taken the resize. The bars beside it, where there are any, are black.
letterboxed() {
  import -window "$window" "$work/shot.ppm" 2> /dev/null || return 1
  [[ $(identify -format '%wx%h' "$work/shot.ppm") == "$geometry" ]] || return 1
  (($(brightness $((ox + pw / 2)) $((oy + ph / 2))) > 0)) || return 1
  ((ox == 0 || $(brightness $((ox / 2)) $((height / 2))) == 0)) || return 1
  ((oy == 0 || $(brightness $((width / 2)) $((oy / 2))) == 0))
}

start_probe
# Keys: characters with and without Shift, a key held, released.
xdotool key --delay 0 a shift+b 1 space
expect "press a 97"
expect "press b 66"
expect "press 1 49"
expect "press space 32"
xdotool keydown Left
expect "held left"
xdotool keyup Left
expect "released left"

# Clicks through the letterbox at the first size, then at a wide one with bars left and right.
for size in 960x720 1000x600; do
  xdotool windowsize --sync "$window" "${size%x*}" "${size#*x}"
  geometry=$(inner_size)
  width=${geometry%x*} height=${geometry#*x}
  # The 4:3 picture centred; click the picture's middle and a point 1/16 in from its top left.
  if ((width * 3 / 4 <= height)); then pw=$width ph=$((width * 3 / 4)); else ph=$height pw=$((height * 4 / 3)); fi
  ox=$(((width - pw) / 2)) oy=$(((height - ph) / 2))
  await "the picture letterboxed at $geometry" letterboxed
  xdotool mousemove --window "$window" $((ox + pw / 2)) $((oy + ph / 2)) click 1
  expect "click left 160 100"
  xdotool mousemove --window "$window" $((ox + pw / 16)) $((oy + ph / 16)) click 3
  expect "click right 20 12"
  # On the bar beside the picture: clamped to the edge.
  xdotool mousemove --window "$window" 2 $((oy + ph / 2)) click 1
  expect "click left 0 100"
  echo "letterbox at $size ($geometry): picture $pw x $ph at $ox,$oy"
done
xdotool key Escape
expect bye
wait "$probe_pid" || fail "the probe ended with status $?"

# The window's close request: a program that reads input sees it as a quit.
start_probe
xdotool key alt+F4
expect quit
wait "$probe_pid" || fail "the probe ended with status $? after the close request"
echo "1 passed, 0 failed"
