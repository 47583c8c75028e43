#!/usr/bin/env bash
# Compiles and links every ```cpp block of the given Markdown files against BUILD installed into
# a fresh prefix, found through pkg-config as a user finds it, with warnings as errors.
# A block is a whole program unless its info string says `fragment` (```cpp fragment): then it
# is statements, compiled as the body of main() after `#include <kestova.h>` and
# `using namespace kestova;`. Errors name the Markdown file and line.
# Usage: code_blocks_test.sh BUILD EXTRA_FLAGS FILE.md...
set -euo pipefail
build=$1 extra_flags=$2
shift 2
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install failed"; }
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
flags=$(pkg-config --cflags --libs kestova) || fail "pkg-config finds no kestova in $prefix"

# One .cpp per block: "#line" points the compiler's messages at the Markdown source.
for doc in "$@"; do
  awk -v doc="$doc" -v out="$work/block" '
    function name() { return out sprintf("%03d", ++n) ".cpp" }
    !inside && /^[ \t]*```cpp([ \t].*)?$/ {
      inside = 1
      file = name()
      if ($0 ~ /[ \t]fragment([ \t]|$)/) {
        fragment = 1
        print "#include <kestova.h>\nusing namespace kestova;\nint main()\n{" > file
      } else {
        fragment = 0
      }
      printf "#line %d \"%s\"\n", NR + 1, doc > file
      next
    }
    inside && /^[ \t]*```[ \t]*$/ {
      if (fragment) print "}" > file
      close(file)
      inside = 0
      next
    }
    inside { print > file }
    END { if (inside) { print doc ": a ```cpp block is not closed" > "/dev/stderr"; exit 1 } }
  ' n="$(find "$work" -maxdepth 1 -name 'block*.cpp' | wc -l)" "$doc" || fail "cannot read the blocks of $doc"
done

blocks=("$work"/block*.cpp)
[[ -e "${blocks[0]}" ]] || fail "no C++ blocks in $*"
# Built side by side, reported in order.
for block in "${blocks[@]}"; do
  while (($(jobs -rp | wc -l) >= 4)); do wait -n || true; done
  # shellcheck disable=SC2086
  (g++ -std=c++20 -Wall -Wextra -Wpedantic -Werror $extra_flags -o "${block%.cpp}" "$block" $flags > "${block%.cpp}.log" 2>&1 \
    && touch "${block%.cpp}.ok") &
done
wait
failed=0
for block in "${blocks[@]}"; do
  where=$(sed -n 's/^#line \([0-9]*\) "\(.*\)"$/\2:\1/p' "$block" | head -n1)
  if [[ -e "${block%.cpp}.ok" ]]; then
    echo "ok: $where"
  else
    echo "FAIL: $where"
    cat "${block%.cpp}.log"
    failed=$((failed + 1))
  fi
done
((failed == 0)) || fail "$failed of ${#blocks[@]} blocks did not build"
echo "${#blocks[@]} blocks built"
