#!/usr/bin/env bash
# The outputs that are their record's bytes, byte for byte: a record in tree
# notation copied as loaded, a record holding a zero byte saved whole, and,
# with --utf8, an output saved in its own bytes. Each record is about 4 MiB
# and stands alone in a folder of its own.
#
#   A. The kernel fills the output where the file system can copy (FICLONE or
#      copy_file_range): under strace, fewer than 1 MiB of the whole run go
#      through write, pwrite64 and writev, and the output is the record's
#      bytes; once more with an earlier output standing at the name. Where a
#      file system cannot copy in the kernel (cp under strace copies a record
#      beside the test's records with neither call succeeding), A is passed
#      over, saying why.
#   B. A record changed after it was loaded, right when its save creates the
#      temporary output file (change_record_at_save.c, preloaded into the
#      batch runner): truncated to different, shorter bytes, or overwritten
#      with as many different bytes and given an older modification time, or
#      replaced by another file renamed over its name. The output is always
#      the bytes loaded, never the newer ones, and the batch exits 0. A case
#      whose change was not made (the preloaded library's note of it is
#      missing, or the record does not hold the newer bytes) fails. Each
#      change is made with /proc and without it (so that the save takes a
#      named temporary file).
#
#   tests/saves/kernel-copy.sh BATCH_RUNNER
#
# Part A needs strace. Hiding /proc needs a mount namespace (root); elsewhere
# that half of B fails unless VANTREL_SKIP_MOUNTS=1 says to pass over it. Every
# case runs, and the failed ones are named at the end.
set -euo pipefail
runner=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "kernel copy: $*" >&2
  exit 1
}
command -v strace >/dev/null || fail "strace is missing (scripts/setup.sh test installs it)"

cc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$work/change.so" "$here/change_record_at_save.c" -ldl

# A comment of LINES lines of 32 bytes, each ending in CR LF and numbered, so
# that no two pieces of the record are alike.
comment() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "line %07d of a long comment\r\n", i }'
}
# A game in tree notation, CR LF line breaks only, with variations, and a
# comment of LINES lines.
tree_game() {
  printf '(;GM[1]FF[4]SZ[19]C[note\r\n'
  comment "$1"
  printf 'line two];B[pd]\r\n(;W[dp];B[pp])\r\n(;W[dd]))\r\n'
}

# The three kinds of output that are their record's bytes: the record (4 MiB
# and a little), the runner's option, and the line --verbose gives for it.
mkdir "$work/records"
tree_game 131072 >"$work/records/as-loaded"
{ printf '\xFF\xFE' && tree_game 65536 | iconv -f ASCII -t UTF-16LE; } >"$work/records/zero-byte"
{
  printf '(;GM[1]CA[Big5]C[\xFFxyz\r\nmore\r\n'
  comment 131072
  printf '];B[aa]\r\n(;W[bb])\r\n(;W[cc]))\r\n'
} >"$work/records/own-bytes"
declare -A option=([as-loaded]="" [zero-byte]="" [own-bytes]="--utf8")
declare -A said=(
  [as-loaded]="copied as already in tree notation: r.sgf"
  [zero-byte]="saved whole, as it holds a zero byte: r.sgf"
  [own-bytes]="copied as already in tree notation: r.sgf"
)

# batch KIND DIR PREFIX...: runs the batch runner under PREFIX on the record
# DIR/records/r.sgf of kind KIND, and checks its exit status, what it said
# and that its output folder holds the output alone. Standard output and
# error are kept in DIR.
batch() {
  local kind=$1 dir=$2
  shift 2
  local status=0
  # shellcheck disable=SC2086 # the option, when there is one, is one word
  (cd "$dir/records" && "$@" "$runner" --verbose ${option[$kind]} . \
    >"$dir/stdout" 2>"$dir/stderr" </dev/null) || status=$?
  [ "$status" -eq 0 ] || fail "exit $status, not 0 ($(cat "$dir/stderr"))"
  grep -qxF "${said[$kind]}" "$dir/stdout" || fail "--verbose said: $(cat "$dir/stdout")"
  if [ "$kind" = own-bytes ]; then
    grep -q '^vantrel2sgf-batch: r\.sgf: .*saved as it is, not as UTF-8$' "$dir/stderr" ||
      fail "not said to be saved in its own bytes ($(cat "$dir/stderr"))"
  elif grep -q '^vantrel2sgf-batch:' "$dir/stderr"; then
    fail "standard error: $(cat "$dir/stderr")"
  fi
  local listing
  listing=$(cd "$dir/records/NewFile" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
  [ "$listing" = "./r.sgf " ] || fail "the output folder holds $listing"
}

# A folder for a case, with the record of KIND as records/r.sgf, the only
# record there.
new_case() {
  local dir=$1 kind=$2
  mkdir -p "$dir/records/NewFile"
  cp "$work/records/$kind" "$dir/records/r.sgf"
}

failed=()
# run NAME FUNCTION ARGUMENTS...: one case in a subshell of its own, which any
# failing command ends; a failure is noted and the next case goes on.
run() {
  local name=$1
  shift
  set +e
  (
    set -e
    # shellcheck disable=SC2317 # called by the case's functions
    fail() {
      echo "kernel copy: $name: $*" >&2
      exit 1
    }
    "$@"
  )
  local status=$?
  set -e
  [ "$status" -eq 0 ] || failed+=("$name")
}

# --- A: the kernel fills the output ---

# The bytes the calls that write from memory returned, in all, in a log of
# strace -f: whole calls, and calls finished after another thread's.
written_bytes() {
  awk '/(^|[^a-z0-9_])(write|pwrite64|writev)\(|<\.\.\. (write|pwrite64|writev) resumed>/ {
         if (match($0, /\) += [0-9]+$/)) {
           n = substr($0, RSTART); sub(/^\) += /, "", n); total += n
         }
       }
       END { printf "%d\n", total }' "$1"
}

# How the kernel copied, in a log of strace: "FICLONE" when a clone succeeded,
# "copy_file_range" when a copy gave bytes, or nothing.
kernel_copies() {
  local ways=()
  if grep -q 'FICLONE.*) = 0$' "$1"; then ways+=(FICLONE); fi
  if grep -Eq 'copy_file_range\(.*\) = [1-9][0-9]*$' "$1"; then ways+=(copy_file_range); fi
  echo "${ways[*]}"
}

# kernel_fill NAME KIND EARLIER: the run under strace, with an earlier output
# standing at the name or not.
kernel_fill() {
  local dir="$work/A/$1" kind=$2 earlier=$3
  new_case "$dir" "$kind"
  if [ "$earlier" = yes ]; then
    printf '(;GM[1]C[an earlier output])\r\n' >"$dir/records/NewFile/r.sgf"
  fi
  batch "$kind" "$dir" strace -f -s 0 -o "$dir/strace.log" \
    -e trace=write,pwrite64,writev,copy_file_range,ioctl
  cmp -s "$dir/records/r.sgf" "$dir/records/NewFile/r.sgf" || fail "the output is not the record's bytes"
  local bytes
  bytes=$(written_bytes "$dir/strace.log")
  [ "$bytes" -lt 1048576 ] ||
    fail "$bytes bytes written from memory (write, pwrite64, writev) for a record of" \
      "$(stat -c %s "$dir/records/r.sgf"): the kernel did not fill the output"
  local copies
  copies=$(kernel_copies "$dir/strace.log")
  echo "   $1: $bytes bytes written from memory, the rest by ${copies:-no call traced}," \
    "the output the record's bytes"
  rm -rf "$dir"
}

file_system=$(df --output=fstype "$work" | tail -n 1)
echo "   the test's folders: $work, on $file_system"
mkdir -p "$work/probe"
probe_status=0
strace -f -o "$work/probe/strace.log" -e trace=copy_file_range,ioctl \
  cp "$work/records/as-loaded" "$work/probe/copy" 2>"$work/probe/stderr" || probe_status=$?
[ "$probe_status" -eq 0 ] || fail "strace cp: exit $probe_status ($(cat "$work/probe/stderr"))"
cmp -s "$work/records/as-loaded" "$work/probe/copy" || fail "strace cp: the copy differs"
copies=$(kernel_copies "$work/probe/strace.log")
if [ -z "$copies" ]; then
  echo "   A passed over: cp copies on $file_system with neither FICLONE nor copy_file_range:"
  grep -E 'FICLONE|copy_file_range' "$work/probe/strace.log" | sed 's/^/     /' ||
    echo "     (cp made neither call)"
else
  echo "   A: cp copies on $file_system by $copies"
  # name                  kind       an earlier output
  for row in \
    "as-loaded            as-loaded  no" \
    "zero-byte            zero-byte  no" \
    "own-bytes            own-bytes  no" \
    "as-loaded-replacing  as-loaded  yes"; do
    read -r name kind earlier <<<"$row"
    run "A $name" kernel_fill "$name" "$kind" "$earlier"
  done
fi

# --- B: a record changed between load and save is saved as loaded ---

# changed_at_save WAY MODE KIND PREFIX...: the record of KIND changed in MODE
# as its save begins, the batch run under PREFIX.
changed_at_save() {
  local way=$1 mode=$2 kind=$3
  shift 3
  local dir="$work/B/$way/$mode/$kind"
  new_case "$dir" "$kind"
  local record="$dir/records/r.sgf"
  # A modification time of its own, which no clock sets at the change.
  touch -d @1500000000 "$record"
  cp "$record" "$dir/original"
  # Different bytes: as many, or half as many.
  tr 'e' 'E' <"$record" >"$dir/newer"
  if [ "$mode" = shorter ]; then
    head -c "$(($(stat -c %s "$record") / 2))" "$dir/newer" >"$dir/newer.short"
    mv "$dir/newer.short" "$dir/newer"
  fi
  ! cmp -s "$dir/original" "$dir/newer" || fail "the newer bytes are the record's"
  cp "$dir/newer" "$dir/with"
  local inode
  inode=$(stat -c %i "$record")

  batch "$kind" "$dir" "$@" env CHANGE_RECORD="$record" CHANGE_MODE="$mode" \
    CHANGE_WITH="$dir/with" CHANGE_MARKER="$dir/marker" LD_PRELOAD="$work/change.so"

  # The change was made, as it was meant.
  [ "$(head -n 1 "$dir/marker" 2>/dev/null)" = "$mode" ] || fail "the record was not changed at the save"
  cmp -s "$dir/newer" "$record" || fail "the record does not hold the newer bytes"
  if [ "$mode" = replaced ]; then
    [ "$(stat -c %i "$record")" != "$inode" ] || fail "the record was not replaced"
  else
    [ "$(stat -c %i "$record")" = "$inode" ] || fail "the record is another file"
  fi
  cmp -s "$dir/original" "$dir/records/NewFile/r.sgf" ||
    fail "the output is not the bytes loaded ($(stat -c %s "$dir/records/NewFile/r.sgf") bytes;" \
      "loaded $(stat -c %s "$dir/original"), newer $(stat -c %s "$dir/newer"))"
  echo "   $way, $mode, $kind (at the $(sed -n 2p "$dir/marker") file):" \
    "the output the bytes loaded, exit 0"
  rm -rf "$dir"
}

if [ "$(id -u)" -eq 0 ]; then
  ways=(with-proc without-proc)
elif [ "${VANTREL_SKIP_MOUNTS:-0}" = 1 ]; then
  ways=(with-proc)
  echo "   B without /proc: passed over (VANTREL_SKIP_MOUNTS=1)"
else
  ways=(with-proc)
  failed+=("B without /proc: hiding /proc needs root (VANTREL_SKIP_MOUNTS=1 passes over it)")
fi
for way in "${ways[@]}"; do
  prefix=()
  # A fresh mount namespace with an empty /proc over the real one.
  [ "$way" = with-proc ] || prefix=(unshare -m sh -c 'mount -t tmpfs none /proc && exec "$@"' sh)
  for mode in shorter same-size replaced; do
    for kind in as-loaded zero-byte own-bytes; do
      run "B $way $mode $kind" changed_at_save "$way" "$mode" "$kind" "${prefix[@]}"
    done
  done
done

if ((${#failed[@]})); then
  printf 'kernel copy: failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
