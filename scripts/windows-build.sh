#!/usr/bin/env bash
# Cross-builds the Windows program with MinGW-w64 into build/windows:
# build/windows/src/app/vantrel2sgf.exe, one static, self-contained 64-bit
# program (no DLL beside it), and the unit tests as Windows console programs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh package

cmake --no-warn-unused-cli -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVANTREL_WERROR=ON -DVANTREL_QT=OFF >/dev/null
cmake --build build/windows -j "$(nproc)"

# Self-contained: it may ask only for DLLs that every Windows has.
exe=build/windows/src/app/vantrel2sgf.exe
unexpected=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}' |
  grep -viE '^(kernel32|user32|gdi32|shell32|shlwapi|msvcrt)\.dll$' || true)
if [ -n "$unexpected" ]; then
  echo "windows-build: $exe needs DLLs that Windows does not have: $unexpected" >&2
  exit 1
fi
echo "windows-build: $exe"
