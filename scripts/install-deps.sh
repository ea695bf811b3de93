#!/usr/bin/env bash
# Installs the Debian packages Vornadel builds and tests with, when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang
  qt6-base-dev qt6-base-dev-tools
  libglib2.0-dev libcanberra-dev libasound2-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-res0-dev libxcb-screensaver0-dev libx11-dev
  libbenchmark-dev
  xvfb openbox xdotool dbus dbus-x11 x11-utils xdg-utils pkexec
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
