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

# The project's own C++ files, found without git so that a source tree unpacked from an
# archive checks the same files: every folder but the build trees and hidden ones.
mapfile -t sources < <(find . \( -path ./build -o \( -name '.?*' -type d \) \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
# The fuzz targets build only with clang's fuzz preset, so the release compile database
# has no entry for them.
mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$' | grep -v '^fuzz/')
if ((${#sources[@]} == 0 || ${#units[@]} == 0)); then
  echo "check: found no C++ file to check in $PWD" >&2
  exit 1
fi
clang-format-14 --dry-run --Werror "${sources[@]}"

run-clang-tidy-14 -quiet -p build/release -j "$(nproc)" "${units[@]/#/$PWD/}" >/tmp/mirelune-tidy.log 2>&1 || {
  grep -E '(warning|error):' /tmp/mirelune-tidy.log | grep -v 'warnings generated' | sort -u >&2
  echo "check: clang-tidy found problems (full log: /tmp/mirelune-tidy.log)" >&2
  exit 1
}
echo "check: format and lint clean"
