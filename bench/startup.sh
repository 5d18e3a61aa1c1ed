#!/usr/bin/env bash
# The start-up benchmark: the program against the engine alone (see startup_bench.py); extra arguments go
# to it (--rounds N, --cases empty,full,tabs, ...). BUILD_DIR picks the build folder (build-release).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=${BUILD_DIR:-build-release}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target orvane orvane_reference_browser orvane_profile_fixture
run=(python3 bench/startup_bench.py --program "$dir/src/orvane" --reference "$dir/bench/orvane_reference_browser"
     --fixture "$dir/bench/orvane_profile_fixture" "$@")
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1600x1000x24" "${run[@]}"
else
  "${run[@]}"
fi
