#!/usr/bin/env bash
# Remakes the pictures of the four programs shown in the README (docs/*.png)
# with the project's screenshot tool, on a virtual display when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
mkdir -p docs
for program in furdog furdog2 furgrass fursp; do
  tools/with-display.sh build/tools/furshot/furshot --program "$program" --runtime build/runtime \
    --seconds 6 --half --out "docs/$program.png"
done
