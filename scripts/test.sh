#!/usr/bin/env bash
# Installs what is missing, builds the release preset and the page (the wasm preset), and
# runs every test: the release tests first, whose package then holds the page, then the
# module's and the page's tests against the release build's converter.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
# emscripten's tools find their node modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
cmake --preset wasm
cmake --build --preset wasm

ctest --preset release
ctest --preset wasm
