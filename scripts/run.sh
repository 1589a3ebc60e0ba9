#!/usr/bin/env bash
# Builds the viewer and runs one of its programs (default furdog).
# With a display: opens the window (ESC ends it).
# Without one: runs it for a few seconds on a virtual display, saves a PNG of
# its window and prints where the picture is.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-furdog}
case "$program" in furdog|furdog2|furgrass|fursp) ;; *)
  echo "usage: scripts/run.sh [furdog|furdog2|furgrass|fursp]" >&2; exit 2;;
esac

bash scripts/install-deps.sh
# The same build as scripts/test.sh, so that running one after the other
# does not rebuild everything.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  cd build/runtime
  exec "./$program"
fi

mkdir -p build/screenshots
echo "no display here: running $program on a virtual display and taking a picture of its window"
tools/with-display.sh build/tools/furshot/furshot --program "$program" --runtime build/runtime \
  --seconds 4 --out "build/screenshots/$program.png"
