#!/usr/bin/env bash
# Installs the Debian packages only the tests use, on top of
# scripts/install-deps.sh: the test frameworks, the second compiler of the
# sanitizer build, the sample models, and the tools tests run (ffprobe,
# Pillow, xdotool, ...). scripts/test.sh calls it.
set -euo pipefail
packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  assimp-testmodels
  ffmpeg python3-pil xdotool x11-apps mesa-utils
)
exec bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
