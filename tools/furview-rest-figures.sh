#!/usr/bin/env bash
# furview's figures at rest, measured on a running window: the process's CPU
# use over 10 s once the scene has come to rest (no input), then the resting
# frames' own drawing time while the pointer moves over the panel (every move
# is a panel frame). On the shipped dog and on a generated ball of about
# 200 000 triangles. Needs a display and xdotool:
#   tools/with-display.sh tools/furview-rest-figures.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build}
furview=$build/runtime/furview
work=$(mktemp -d "${TMPDIR:-/tmp}/furview-rest-XXXXXX")
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A latitude-longitude ball: 2 x slices x (stacks - 1) triangles, every face
# furred (the model names no material).
write_ball() {
  python3 - "$1" "$2" "$3" <<'EOF'
import math, sys
path, slices, stacks = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, "w") as f:
    f.write("g ball\nv 0 1 0\n")
    for ring in range(1, stacks):
        t = math.pi * ring / stacks
        for s in range(slices):
            p = 2 * math.pi * s / slices
            f.write("v %.6f %.6f %.6f\n" % (math.sin(t) * math.cos(p), math.cos(t), -math.sin(t) * math.sin(p)))
    f.write("v 0 -1 0\n")
    south = 2 + (stacks - 1) * slices
    at = lambda ring, s: 2 + (ring - 1) * slices + (s % slices)
    for s in range(slices):
        f.write("f 1 %d %d\n" % (at(1, s), at(1, s + 1)))
    for ring in range(1, stacks - 1):
        for s in range(slices):
            a, b, c, d = at(ring, s), at(ring, s + 1), at(ring + 1, s), at(ring + 1, s + 1)
            f.write("f %d %d %d\nf %d %d %d\n" % (a, c, d, a, d, b))
    for s in range(slices):
        f.write("f %d %d %d\n" % (south, at(stacks - 1, s + 1), at(stacks - 1, s)))
EOF
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure MODEL: starts furview on it, waits for the scene to rest, and
# prints the figures.
measure() {
  local model=$1 out=$work/out.txt
  "$furview" "$model" --log-rest >"$out" 2>&1 &
  pid=$!
  local start=$SECONDS
  until grep -q "the scene rests" "$out"; do
    if ! kill -0 "$pid" 2>/dev/null || [ $((SECONDS - start)) -gt 900 ]; then
      echo "furview did not come to rest:"; cat "$out"; return 1
    fi
    sleep 1
  done
  echo "$(basename "$model"): at rest after $((SECONDS - start)) s"
  local window
  window=$(xdotool search --name "furview - $(basename "$model")" | head -n 1)
  xdotool mousemove --window "$window" 900 60
  sleep 1
  local hz before after
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks "$pid")
  sleep 10
  after=$(cpu_ticks "$pid")
  echo "  CPU at rest: $((after - before)) ticks in 10 s at $hz Hz = $(awk -v t=$((after - before)) -v hz="$hz" \
    'BEGIN { printf "%.1f", 100 * t / hz / 10 }') % of one core"
  # The pointer over the panel: ImGui takes the moves, the scene stays at
  # rest, each move is a panel frame.
  for i in $(seq 200); do
    xdotool mousemove --window "$window" $((60 + i % 200)) $((150 + (i * 7) % 300))
    sleep 0.02
  done
  # A drag on the scene wakes it; the line says how the resting frames went.
  xdotool mousemove --window "$window" 800 250 mousedown 1 sleep 0.1 mousemove --window "$window" 840 260 \
    sleep 0.1 mouseup 1
  until grep -q "the scene is drawn live" "$out"; do sleep 0.5; done
  echo "  panel frames at rest: $(grep -m 1 "the scene is drawn live" "$out" | sed 's/^furview: the scene is drawn live after //')"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  pid=
}

measure "$build/runtime/objects/dog.obj"
write_ball "$work/ball.obj" 448 224
echo "ball.obj: $(grep -c '^f' "$work/ball.obj") triangles"
measure "$work/ball.obj"
