#!/usr/bin/env bash
# Installs the Debian packages that building and testing Lumen need, when they are missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev
          libgtest-dev libbenchmark-dev libnova-dev liberfa-dev xvfb xdotool
          tzdata)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
