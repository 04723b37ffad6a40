#!/usr/bin/env bash
# Saves on the file systems that records travel on, each mounted fresh from an
# image: FAT32 (fusefat), exFAT (exfat-fuse on a loop device), NTFS (ntfs-3g)
# and a folder that refuses every chmod (bindfs --chmod-deny). On each, the
# bundled samples, a few records with Japanese names (ASCII names on FAT) and
# one record of each kind that is saved byte for byte as it is (copied as
# loaded, saved whole for its zero bytes, and under --utf8 saved in its own
# bytes) are converted fresh, again over their outputs, and with --utf8: the
# outputs, and what each run prints on standard output and on standard error,
# must be those of the same runs on the machine's own file system, byte for
# byte, with nothing else left beside them; and each of those outputs must be
# its record's bytes. Then a full FAT32 volume: the save fails with exit 1 and
# the record's name, and the earlier output stays.
#
#   tests/saves/file-systems.sh BATCH_RUNNER
#
# Mounting needs root and /dev/fuse (CI runs so); elsewhere the script fails
# unless VANTREL_SKIP_MOUNTS=1 says to pass over it. The images are unmounted
# and removed at the end, also when a check fails.
set -euo pipefail
runner=$(realpath "$1")
repo=$(cd "$(dirname "$0")/../.." && pwd)

if [ "$(id -u)" -ne 0 ] || [ ! -c /dev/fuse ]; then
  if [ "${VANTREL_SKIP_MOUNTS:-0}" = 1 ]; then
    echo "file systems: passed over (VANTREL_SKIP_MOUNTS=1)"
    exit 0
  fi
  echo "file systems: mounting images needs root and /dev/fuse" \
    "(VANTREL_SKIP_MOUNTS=1 passes over this test)" >&2
  exit 1
fi

work=$(mktemp -d)
mounts=()
loops=()
cleanup() {
  local m l
  for m in "${mounts[@]}"; do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done
  for l in "${loops[@]}"; do losetup -d "$l" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "file systems: $*" >&2
  exit 1
}

# Waits until `dir` is a mount point: a FUSE daemon may return before the
# kernel shows its mount. A minute, however busy the machine.
mounted() {
  local dir=$1 tries
  for tries in $(seq 1 600); do
    mountpoint -q "$dir" && return 0
    sleep 0.1
  done
  fail "$dir did not come up as a mount point"
}

# mount_image KIND IMAGE DIR: makes a fresh file system of KIND in IMAGE and
# mounts it on DIR.
mount_image() {
  local kind=$1 image=$2 dir=$3
  mkdir -p "$dir"
  case $kind in
    fat32)
      truncate -s 40M "$image"
      mkfs.vfat -F 32 -S 512 -s 1 "$image" >/dev/null
      fusefat -o rw+ "$image" "$dir" >/dev/null 2>&1
      ;;
    exfat)
      truncate -s 64M "$image"
      local loop
      loop=$(losetup -f --show "$image") || fail "no loop device for exFAT"
      loops+=("$loop")
      mkfs.exfat "$loop" >/dev/null
      mount.exfat-fuse "$loop" "$dir" >/dev/null 2>&1
      ;;
    ntfs)
      truncate -s 64M "$image"
      mkntfs -q -F -Q "$image" >/dev/null 2>&1
      ntfs-3g "$image" "$dir"
      ;;
    chmod-deny)
      mkdir -p "$image"
      bindfs --chmod-deny "$image" "$dir"
      ;;
  esac
  mounts+=("$dir")
  mounted "$dir"
}

# The records saved byte for byte as they are, one of each kind
# (as-is-records.sh): copied as loaded, saved whole for its zero bytes, and
# under --utf8 saved in its own bytes. One row each: the name, and the runs
# whose output must be the record itself.
as_is_rows=(
  "as-loaded.sgf fresh again"
  "zero-byte.sgf fresh again"
  "own-bytes.sgf fresh again utf8"
)
as_is=$work/as-is
bash "$repo/tests/saves/as-is-records.sh" "$as_is"
# Each is of its kind, as the runner tells it on the machine's own file system.
(
  mkdir "$work/kinds" && cp "$as_is"/*.sgf "$work/kinds/" && cd "$work/kinds" &&
    "$runner" --verbose . >"$work/kinds.stdout" &&
    "$runner" --utf8 . >/dev/null 2>"$work/kinds.stderr"
) || fail "the records saved as they are could not be converted"
for told in "copied as already in tree notation: as-loaded.sgf" \
  "copied as already in tree notation: own-bytes.sgf" "saved whole, as it holds a zero byte: zero-byte.sgf"; do
  grep -qxF "$told" "$work/kinds.stdout" || fail "not told: $told ($(cat "$work/kinds.stdout"))"
done
if [ "$(grep -c . "$work/kinds.stderr")" != 1 ] || ! grep -q ' own-bytes\.sgf: .*not as UTF-8$' "$work/kinds.stderr"; then
  fail "--utf8 did not tell own-bytes.sgf alone as saved in its own bytes ($(cat "$work/kinds.stderr"))"
fi

# The records: the samples, copies under other names, and those saved as
# they are.
put_records() {
  local dir=$1 kind=$2
  cp "$repo"/samples/*.sgf "$as_is"/*.sgf "$dir"/
  if [ "$kind" = fat32 ]; then
    cp "$repo/samples/japanese-comments.sgf" "$dir/meijin-sen.sgf"
    cp "$repo/samples/short.sgf" "$dir/game 2.sgf"
  else
    cp "$repo/samples/japanese-comments.sgf" "$dir/名人戦 第1局.sgf"
    cp "$repo/samples/short.sgf" "$dir/本因坊.sgf"
  fi
}

# run_three DIR OUT: the three runs in DIR, each output folder copied to
# OUT/fresh, OUT/again and OUT/utf8, with the folder's listing after each.
run_three() {
  local dir=$1 out=$2 step
  mkdir -p "$out"
  for step in fresh again utf8; do
    local option=()
    [ "$step" = utf8 ] && option=(--utf8)
    (cd "$dir" && "$runner" "${option[@]}" . >"$out/$step.stdout" 2>"$out/$step.stderr") ||
      fail "$dir: the $step run ended with $? ($(cat "$out/$step.stderr"))"
    cp -r "$dir/NewFile" "$out/$step"
    (cd "$dir" && find . -mindepth 1 | LC_ALL=C sort) >"$out/$step.listing"
    if [ "$step" != utf8 ]; then
      # Before the next run, each output of a record saved as it is made
      # longer: a save over it that left the earlier output's tail would show.
      local row
      for row in "${as_is_rows[@]}"; do
        printf 'the tail of an earlier output\r\n' >>"$dir/NewFile/${row%% *}"
      done
    fi
  done
}

kinds=(fat32 exfat ntfs chmod-deny)
for kind in "${kinds[@]}"; do
  echo "-- $kind"
  mount_image "$kind" "$work/$kind.img" "$work/$kind"
  reference="$work/reference-$kind"
  mkdir -p "$reference"
  put_records "$reference" "$kind"
  run_three "$reference" "$work/expected-$kind"
  put_records "$work/$kind" "$kind"
  run_three "$work/$kind" "$work/got-$kind"
  for step in fresh again utf8; do
    diff -r "$work/expected-$kind/$step" "$work/got-$kind/$step" ||
      fail "$kind: the $step outputs differ from the machine's own file system's"
    diff "$work/expected-$kind/$step.listing" "$work/got-$kind/$step.listing" ||
      fail "$kind: after the $step run the folder holds other files than on the machine's own file system"
    for stream in stdout stderr; do
      diff "$work/expected-$kind/$step.$stream" "$work/got-$kind/$step.$stream" >&2 ||
        fail "$kind: the $step run printed something else on its $stream"
    done
  done
  for row in "${as_is_rows[@]}"; do
    read -r name steps <<<"$row"
    for step in $steps; do
      cmp "$as_is/$name" "$work/got-$kind/$step/$name" >&2 ||
        fail "$kind: after the $step run the output of $name is not the record's bytes"
    done
  done
  echo "   fresh, again and --utf8: as on the machine's own file system;" \
    "the records saved as they are byte for byte"
done

echo "-- a full FAT32 volume"
full="$work/full"
mount_image fat32 "$work/full.img" "$full"
# A record of about 200 KB: one long comment and moves.
awk 'BEGIN {
  printf "(;GM[1]C[";
  for (k = 0; k < 200000; k++) printf "x";
  printf "]";
  for (k = 0; k < 140; k++) printf ";%s[%c%c]", (k % 2 ? "W" : "B"), 97 + k % 19, 97 + int(k / 19) % 19;
  printf ")";
}' >"$full/r.sgf"
(cd "$full" && "$runner" . >/dev/null) || fail "the full volume's first run failed"
cp "$full/NewFile/r.sgf" "$work/earlier.sgf"
dd if=/dev/zero of="$full/fill" bs=64k 2>/dev/null || true
status=0
(cd "$full" && "$runner" . >"$work/full.stdout" 2>"$work/full.stderr") || status=$?
[ "$status" -eq 1 ] || fail "a full volume: exit $status, not 1"
grep -qx "r.sgf" "$work/full.stderr" || fail "a full volume: the record is not named ($(cat "$work/full.stderr"))"
cmp -s "$work/earlier.sgf" "$full/NewFile/r.sgf" || fail "a full volume: the earlier output changed"
listing=$(cd "$full" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$listing" = "./NewFile ./NewFile/r.sgf ./fill ./r.sgf " ] ||
  fail "a full volume: left behind: $listing"
echo "   exit 1, the record named, the earlier output kept, nothing else left"
