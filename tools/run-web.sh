#!/usr/bin/env bash
# Builds the browser edition and serves it on 127.0.0.1, printing the address. The site (one
# page per program, with its WebAssembly, scripts and the data files) lands in build-web/site/,
# a folder that any static web host can serve as it is.
#   tools/run-web.sh [--build-only] [--port N]
set -euo pipefail
usage() { echo "usage: tools/run-web.sh [--build-only] [--port N]" >&2; exit 2; }
build_only=0
port=8080
while (($#)); do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) (($# >= 2)) || usage; port="$2"; shift ;;
    -h|--help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "run-web.sh: unknown argument '$1'" >&2; usage ;;
  esac
  shift
done
[[ "$port" =~ ^[0-9]+$ ]] || { echo "run-web.sh: port '$port' is not a number" >&2; exit 2; }

root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-web-deps.sh"
jobs="${KESTOVA_JOBS:-$(nproc)}" # KESTOVA_JOBS caps the parallel jobs on a shared machine

# The data files and the gallery of the transitions come from native generators, in the build
# the other scripts share.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTOVA_TESTS=ON -DKESTOVA_BENCH=ON -DKESTOVA_SANITIZE=OFF > /dev/null
cmake --build "$root/build" -j"$jobs" --target assets gallery > /dev/null

# Debian's emscripten links with Node.js modules (acorn) from there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
emcmake cmake -S "$root" -B "$root/build-web" -DCMAKE_BUILD_TYPE=Release -DKESTOVA_WEB_DATA_DIR="$root/build/data" \
  -DKESTOVA_WEB_GALLERY_DIR="$root/build/gallery" > "$log" 2>&1 \
  || { cat "$log" >&2; exit 1; }
cmake --build "$root/build-web" -j"$jobs" > /dev/null
echo "Site: $root/build-web/site"
((build_only)) && exit 0
rm -f "$log"
trap - EXIT
exec node "$root/web/serve.mjs" "$root/build-web/site" "$port"
