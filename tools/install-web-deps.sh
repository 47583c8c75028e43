#!/usr/bin/env bash
# Installs what the browser edition needs, when any is missing: emscripten (with Node.js) to
# build it, Chromium to test it, and npm for the test driver. Run as root.
set -euo pipefail
packages=(emscripten chromium)
# A Node.js that brings its own npm conflicts with Debian's npm; only a bare one needs it.
command -v npm > /dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
