#!/usr/bin/env bash
# Installs what is missing, builds the page (the wasm preset) and opens it in the
# desktop's browser; without a display it says where the page is. The page is one file
# that works from disk with no network: copy it anywhere and open it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cmake --preset wasm
cmake --build --preset wasm --target mirelune_page
page=$PWD/build/wasm/web/page/mirelune.html
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]] && command -v xdg-open >/dev/null; then
  exec xdg-open "$page"
fi
echo "The page is $page: open it in any browser (file://$page)."
