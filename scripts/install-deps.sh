#!/usr/bin/env bash
# Installs the Debian packages that building and running the programs need
# (scripts/run.sh calls it). The tests' own packages come with
# scripts/install-test-deps.sh, which scripts/test.sh calls.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libepoxy-dev libgl1-mesa-dri
  libpng-dev libx11-dev libxtst-dev libxdamage-dev libxres-dev
  libtomlplusplus-dev libcli11-dev libstb-dev libimgui-dev libmeshoptimizer-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
  libassimp-dev
  # The configure step looks for it (furbench's look check).
  libfftw3-dev
  xvfb xauth x11-utils
)
exec bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
