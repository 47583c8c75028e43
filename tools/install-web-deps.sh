#!/usr/bin/env bash
# Installs what the browser edition needs, when any is missing: emscripten (with Node.js) to
# build it, Chromium to test it, and npm for the test driver; with them the native build's
# packages, since the data files are made natively. Run as root.
set -euo pipefail
packages=(emscripten chromium)
# A Node.js that brings its own npm conflicts with Debian's npm; only a bare one needs it.
command -v npm > /dev/null || packages+=(npm)
exec "$(dirname "$0")/install-deps.sh" "${packages[@]}"
