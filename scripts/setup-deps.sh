#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need.
# Idempotent: does nothing when all packages are present. Needs root or sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build clang lld libclang-rt-14-dev
  qtbase5-dev qtbase5-dev-tools qtbase5-private-dev qttools5-dev qttools5-dev-tools libqt5svg5
  qttranslations5-l10n
  qtkeychain-qt5-dev libcurl4-openssl-dev libsodium-dev
  fonts-wqy-microhei
  python3 python3-pyftpdlib python3-aiosmtpd openssl argon2
  gnome-keyring dbus dbus-x11 libsecret-tools
  xvfb xauth openbox xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
