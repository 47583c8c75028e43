#!/usr/bin/env bash
# Installs BUILD into a fresh prefix and uses it as a user would:
#  - examples/ configured against it (the window display required), built and each run
#    headless with its input script, then hello in a real window under Xvfb, ended by a key;
#  - the examples' golden tests run through the installed recorder, and a golden test of a
#    program of one's own: refused without its trace, written, passing, failing with a picture;
#  - the guide's first program and the README's built with pkg-config (kestova-window), the
#    language standard the program's own; run where no window can be opened (one line, then
#    headless) and in a window under Xvfb, ended by a key;
#  - the installed showcase-record and showcase playing the installed data (--shipped).
# Usage: installed_package_test.sh BUILD SOURCE
set -euo pipefail
build=$1 source=$2
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > /dev/null
for file in bin/showcase bin/showcase-record bin/kvx share/kestova/KESTOVA.KVX share/kestova/shade.ary \
  lib/pkgconfig/kestova.pc lib/pkgconfig/kestova-window.pc lib/cmake/kestova/kestovaConfig.cmake include/kestova.h include/kestova/platform/display.h; do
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
# A reader's first calls: --help, then a slip; each is told in words, with its status.
"$work/examples/figures" --help | grep -q '^usage: figures ' || fail "figures --help printed no usage"
status=0
"$work/examples/figures" --input 2> "$work/err" || status=$?
[[ $status == 2 && $(cat "$work/err") == "figures: unknown or incomplete option '--input' (see --help)" ]] \
  || fail "figures --input (its file left out): status $status, '$(cat "$work/err")'"
status=0
"$work/examples/figures" -C "$work/no-such-folder" 2> "$work/err" || status=$?
[[ $status == 1 && $(cat "$work/err") == "figures: cannot enter data folder '$work/no-such-folder': No such file or directory" ]] \
  || fail "figures -C a missing folder: status $status, '$(cat "$work/err")'"

echo "== the examples' golden tests, through the installed recorder"
ctest --test-dir "$work/examples" --output-on-failure > "$work/golden.log" 2>&1 || { cat "$work/golden.log"; fail "the examples' golden tests failed"; }
grep -q "100% tests passed, 0 tests failed out of 3" "$work/golden.log" || fail "the examples' golden tests: $(tail -3 "$work/golden.log")"

echo "== a golden test of one's own program: written once, then passing, then failing with its frame and picture"
mkdir -p "$work/mine"
cat > "$work/mine/CMakeLists.txt" << 'EOF'
cmake_minimum_required(VERSION 3.20)
project(mine LANGUAGES CXX)
find_package(kestova REQUIRED)
enable_testing()
add_executable(mine mine.cpp)
target_link_libraries(mine PRIVATE kestova::kestova)
kestova_add_golden_test(NAME mine.golden TARGET mine INPUT keys.txt TRACE mine.trace ARGS "two words")
# Its trace in a folder that the first KESTOVA_UPDATE_GOLDEN=1 run makes.
kestova_add_golden_test(NAME mine.nested TARGET mine INPUT keys.txt TRACE golden/nested.trace ARGS "two words")
EOF
cat > "$work/mine/mine.cpp" << 'EOF'
#include <kestova.h>
#include <string>
using namespace kestova;
int main(int argc, char** argv)
{
    platform::SetDisplayMode(13);
    ByteLocation const screen { platform::Screen() };
    platform::AnnouncePhase("Question", "the question");
    DrawText(screen, 8, 8, argc == 2 ? argv[1] : "wrong arguments", Color::White);
    KeyPress const key = WaitKey();
    DrawText(screen, 8, 24, std::string(1, static_cast<char>(key.character)), Color::Yellow);
    std::uint32_t const pause = 500000;
    Delay(pause);
}
EOF
echo "1 press a" > "$work/mine/keys.txt"
cmake -S "$work/mine" -B "$work/mine/build" -DCMAKE_PREFIX_PATH="$prefix" > "$work/mine.log" 2>&1 && cmake --build "$work/mine/build" >> "$work/mine.log" 2>&1 \
  || { cat "$work/mine.log"; fail "the golden test's project did not build"; }
golden() { ctest --test-dir "$work/mine/build" --output-on-failure > "$work/mine-test.log" 2>&1; }
golden && fail "a golden test without its trace passed"
grep -q "no golden trace .*mine.trace; write it with: KESTOVA_UPDATE_GOLDEN=1 ctest" "$work/mine-test.log" || fail "missing trace: $(cat "$work/mine-test.log")"
KESTOVA_UPDATE_GOLDEN=1 golden || { cat "$work/mine-test.log"; fail "the golden trace was not written"; }
for written in mine.trace mine.pictures golden/nested.trace golden/nested.pictures; do
  [[ -s "$work/mine/$written" ]] || fail "not written: $written"
done
golden || { cat "$work/mine-test.log"; fail "the golden test failed on its own trace"; }
echo "1 press b" > "$work/mine/keys.txt"
golden && fail "a golden test passed with another key"
grep -q "mine.golden: frame 1 differs from '.*mine.trace': expected 'wait 500000 .*', got 'wait 500000 .*'; stored and run side by side in '.*mine.golden-diff.png'" \
  "$work/mine-test.log" || fail "the failing golden test said: $(cat "$work/mine-test.log")"
# An RGB PNG of the two pictures and the gap between them: 644 x 200.
[[ "$(od -An -tx1 -j16 -N8 "$work/mine/build/mine.golden-diff.png" | tr -d ' \n')" == "00000284000000c8" ]] \
  || fail "the difference picture is not 644 x 200"
echo "golden tests of one's own program: ok"

echo "== the guide's first program and the README's, built with pkg-config"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# The standard is the program's: the flags name none, and one newer than C++20 holds.
[[ "$(pkg-config --cflags kestova-window)" != *-std=* ]] || fail "pkg-config forces a standard: $(pkg-config --cflags kestova-window)"
printf '#include <kestova.h>\nstatic_assert(__cplusplus > 202002L);\nint main() {}\n' > "$work/newer.cpp"
# shellcheck disable=SC2046
g++ -std=c++23 -o "$work/newer" "$work/newer.cpp" $(pkg-config --cflags --libs kestova) || fail "a C++23 program did not build"
# An older standard is told so in one line, first, whichever public header a program includes
# first, and the compilation stops there. FILE... compiled with -std=c++17.
older_standard() {
  local file errors
  for file in "$@"; do
    # shellcheck disable=SC2046
    errors=$(g++ -std=c++17 -fsyntax-only "$file" $(pkg-config --cflags kestova-window) 2>&1 | grep -E ': (fatal )?error: ' || true)
    [[ "$(head -n1 <<< "$errors")" == *': error: #error "kestova needs C++20 or later: compile with -std=c++20 (or a newer standard)"' ]] \
      || fail "$file with -std=c++17 said first: $(head -n3 <<< "$errors")"
    (($(wc -l <<< "$errors") == 2)) || fail "$file with -std=c++17 went on after the first line: $errors"
  done
}
mkdir -p "$work/older"
sed -n '/^```cpp own-program$/,/^```$/p' "$source/README.md" | sed '1d;$d' > "$work/older/circle.cpp"
while read -r header; do
  name=${header#"$prefix/include/"}
  printf '#include <%s>\nint main() {}\n' "$name" > "$work/older/${name//\//_}.cpp"
done < <(find "$prefix/include" -name '*.h')
(($(find "$work/older" -name '*.cpp' | wc -l) > 100)) || fail "too few public headers found in $prefix/include"
older_standard "$work"/older/*.cpp
echo "an older standard: told first, in one line"
# The library's headers are all under kestova/: a program with folders of its own named like the
# library's rooms (files/, text/) on its include path still builds against it.
mkdir -p "$work/own/files" "$work/own/text"
printf '#pragma once\n#define OWN_FILES 1\n' > "$work/own/files/file_access.h"
printf '#pragma once\n#define OWN_TEXT 1\n' > "$work/own/text/draw_text.h"
printf '#include "files/file_access.h"\n#include "text/draw_text.h"\n#include <kestova.h>\n#include <kestova/text/draw_text.h>\nstatic_assert(OWN_FILES && OWN_TEXT);\nint main() { return kestova::kPictureBytes == 64000 ? 0 : 1; }\n' > "$work/own/main.cpp"
# shellcheck disable=SC2046
g++ -std=c++20 -I"$work/own" -o "$work/own/main" "$work/own/main.cpp" $(pkg-config --cflags --libs kestova) \
  || fail "a program with its own files/ and text/ folders did not build"
"$work/own/main" || fail "a program with its own files/ and text/ folders ended with status $?"
# NAME DOC INFO: the ```cpp INFO block of DOC, built as $work/NAME and run where no window can be opened.
build_doc_program() {
  local name=$1 doc=$2 info=$3
  sed -n "/^\`\`\`cpp $info\$/,/^\`\`\`\$/p" "$doc" | sed '1d;$d' > "$work/$name.cpp"
  [[ -s "$work/$name.cpp" ]] || fail "no \`\`\`cpp $info block in $doc"
  # shellcheck disable=SC2046
  g++ -std=c++20 -o "$work/$name" "$work/$name.cpp" $(pkg-config --cflags --libs kestova-window) || fail "$name did not build"
  local out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/$name" 2>&1) || fail "$name ended with status $?: $out"
  [[ "$out" == "$name: no window ("*"): running headless, nothing is shown" ]] || fail "$name said '$out'"
  echo "$name: ok without a display"
}
build_doc_program first "$source/docs/library.md" first-program
build_doc_program circle "$source/README.md" own-program

echo "== installed tools on the installed data"
"$prefix/bin/showcase-record" -C "$(pkg-config --variable=datadir kestova)" -v 2> "$work/record.log" || fail "showcase-record failed"
grep -q "4467 frames .* end status 0" "$work/record.log" || fail "showcase-record said: $(cat "$work/record.log")"
# From anywhere, the installed recorder finds the installed data as the showcase does.
(cd "$work" && "$prefix/bin/showcase-record" --shipped --list) | grep -q " phase  *Finale" || fail "showcase-record --shipped --list lists no Finale"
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
  kill -0 "$pid" 2> /dev/null || fail "$name: ended before $key ($(cat "$work/$name.out"))"
  xdotool key "$key"
  local status=0
  # 30 s at most, for a loaded machine.
  for _ in $(seq 600); do kill -0 "$pid" 2> /dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2> /dev/null && fail "$name: still running after $key"
  wait "$pid" || status=$?
  ((status == 0)) || fail "$name: status $status ($(cat "$work/$name.out"))"
  echo "$name: window '$title' ended by $key"
}
in_window hello "kestova hello" space "$work/examples/hello"
# The guide's first program opens no display itself: the window comes by linking kestova-window.
in_window first "first" space "$work/first"
in_window circle "circle" Return "$work/circle"
# The showcase's title names what is on view: only its start is fixed. Under a UTF-8 locale the
# title has typographic punctuation, which xdotool's name search does not read: ASCII here.
in_window showcase "kestova.*" Escape env LC_ALL=C "$prefix/bin/showcase" --shipped
echo "1 passed, 0 failed"
