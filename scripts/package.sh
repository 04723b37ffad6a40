#!/usr/bin/env bash
# Builds the packages into build/packages:
#   vantrel2sgf_VERSION_ARCH.deb           the Debian package, from a Release
#                                          build in build/package-linux with
#                                          Debian's hardening flags
#   vantrel2sgf-VERSION-windows-x64.zip    the Windows program with its readme
#                                          and licences, from a MinGW-w64
#                                          build in build/package-windows
#   vantrel2sgf-VERSION-windows-x64.msi    the same files in a Windows
#                                          installer (scripts/windows-msi.sh)
# and prints their names.
#
# The same commit gives the same bytes wherever it is built: every time stamp
# is SOURCE_DATE_EPOCH (the last commit's time unless it is set), and the
# path of the sources is mapped to "." in what the compiler writes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh package
out=$PWD/build/packages
mkdir -p "$out"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "package: not a git checkout: set SOURCE_DATE_EPOCH to the sources' date" >&2; exit 2; }
fi
export SOURCE_DATE_EPOCH
# Permissions and zip entry times (which a zip keeps in local time) as the
# packages give them, whatever the caller's umask and time zone.
umask 022
export TZ=UTC

# Each build starts afresh, as Debian's do: a file left from an earlier build
# could hold an earlier time stamp.
rm -rf build/package-linux build/package-windows

# Debian's build flags, as dpkg-buildflags gives them to its own packages
# (they map the current folder, the sources, to "."), with all hardening on.
# This dpkg does not yet add control-flow and stack-clash protection, which
# hardening-check asks for: they are added here.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) -fstack-clash-protection"
case $(dpkg --print-architecture) in
  amd64 | i386) cxxflags+=" -fcf-protection" ;;
esac
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B build/package-linux -DCMAKE_BUILD_TYPE=Release -DVANTREL_TEST=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build/package-linux -j "$(nproc)" >/dev/null
(cd build/package-linux && cpack -G DEB -B "$out" >/dev/null)

bash scripts/windows-build.sh build/package-windows -DVANTREL_TEST=OFF >/dev/null
(cd build/package-windows && cpack -G ZIP -B "$out" >/dev/null)
# The zip's entries in the order of their names, as Debian's own build
# (dh_strip_nondeterminism) leaves archives, and its checksum again.
zip=$(cd "$out" && ls ./*.zip)
strip-nondeterminism --type zip --timestamp "$SOURCE_DATE_EPOCH" "$out/$zip" >/dev/null
(cd "$out" && sha256sum "${zip#./}" >"${zip#./}.sha256")
# The installer, of the zip's files.
msi=$(bash scripts/windows-msi.sh "$out/${zip#./}")
(cd "$out" && sha256sum "$(basename "$msi")" >"$(basename "$msi").sha256")

rm -rf "$out/_CPack_Packages"
ls "$out"/*.deb "$out"/*.zip "$msi"
