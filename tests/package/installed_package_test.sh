#!/usr/bin/env bash
# Installs BUILD into a fresh prefix and uses it as a user would:
#  - examples/ configured against it (the window display required), built and each run
#    headless with its input script, then hello in a real window under Xvfb, ended by a key;
#  - the guide's first program built with pkg-config (kestova-window), run where no window can
#    be opened (one line, then headless) and in a window under Xvfb;
#  - the installed showcase-record and showcase playing the installed data (--shipped).
# Usage: installed_package_test.sh BUILD SOURCE
set -euo pipefail
build=$1 source=$2
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > /dev/null
for file in bin/showcase bin/showcase-record bin/kvx share/kestova/KESTOVA.KVX share/kestova/shade.ary \
  lib/pkgconfig/kestova.pc lib/pkgconfig/kestova-window.pc lib/cmake/kestova/kestovaConfig.cmake include/kestova/kestova.h; do
  [[ -e "$prefix/$file" ]] || fail "not installed: $file"
done

echo "== examples against the installed package, with the window"
cmake -S "$source/examples" -B "$work/examples" -DCMAKE_PREFIX_PATH="$prefix" > "$work/configure.log" 2>&1 \
  || { cat "$work/configure.log"; fail "examples/ did not configure"; }
cmake --build "$work/examples" -j2 > "$work/build.log" 2>&1 || { cat "$work/build.log"; fail "examples/ did not build"; }
for example in hello plasma figures; do
  out=$(cd "$work" && "$work/examples/$example" --input "$source/examples/input/$example.txt") || fail "$example ended with status $?"
  echo "$out"
  [[ "$out" == "$example: "*" frames, "*", status 0" ]] || fail "$example said '$out'"
done
(( $(nm -C "$work/examples/hello" | grep -c 'WindowDisplay::Open') > 0 )) || fail "hello was built without the window display"

echo "== the guide's first program, built with pkg-config"
sed -n '/^```cpp first-program/,/^```/p' "$source/docs/library.md" | sed '1d;$d' > "$work/first.cpp"
[[ -s "$work/first.cpp" ]] || fail "no first program in docs/library.md"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# shellcheck disable=SC2046
g++ -o "$work/first" "$work/first.cpp" $(pkg-config --cflags --libs kestova-window) || fail "the first program did not build"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/first" 2>&1) || fail "the first program ended with status $?: $out"
[[ "$out" == "first: no window ("*"): running headless, nothing is shown" ]] || fail "the first program said '$out'"
echo "first program: ok"

echo "== installed tools on the installed data"
"$prefix/bin/showcase-record" -C "$(pkg-config --variable=datadir kestova)" -v 2> "$work/record.log" || fail "showcase-record failed"
grep -q "4467 frames .* end status 0" "$work/record.log" || fail "showcase-record said: $(cat "$work/record.log")"
"$prefix/bin/showcase" --help > /dev/null || fail "showcase --help failed"

if ! command -v Xvfb > /dev/null || ! command -v xdotool > /dev/null; then
  echo "SKIP: the window part needs Xvfb and xdotool"
  exit 77
fi
echo "== in a window under Xvfb"
start_xvfb
export SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0
# A program in its window, ended by a key typed into it; NAME TITLE KEY COMMAND...
in_window() {
  local name=$1 title=$2 key=$3
  shift 3
  "$@" > "$work/$name.out" 2>&1 &
  local pid=$!
  track "$pid"
  local window
  window=$(timeout 10 xdotool search --sync --name "^$title\$" | head -n1) || fail "$name: no window '$title'"
  xdotool windowfocus --sync "$window"
  sleep 0.2
  xdotool key "$key"
  local status=0
  for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2> /dev/null && fail "$name: still running after $key"
  wait "$pid" || status=$?
  ((status == 0)) || fail "$name: status $status ($(cat "$work/$name.out"))"
  echo "$name: window '$title' ended by $key"
}
in_window hello "kestova hello" space "$work/examples/hello"
# The guide's first program opens no display itself: the window comes by linking kestova-window.
in_window first "first" space "$work/first"
# The showcase's title names what is on view: only its start is fixed.
in_window showcase "kestova.*" Escape "$prefix/bin/showcase" --shipped
echo "1 passed, 0 failed"
