#!/usr/bin/env bash
# Installs the Debian packages the project needs, and any named as arguments, when any is
# missing. Run as root.
set -euo pipefail
packages=("$@"
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libgif-dev libpng-dev zlib1g-dev libcli11-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  clang libclang-rt-dev
  xvfb x11-apps imagemagick xdotool openbox gifsicle
  console-setup-linux # the console fonts that the font loader is tried on
)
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
