#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Orvane needs.
# Safe to run again: it only calls apt when something is missing, and stays quiet otherwise.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev qt6-multimedia-dev libgl-dev qt6-qpa-plugins fonts-dejavu-core
  libsqlite3-dev sqlite3 libsodium-dev qtkeychain-qt6-dev
  libcurl4-openssl-dev libgmime-3.0-dev libzip-dev qt6-networkauth-dev
  python3-aiosmtpd dovecot-pop3d openssl ccache iproute2
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool clang-format clang libclang-rt-14-dev
  dbus-daemon gnome-keyring
  at-spi2-core gir1.2-atspi-2.0 python3-gi imagemagick
  librsvg2-bin dpkg-dev lintian appstream desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
