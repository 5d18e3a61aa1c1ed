#!/usr/bin/env bash
# Builds and runs every benchmark; each reports the mean, median and spread of five repetitions.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_TYPE=Release bash scripts/build.sh build-release
./build-release/bench/orvane_bench "$@"
./build-release/bench/orvane_mail_bench "$@"
./build-release/bench/orvane_ui_bench "$@"
