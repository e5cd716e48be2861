#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Mirelune need,
# and only those that are missing, so a second run costs no network access.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libuchardet-dev
  fonts-vlgothic
  xvfb xauth qt6-gtk-platformtheme
  ffmpeg
  desktop-file-utils appstream dpkg-dev file groff-base
  clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14
  emscripten nodejs node-terser zopfli chromium
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
