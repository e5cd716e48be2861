#!/usr/bin/env bash
# Draws the README's pictures of the window, docs/window.png and docs/window-14pt.png,
# from the real window on Qt's offscreen platform; no display is needed. Builds the
# release preset's window_pictures program first. Look at the pictures before committing
# them: the fonts and Qt's style come from this machine.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release --target window_pictures >/dev/null
QT_QPA_PLATFORM=offscreen build/release/tests/window/window_pictures docs
echo "window-pictures: wrote docs/window.png and docs/window-14pt.png"
