#!/usr/bin/env bash
# Builds and runs every benchmark; prints medians of five repetitions.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_TYPE=Release bash scripts/build.sh build-release
./build-release/bench/orvane_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
