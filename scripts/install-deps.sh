#!/usr/bin/env bash
# Installs every Debian package the build, the viewer and the tests use.
# Runs apt-get only for what is missing; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libepoxy-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
  libx11-dev libxtst-dev libxdamage-dev libxres-dev python3-pil
  libtomlplusplus-dev libcli11-dev libstb-dev libimgui-dev libmeshoptimizer-dev
  xvfb xauth xdotool x11-apps x11-utils
  clang-14 libclang-rt-14-dev
  libgl1-mesa-dri mesa-utils
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev ffmpeg
  libassimp-dev assimp-testmodels
  libfftw3-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [ "${FUR_APT_UPDATED:-0}" != 1 ]; then "${sudo_cmd[@]}" apt-get update -q; fi
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
