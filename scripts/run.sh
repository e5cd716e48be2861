#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts Mirelune.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [[ -x build/release/window/mirelune ]]; then
  exec build/release/window/mirelune "$@"
fi
# Without the window, show the converter at work on a small lyric.
printf '[00:01:00]abc\n[00:02:00]de\n[00:02:50]f\n' | build/release/cli/mirelune-convert
