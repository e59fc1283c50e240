#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need, when missing.
set -euo pipefail
packages=(
  cmake g++ make pkg-config libgtest-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libpulse-dev pulseaudio pulseaudio-utils libsndfile1-dev sox
  libx11-dev libxcb1-dev libxext-dev libxss-dev libfontconfig-dev
  xvfb xauth x11-utils x11-xserver-utils imagemagick
  dbus dbus-x11 at-spi2-core xdg-utils libdbus-1-dev
  fonts-dejavu-core fonts-wine
  xdotool libxdamage-dev
  qt6-wayland weston libcap2-bin
  dpkg-dev file lintian desktop-file-utils appstream man-db hicolor-icon-theme
  openbox dunst python3-pyatspi qt6-gtk-platformtheme python3-dbus python3-gi
  faketime tzdata passwd
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# Another install (a package test, an unattended upgrade) may hold the lock for a while.
$sudo apt-get install -o DPkg::Lock::Timeout=600 -y -q --no-install-recommends "${missing[@]}"
