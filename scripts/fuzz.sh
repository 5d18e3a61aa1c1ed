#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for the given number of seconds (default 30) from its seed corpus in fuzz/corpus/<target>.
# The long run: bash scripts/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
bash scripts/install-deps.sh
BUILD_TYPE=RelWithDebInfo cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DORVANE_FUZZ=ON -DORVANE_SANITIZE=ON -DORVANE_BUILD_UI=OFF \
  -DORVANE_BUILD_BENCH=OFF >/dev/null
for target in table shortcut wire mail bookmark; do
  [ -f "fuzz/${target^}ReaderFuzz.cpp" ] || continue
  cmake --build build-fuzz --target "orvane_fuzz_$target" --parallel "$(nproc)"
  # New inputs the run finds go to a scratch folder; the seeds in the tree stay as they are.
  work=$(mktemp -d)
  echo "Fuzzing the $target reader for $seconds s"
  status=0
  ./build-fuzz/fuzz/"orvane_fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ "$work" "fuzz/corpus/$target" >"$work.log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done|SUMMARY|==[0-9]+==ERROR)' "$work.log" || true
  rm -rf "$work"
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$work.log" >&2
    echo "The $target fuzz target failed; the input is in build-fuzz/" >&2
    exit 1
  fi
  rm -f "$work.log"
done
