#!/usr/bin/env bash
# Makes the pictures of every window that the help pages show, from the windows as they are now: builds the
# picture maker in the given build folder (default build), runs it on a virtual screen of its own and saves
# the PNG files into resources/help/images. Run it again whenever a window changes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -d "$build" ] || BUILD_TYPE=RelWithDebInfo bash scripts/build.sh "$build"
cmake --build "$build" --target orvane_window_pictures --parallel "$(nproc)"
# The browser engine refuses to run its sandbox as root.
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home timeout 300 xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$build/tests/orvane_window_pictures" "$(pwd)/resources/help/images"
