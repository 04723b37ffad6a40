#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64:
#
#   scripts/windows-build.sh [BUILD_DIR [CMAKE_OPTION...]]
#
# into BUILD_DIR (default build/windows): src/app/vantrel2sgf.exe and
# vantrel2sgf-batch.exe, static, self-contained 64-bit programs (no DLL beside
# them), and the unit tests as Windows console programs unless an option
# turns them off (-DVANTREL_TEST=OFF, as scripts/package.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh package
dir=${1:-build/windows}
shift || true

cmake --no-warn-unused-cli -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVANTREL_WERROR=ON -DVANTREL_QT=OFF "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"

for exe in "$dir"/src/app/vantrel2sgf.exe "$dir"/src/app/vantrel2sgf-batch.exe; do
  header=$(x86_64-w64-mingw32-objdump -p "$exe")
  # Self-contained: it may ask only for DLLs that every Windows has.
  unexpected=$(awk '/DLL Name:/ {print $3}' <<<"$header" |
    grep -viE '^(kernel32|user32|gdi32|comctl32|shell32|shlwapi|msvcrt)\.dll$' || true)
  if [ -n "$unexpected" ]; then
    echo "windows-build: $exe needs DLLs that Windows does not have: $unexpected" >&2
    exit 1
  fi
  # Loaded at a random address (64-bit wide) with its data not executable.
  for flag in DYNAMIC_BASE NX_COMPAT HIGH_ENTROPY_VA; do
    if ! grep -qw "$flag" <<<"$header"; then
      echo "windows-build: $exe lacks $flag" >&2
      exit 1
    fi
  done
  echo "windows-build: $exe"
done
