#!/usr/bin/env bash
# Installs what is missing, builds Orvane and starts it in its working folder (default ~/Orvane;
# ORVANE_HOME chooses another). Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_TYPE=Release bash scripts/build.sh build-release -DORVANE_BUILD_BENCH=OFF
program=$(pwd)/build-release/src/orvane

home=${ORVANE_HOME:-$HOME/Orvane}
mkdir -p "$home"
cd "$home"
# The browser engine refuses to run its sandbox as root.
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Orvane on a virtual one (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$program" "$@"
fi
exec "$program" "$@"
