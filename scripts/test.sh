#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs every test, then builds
# the page's WebAssembly module and runs its tests against the release build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
ctest --preset release

# emscripten's tools find their node modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
cmake --preset wasm
cmake --build --preset wasm
ctest --preset wasm
