#!/usr/bin/env bash
# Format and lint: clang-format must leave every C++ file as it is, and clang-tidy
# (.clang-tidy) must find nothing in the release build's compile database.
# Installs what is missing and builds the release preset first: clang-tidy reads the
# sources Qt generates for the window and its tests.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format-14 --dry-run --Werror "${sources[@]}"

mapfile -t units < <(git ls-files '*.cpp' | grep -v '^fuzz/')
run-clang-tidy-14 -quiet -p build/release -j "$(nproc)" "${units[@]/#/$PWD/}" >/tmp/mirelune-tidy.log 2>&1 || {
  grep -E '(warning|error):' /tmp/mirelune-tidy.log | grep -v 'warnings generated' | sort -u >&2
  echo "check: clang-tidy found problems (full log: /tmp/mirelune-tidy.log)" >&2
  exit 1
}
echo "check: format and lint clean"
