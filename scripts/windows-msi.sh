#!/usr/bin/env bash
# The Windows installer from the Windows zip:
#
#   scripts/windows-msi.sh ZIP [VERSION]
#
# writes vantrel2sgf-VERSION-windows-x64.msi beside ZIP, from the files ZIP
# holds (byte for byte), the program's icon and packaging/windows/vantrel2sgf.wxs,
# with wixl (msitools), and prints its name. VERSION is the zip's own unless
# given (the Windows test builds a "newer" installer of the same files to try
# an upgrade).
#
# The same commit gives the same bytes: wixl and msibuild run with the clock
# stopped at SOURCE_DATE_EPOCH (faketime), which they stamp as the package's
# time, and the package code, which wixl draws at random, is replaced by one
# derived from the version and the commit. The product code is derived from
# the version alone: one product code for each version, as major upgrades
# want. The upgrade code, in the .wxs, never changes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

zip=$(realpath "$1")
zip_name=$(basename "$zip" .zip)
version=${2:-$(sed -n 's/^vantrel2sgf-\(.*\)-windows-x64$/\1/p' <<<"$zip_name")}
[[ $version =~ ^[0-9]+(\.[0-9]+){1,2}$ ]] || {
  echo "windows-msi: no version x.y or x.y.z in '$version'" >&2
  exit 2
}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "windows-msi: not a git checkout: set SOURCE_DATE_EPOCH to the sources' date" >&2; exit 2; }
fi
commit=$(git rev-parse HEAD 2>/dev/null || echo "sources of $SOURCE_DATE_EPOCH")
export TZ=UTC
umask 022

# guid TEXT: a GUID made of TEXT's SHA-256, in the shape of a name-based one
# (version 5, variant 1), in capitals as Windows Installer spells them.
guid() {
  local h
  h=$(printf '%s' "$1" | sha256sum | cut -c1-32)
  h=${h:0:12}5${h:13:3}$(printf '%x' $((0x${h:16:1} & 0x3 | 0x8)))${h:17:15}
  h=${h:0:8}-${h:8:4}-${h:12:4}-${h:16:4}-${h:20:12}
  echo "${h^^}"
}
product_code=$(guid "vantrel2sgf product $version")
package_code=$(guid "vantrel2sgf package $version $commit")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
unzip -q -j "$zip" -d "$work/files"
cp "$root/src/app/win32/MAINICON.ico" "$work/vantrel2sgf.ico"
# The cabinet keeps each file's time: the sources' date, as in the zip.
find "$work" -type f -exec touch -d "@$SOURCE_DATE_EPOCH" {} +

msi=$(dirname "$zip")/vantrel2sgf-$version-windows-x64.msi
# With -f the clock stands still at that time; without it, it would start
# there and run, and a build taking more than a second would stamp a later one.
stopped=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')
# wixl takes its sources' paths relative to the folder it runs in.
(cd "$work" && faketime -f "$stopped" wixl --arch x64 -D Version="$version" -D ProductCode="$product_code" \
  -D SourceDir=files -D IconFile=vantrel2sgf.ico -o "$work/out.msi" "$root/packaging/windows/vantrel2sgf.wxs")
faketime -f "$stopped" msibuild "$work/out.msi" \
  -s "vantrel2sgf $version: Go records from the Vantrel layout to SGF" \
  "The vantrel2sgf developers" "x64;1033" "{$package_code}"
mv "$work/out.msi" "$msi"
echo "$msi"
