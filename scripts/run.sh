#!/usr/bin/env bash
# Builds one of the viewer's programs (default furdog), or furview, and runs
# it on a model of your own:
#   scripts/run.sh [furdog|furdog2|furgrass|fursp]
#   scripts/run.sh furview MODEL.obj [furview options]
#   scripts/run.sh furview MODEL.obj --screenshot mine.png   # the picture where you say
#   scripts/run.sh furview MODEL.obj --record swing.gif --moves FILE   # a clip instead
# With a display: opens the window (ESC ends it).
# Without one: runs it on a virtual display (Xvfb), saves a PNG of its window
# (or the clip --record asks for) and prints where the file is.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
program=${1:-furdog}
case "$program" in
  furdog|furdog2|furgrass|fursp) ;;
  furview)
    if [ $# -lt 2 ]; then
      echo "usage: scripts/run.sh furview MODEL.obj [furview options]" >&2; exit 2
    fi;;
  *)
    echo "usage: scripts/run.sh [furdog|furdog2|furgrass|fursp] | scripts/run.sh furview MODEL.obj [options]" >&2
    exit 2;;
esac

bash scripts/install-deps.sh
has_display() { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }

# Only the program, the files it reads at run time and, without a display,
# the tool that takes its picture (furview takes its own). The same build
# tree and flags as scripts/test.sh, which builds the rest there: running
# one after the other builds nothing twice.
targets=("$program" fur_assets fur_shaders)
if [ "$program" != furview ] && ! has_display; then targets+=(furshot); fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUR_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build -j"$(nproc)" --target "${targets[@]}"

if [ "$program" = furview ]; then
  shift
  # furview runs from any folder: the model and options are taken as given
  # from where this script was started.
  cd "$here"
  root=$(cd "$(dirname "$0")/.." && pwd)
  if has_display; then
    exec "$root/build/runtime/furview" "$@"
  fi
  echo "no display here: running furview on a virtual display and taking a picture of its window"
  # The user's own --screenshot path or --record clip is kept; otherwise the
  # picture goes to build/screenshots. furview prints the file's path last.
  for arg in "$@"; do
    case "$arg" in
      --screenshot|--screenshot=*|--record|--record=*)
        exec "$root/tools/with-display.sh" "$root/build/runtime/furview" "$@";;
    esac
  done
  mkdir -p "$root/build/screenshots"
  shot="$root/build/screenshots/furview-$(basename "${1%.*}").png"
  exec "$root/tools/with-display.sh" "$root/build/runtime/furview" "$@" --screenshot "$shot"
fi

if has_display; then
  cd build/runtime
  exec "./$program"
fi

mkdir -p build/screenshots
echo "no display here: running $program on a virtual display and taking a picture of its window"
tools/with-display.sh build/tools/furshot/furshot --program "$program" --runtime build/runtime \
  --seconds 4 --out "build/screenshots/$program.png"
