#!/usr/bin/env bash
# Builds the program for release and its Debian package, build-release/orvane_<version>_amd64.deb, with
# CPack's DEB generator (the build's own install rules; dpkg-shlibdeps computes the dependencies), then
# checks the package with lintian. Install it with: sudo apt-get install ./build-release/orvane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_BENCH=OFF >/dev/null
# The program alone: the package needs neither the tests nor the benchmarks.
cmake --build build-release --target orvane --parallel "$(nproc)"
rm -f build-release/orvane_*.deb
(cd build-release && cpack -G DEB >/dev/null)
package=$(ls build-release/orvane_*.deb)
# Errors and warnings fail the script; the package has none.
lintian --fail-on error,warning "$package"
echo "$package"
