#!/usr/bin/env bash
# Builds both packages into build/packages:
#   vantrel2sgf_VERSION_ARCH.deb           the Debian package, from the Release
#                                          build in build/release
#   vantrel2sgf-VERSION-windows-x64.zip    the Windows program with its readme
#                                          and licences, from the MinGW-w64
#                                          build in build/windows
# and prints their names.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh package
out=$PWD/build/packages
mkdir -p "$out"

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVANTREL_TEST=OFF >/dev/null
cmake --build build/release -j "$(nproc)" >/dev/null
(cd build/release && cpack -G DEB -B "$out" >/dev/null)

bash scripts/windows-build.sh >/dev/null
(cd build/windows && cpack -G ZIP -B "$out" >/dev/null)

rm -rf "$out/_CPack_Packages"
ls "$out"/*.deb "$out"/*.zip
