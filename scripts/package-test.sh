#!/usr/bin/env bash
# The packages as a user gets them, built twice from the sources under test
# (the last commit with the work tree's changes to tracked files) in two
# temporary clones at paths of different lengths; both builds must give the
# same bytes (diffoscope shows why they do not). The first build's packages
# are then checked and copied into build/packages:
# - the Debian package: unpacked into a temporary root, its batch runner run
#   on a copy of the samples and the output compared with tests/samples/NewFile
#   byte for byte; its programs built with Debian's hardening
#   (hardening-check), its AppStream metadata validated (appstreamcli, with
#   its launchable the package's desktop entry and its releases the
#   changelog's), its desktop entry validated, its man pages formatted
#   with every groff warning on, and lintian (no errors, and none of the tags
#   of an unhardened or unstripped build);
# - the Windows zip: the window program, the console batch runner, their
#   readme and the licences. (The Wine test converts the samples with the
#   zip's batch runner. The build
#   itself, scripts/windows-build.sh, requires the program to be loaded at a
#   random address with its data not executable.)
# - the Windows installer, read with msitools: its summary (the sources' date,
#   64-bit, per-user), its files (the zip's, byte for byte), its folder, its
#   properties, its upgrade of older versions, its two Start menu shortcuts
#   and its four Explorer verbs. (The Wine test installs it, uses it, upgrades
#   it and removes it.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

fail() {
  echo "package-test: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rev=$(git -c user.name=package-test -c user.email=package-test@localhost stash create)
rev=${rev:-HEAD}
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
first=$work/a/vantrel2sgf
second=$work/a-longer-path/vantrel2sgf-second-build
# The second build's wixl starts two seconds later: an installer stamped
# with the time of its build, not SOURCE_DATE_EPOCH, then differs whatever
# the machine's speed.
mkdir "$work/later"
printf '#!/bin/sh\nsleep 2\nexec %s "$@"\n' "$(command -v wixl)" >"$work/later/wixl"
chmod +x "$work/later/wixl"
for clone in "$first" "$second"; do
  git clone -q --shared --no-checkout . "$clone"
  git -C "$clone" checkout -q --detach "$rev"
  path=$PATH
  [ "$clone" = "$first" ] || path=$work/later:$PATH
  (cd "$clone" && PATH=$path bash scripts/package.sh >/dev/null) || fail "scripts/package.sh failed in $clone"
done

version=$(sed -n 's/^#define VANTREL_VERSION "\(.*\)"$/\1/p' "$first/build/package-linux/src/app/generated/app/Version.h")
deb_name=vantrel2sgf_${version}_$(dpkg --print-architecture).deb
zip_name=vantrel2sgf-${version}-windows-x64.zip
msi_name=vantrel2sgf-${version}-windows-x64.msi
for name in "$deb_name" "$zip_name" "$msi_name"; do
  [ -f "$first/build/packages/$name" ] || fail "no $name"
  if ! cmp -s "$first/build/packages/$name" "$second/build/packages/$name"; then
    diffoscope --text - "$first/build/packages/$name" "$second/build/packages/$name" | head -200 || true
    fail "two builds of one commit give two different $name"
  fi
  echo "package-test: two builds at two paths give the same $name: $(cut -d' ' -f1 "$first/build/packages/$name.sha256")"
done
mkdir -p build/packages
cp "$first"/build/packages/* build/packages/
deb=build/packages/$deb_name
zip=build/packages/$zip_name
msi=build/packages/$msi_name

root=$work/root
dpkg-deb -x "$deb" "$root"
echo "package-test: $deb ($(stat -c %s "$deb") bytes) depends on: $(dpkg-deb -f "$deb" Depends)"

for program in vantrel2sgf vantrel2sgf-batch; do
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version)" = "$program $version" ] ||
    fail "$program --version does not say $version"
done

# Debian's hardening. Control-flow protection (x86 only) needs every object
# linked in to be marked for it; where the C library's own start files are not
# (Debian 12), no program linked with them can be, so it is checked on this
# project's own objects instead.
cf_option=
case $(dpkg --print-architecture) in
  amd64 | i386) ;;
  *) cf_option=--nocfprotection ;;
esac
if [ -z "$cf_option" ] && ! readelf -n "$(gcc -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT, SHSTK'; then
  cf_option=--nocfprotection
  unmarked=$(find "$first/build/package-linux" -name '*.o' -exec sh -c \
    'readelf -n "$1" | grep -q "x86 feature: IBT, SHSTK" || echo "$1"' sh {} \;)
  [ -z "$unmarked" ] || fail "objects built without control-flow protection: $unmarked"
  echo "package-test: the C library's Scrt1.o is not marked for control-flow protection;" \
    "every object of the programs is"
fi
hardening-check $cf_option "$root"/usr/bin/* || fail "hardening-check finds an unhardened program"

mkdir "$work/records"
cp samples/*.sgf "$work/records/"
(cd "$work" && root/usr/bin/vantrel2sgf-batch records >/dev/null) || fail "the unpacked batch runner failed"
diff -r tests/samples/NewFile "$work/records/NewFile" --exclude=.gitattributes ||
  fail "the unpacked batch runner's output differs from tests/samples/NewFile"
echo "package-test: the unpacked vantrel2sgf-batch converted the samples byte for byte"

# The AppStream metadata, by which software centres list the package: the one
# file in share/metainfo, named for its component's id, a desktop application
# launched by the desktop entry the package installs (the only one, the one
# validated below). appstreamcli (Debian 12's) validates the file and the
# unpacked tree (validate-tree also looks for the launchable's entry there)
# offline and finds nothing at all to say, not even a pedantic note. Its
# licences are the ones below, its name the entry's, and its releases are the
# package's changelog entries: the same versions, newest first, on the days
# of their trailer lines.
metainfo_files=("$root"/usr/share/metainfo/*)
((${#metainfo_files[@]} == 1)) || fail "share/metainfo holds ${metainfo_files[*]##*/}, not one file"
metainfo=${metainfo_files[0]}
xpath() { xmllint --xpath "$1" "$metainfo" 2>/dev/null; }
id=$(xpath 'string(/component/id)')
[ "${metainfo##*/}" = "$id.metainfo.xml" ] || fail "the metainfo file ${metainfo##*/} is not named for its id '$id'"
[ "$(xpath 'string(/component/@type)')" = desktop-application ] || fail "$id is not a desktop-application"
for tool in validate validate-tree; do
  target=$metainfo
  [ "$tool" = validate ] || target=$root
  status=0
  report=$(appstreamcli "$tool" --pedantic --no-net "$target" 2>&1) || status=$?
  if [ "$status" != 0 ] || grep -qE '^ *[EWIP]: ' <<<"$report"; then
    fail "appstreamcli $tool --pedantic --no-net ${target#"$work"/} (exit status $status): $report"
  fi
done
echo "package-test: appstreamcli validate and validate-tree find nothing to note in $id.metainfo.xml"
launchable=$(xpath 'string(/component/launchable[@type="desktop-id"])')
entries=$(cd "$root/usr/share/applications" && ls)
[ "$entries" = "$launchable" ] ||
  fail "$id launches '$launchable', but the package's desktop entries are: $entries"
for field in metadata_license=FSFAP project_license=MIT content_rating/@type=oars-1.1 \
  "developer_name=The vantrel2sgf developers" \
  "name[not(@xml:lang)]=$(sed -n '/^\[Desktop Entry\]$/,/^\[/ s/^Name=//p' "$root/usr/share/applications/$launchable")"; do
  value=$(xpath "string(/component/${field%%=*})")
  [ "$value" = "${field#*=}" ] || fail "$id: ${field%%=*} is '$value', not '${field#*=}'"
done
[ "$(xpath 'count(/component/content_rating/*)')" = 0 ] || fail "$id: the content rating is not empty"
zcat "$root/usr/share/doc/vantrel2sgf/changelog.gz" >"$work/changelog"
changelog_releases=$(dpkg-parsechangelog -l "$work/changelog" --all --format rfc822 |
  sed -n 's/^Version: //p; s/^Date: [A-Za-z]*, //p' |
  while read -r release_version && read -r day month year _; do
    echo "$release_version $(date -u -d "$day $month $year" +%F)"
  done)
[ -n "$changelog_releases" ] || fail "no entries read from the package's changelog"
metainfo_releases=$(for ((i = 1; i <= $(xpath 'count(/component/releases/release)'); i++)); do
  echo "$(xpath "string(/component/releases/release[$i]/@version)") $(xpath "string(/component/releases/release[$i]/@date)")"
done)
[ "$metainfo_releases" = "$changelog_releases" ] ||
  fail "$id's releases ($(paste -sd, - <<<"$metainfo_releases")) are not the changelog's ($(paste -sd, - <<<"$changelog_releases"))"
[ "${metainfo_releases%% *}" = "$version" ] || fail "$id's newest release is not $version"
echo "package-test: $id launches $launchable; its releases are the changelog's: $(paste -sd, - <<<"$metainfo_releases")"

desktop=$root/usr/share/applications/$launchable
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

echo "package-test: lintian --display-info $deb"
status=0
findings=$(lintian --display-info --fail-on error "$deb" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$findings" || true
[ "$status" = 0 ] || fail "lintian finds errors"
for tag in hardening-no-bindnow hardening-no-fortify-functions binary-has-unneeded-section; do
  ! grep -q "$tag" <<<"$findings" || fail "lintian: $tag"
done

echo "package-test: $zip ($(stat -c %s "$zip") bytes):"
unzip -l "$zip"
listed=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | sort | tr '\n' ' ')
[ "$listed" = "LICENSE.txt MINGW-W64-NOTICES.txt README.txt vantrel2sgf-batch.exe vantrel2sgf.exe " ] ||
  fail "the zip holds $listed"
unzip -p "$zip" '*/README.txt' | grep -q $'\r$' || fail "the zip's readme lacks CR LF line ends"

# The installer, read with msitools: no Wine is needed to see a fault here
# (scripts/windows-test-msi.sh installs it under Wine).
echo "package-test: $msi ($(stat -c %s "$msi") bytes), tables: $(msiinfo tables "$msi" | sort | tr '\n' ' ')"
msi_table() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
# msi_rows TABLE WHAT: each line of standard input must be a row of TABLE.
msi_rows() {
  local table=$1 what=$2 rows row
  rows=$(msi_table "$table") || fail "the installer has no $table table"
  while IFS= read -r row; do
    grep -qxF -- "$row" <<<"$rows" || fail "the installer's $table table lacks $what: $(tr '\t' '|' <<<"$row")"
  done
}
# The summary: the sources' date, 64-bit, compressed, no administrator rights
# asked (word count bit 8).
summary=$(TZ=UTC msiinfo suminfo "$msi")
stamp=$(TZ=UTC date -d "@$SOURCE_DATE_EPOCH" '+%a %b %e %H:%M:%S %Y')
for line in "Created: $stamp" "Last saved: $stamp" "Template: x64;1033"; do
  grep -qxF "$line" <<<"$summary" || fail "msiinfo suminfo does not show '$line': $summary"
done
word_count=$(sed -n 's/^Source: \([0-9]*\) .*/\1/p' <<<"$summary")
(((word_count & 10) == 10)) || fail "the installer's word count is $word_count: not compressed and per-user"
echo "package-test: msiinfo suminfo: created $stamp (SOURCE_DATE_EPOCH), x64, per-user"
# Its files, byte for byte the zip's.
mkdir "$work/msi-files" "$work/zip-files"
msiextract -C "$work/msi-files" "$msi" >/dev/null
unzip -q -j "$zip" -d "$work/zip-files"
diff -r "$work/zip-files" "$work/msi-files/Programs/vantrel2sgf" ||
  fail "the installer's files are not the zip's (in Programs\\vantrel2sgf)"
printf '%s\n' 'INSTALLDIR	UserPrograms	vantrel2sgf' 'UserPrograms	LocalAppDataFolder	Programs' |
  msi_rows Directory "%LOCALAPPDATA%\\Programs\\vantrel2sgf"
printf '%s\n' "ProductVersion	$version" 'UpgradeCode	{558DC156-3EDA-46C8-872E-954D4E91F765}' \
  'Manufacturer	The vantrel2sgf developers' 'ARPPRODUCTICON	vantrel2sgf.ico' | msi_rows Property "a property"
# A newer version replaces an older one: found by the upgrade code, removed
# before the new one is installed.
printf '%s\n' "{558DC156-3EDA-46C8-872E-954D4E91F765}		$version		1		WIX_UPGRADE_DETECTED" |
  msi_rows Upgrade "the older versions"
msi_table InstallExecuteSequence | grep -q '^RemoveExistingProducts	' ||
  fail "the installer does not remove an older version"
# The Start menu and Explorer's verbs (Root 1 is HKCU).
program='[#vantrel2sgf.exe]'
msi_table Shortcut | cut -f 1-6,9,12 | tr '\t' '|' >"$work/shortcuts"
printf '%s\n' "WindowShortcut|ProgramMenuFolder|Vantrel to SGF|StartMenu|$program||vantrel2sgf.ico|PersonalFolder" \
  "Utf8Shortcut|ProgramMenuFolder|Vantrel to SGF (UTF-8)|StartMenu|$program|--utf8|vantrel2sgf.ico|PersonalFolder" |
  diff - "$work/shortcuts" || fail "the installer's shortcuts are not the two above"
msi_table Registry | cut -f 2-5 | grep -F 'Directory\' | sort >"$work/verbs"
for shell in 'Directory\shell' 'Directory\Background\shell'; do
  folder='"%1"'
  [ "$shell" = 'Directory\shell' ] || folder='"%V\."'
  for verb in vantrel2sgf vantrel2sgf.utf8; do
    label='Convert Vantrel records to SGF' options='--'
    [ "$verb" = vantrel2sgf ] || label+=' (UTF-8)' options='--utf8 --'
    printf '1\tSoftware\\Classes\\%s\\%s\t\t%s\n' "$shell" "$verb" "$label"
    printf '1\tSoftware\\Classes\\%s\\%s\tIcon\t%s,0\n' "$shell" "$verb" "$program"
    printf '1\tSoftware\\Classes\\%s\\%s\\command\t\t"%s" %s %s\n' "$shell" "$verb" "$program" "$options" "$folder"
  done
done | sort | diff - "$work/verbs" || fail "the installer's Explorer verbs are not the ones above"
echo "package-test: the installer holds the zip's files, the two shortcuts, the four Explorer verbs" \
  "and the upgrade of older versions"
