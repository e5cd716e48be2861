#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts Mirelune. Where there is
# no display to open the window on (a server, a container, an SSH session), it says so and
# shows the converter at work on a small lyric instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [[ -x build/release/window/mirelune ]]; then
  if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
    exec build/release/window/mirelune "$@"
  fi
  echo "No display to open the Mirelune window on (neither DISPLAY nor WAYLAND_DISPLAY is set); here is mirelune-convert on a sample lyric instead:"
fi
printf '[00:01:00]abc\n[00:02:00]de\n[00:02:50]f\n' | build/release/cli/mirelune-convert
