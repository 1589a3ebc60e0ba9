#!/usr/bin/env bash
# furview's recording figures on the shipped dog at 1000x500 and 30 fps: the
# time per frame of a 10 s recording (the panel in it, as in the screenshot
# runs) in each format beside plain rendering
# of as many frames (a screenshot run; the start-up, measured with a
# one-frame run, taken off both), then the resident memory sampled once a
# second through a 60 s recording. Needs a display:
#   tools/with-display.sh tools/furview-record-figures.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build}
furview=$build/runtime/furview
dog=$build/runtime/objects/dog.obj
work=$(mktemp -d "${TMPDIR:-/tmp}/furview-record-XXXXXX")
trap 'rm -rf "$work"' EXIT
frames=300

seconds_of() {  # runs the command, prints its wall time in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

per_frame_ms() {  # (total seconds, start-up seconds) -> ms per frame
  echo "scale=1; ($1 - $2) * 1000 / ($frames - 1)" | bc -l
}

startup=$(seconds_of "$furview" "$dog" --screenshot "$work/one.png" --frames 1)
plain=$(seconds_of "$furview" "$dog" --screenshot "$work/plain.png" --frames $frames)
printf '%-22s %8s ms/frame\n' "plain rendering" "$(per_frame_ms "$plain" "$startup")"
for format in mp4 webm gif; do
  recorded=$(seconds_of "$furview" "$dog" --with-panel --record "$work/clip.$format" --seconds 10 --fps 30 --turntable 30)
  printf '%-22s %8s ms/frame  (%s bytes)\n' "recording .$format" "$(per_frame_ms "$recorded" "$startup")" \
    "$(stat -c %s "$work/clip.$format")"
done

"$furview" "$dog" --with-panel --record "$work/long.mp4" --seconds 60 --fps 30 --turntable 30 >/dev/null 2>&1 &
pid=$!
samples=()
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && samples+=("$rss")
  sleep 1
done
wait "$pid"
count=${#samples[@]}
first=${samples[10]:-${samples[0]}}
max=$(printf '%s\n' "${samples[@]}" | sort -n | tail -1)
last=${samples[$((count - 2))]:-${samples[$((count - 1))]}}
echo "resident memory over a 60 s .mp4 recording ($count samples): ${first} kB after 10 s, ${last} kB near the end, ${max} kB at most"
