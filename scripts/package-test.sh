#!/usr/bin/env bash
# The packages as a user gets them: builds both (scripts/package.sh), unpacks
# the Debian package into a temporary root and runs its batch runner on a copy
# of the samples, comparing the output with tests/samples/NewFile byte for
# byte; validates its desktop entry, formats its man pages with every groff
# warning on, runs lintian (no errors allowed), and lists the Windows zip,
# which must hold the program, its readme and the licences.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

fail() {
  echo "package-test: $*" >&2
  exit 1
}

bash scripts/package.sh >/dev/null
version=$(sed -n 's/^#define VANTREL_VERSION "\(.*\)"$/\1/p' build/release/src/app/generated/app/Version.h)
deb=build/packages/vantrel2sgf_${version}_$(dpkg --print-architecture).deb
zip=build/packages/vantrel2sgf-${version}-windows-x64.zip
[ -f "$deb" ] || fail "no $deb"
[ -f "$zip" ] || fail "no $zip"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root"
echo "package-test: $deb ($(stat -c %s "$deb") bytes) depends on: $(dpkg-deb -f "$deb" Depends)"

for program in vantrel2sgf vantrel2sgf-batch; do
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version)" = "$program $version" ] ||
    fail "$program --version does not say $version"
done

mkdir "$work/records"
cp samples/*.sgf "$work/records/"
(cd "$work" && root/usr/bin/vantrel2sgf-batch records >/dev/null) || fail "the unpacked batch runner failed"
diff -r tests/samples/NewFile "$work/records/NewFile" --exclude=.gitattributes ||
  fail "the unpacked batch runner's output differs from tests/samples/NewFile"
echo "package-test: the unpacked vantrel2sgf-batch converted the samples byte for byte"

desktop=$root/usr/share/applications/vantrel2sgf.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
echo "package-test: desktop-file-validate passes $desktop"
for size in 48x48 64x64 128x128 256x256; do
  [ -f "$root/usr/share/icons/hicolor/$size/apps/vantrel2sgf.png" ] || fail "no $size icon"
done

for page in vantrel2sgf vantrel2sgf-batch; do
  file=$root/usr/share/man/man1/$page.1.gz
  warnings=$(zcat "$file" | groff -ww -man -Tutf8 -z 2>&1)
  [ -z "$warnings" ] || fail "groff -ww on $page.1: $warnings"
  text=$(MANROFFOPT=-ww MANWIDTH=80 MANPAGER=cat man -l "$file" 2>"$work/man.err") ||
    fail "man -l $page.1: $(cat "$work/man.err")"
  [ ! -s "$work/man.err" ] || fail "man -l $page.1: $(cat "$work/man.err")"
  grep -q "^NAME" <<<"$text" || fail "man -l $page.1 shows no NAME section"
  echo "package-test: man -l $page.1: $(wc -l <<<"$text") lines, no warnings"
done
for doc in README.md LICENSE copyright changelog.gz; do
  [ -f "$root/usr/share/doc/vantrel2sgf/$doc" ] || fail "no share/doc/vantrel2sgf/$doc"
done

echo "package-test: lintian $deb"
status=0
findings=$(lintian --fail-on error "$deb" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$findings" || true
[ "$status" = 0 ] || fail "lintian finds errors"

echo "package-test: $zip ($(stat -c %s "$zip") bytes):"
unzip -l "$zip"
listed=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | sort | tr '\n' ' ')
[ "$listed" = "LICENSE.txt MINGW-W64-NOTICES.txt README.txt vantrel2sgf.exe " ] ||
  fail "the zip holds $listed"
unzip -p "$zip" '*/README.txt' | grep -q $'\r$' || fail "the zip's readme lacks CR LF line ends"
