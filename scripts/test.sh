#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test; the logic tests run
# a second time under AddressSanitizer and UndefinedBehaviorSanitizer, and the readers of outside input
# are fuzzed for a short while (the long run: bash scripts/fuzz.sh 600).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

BUILD_TYPE=RelWithDebInfo bash scripts/build.sh build -DORVANE_WERROR=ON
BUILD_TYPE=Debug bash scripts/build.sh build-asan -DORVANE_WERROR=ON -DORVANE_SANITIZE=ON \
  -DORVANE_BUILD_UI=OFF -DORVANE_BUILD_BENCH=OFF

bash scripts/fuzz.sh 30

export QTWEBENGINE_DISABLE_SANDBOX=1
(cd build-asan && ctest --output-on-failure --timeout 300)
# Window tests get a display of their own.
(cd build && xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure --timeout 300)
