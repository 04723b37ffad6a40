#!/usr/bin/env bash
# The output folder swapped for a link to the records' own folder while a save
# is under way (swap_folder_at_first_write.c, preloaded into the batch
# runner), with /proc and without it (so that the save takes a named
# temporary file): every record stays as it was, the batch stops at the next
# save with the create error and exit 1, and no temporary file is left
# anywhere.
#
#   tests/saves/folder-swap.sh BATCH_RUNNER
#
# Hiding /proc needs a mount namespace (root); elsewhere that half fails
# unless VANTREL_SKIP_MOUNTS=1 says to pass over it.
set -euo pipefail
runner=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "folder swap: $*" >&2
  exit 1
}

cc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$work/swap.so" "$here/swap_folder_at_first_write.c" -ldl

# check WAY COMMAND...: the records, the swapped run, the checks.
check() {
  local way=$1
  shift
  local dir="$work/$way"
  mkdir -p "$dir/NewFile"
  # Variations inline: each output differs from its record.
  printf '(;GM[1];B[aa](;W[cc]);W[bb];B[dd])' >"$dir/a.sgf"
  printf '(;GM[1];B[cc](;W[ee];B[ff]);W[dd])' >"$dir/b.sgf"
  printf '(;GM[1];B[ee]C[\x83\x5C](;W[aa]);W[ff])' >"$dir/c.sgf"
  mkdir -p "$work/originals"
  cp "$dir"/*.sgf "$work/originals/"
  local status=0
  # Preloaded into the runner alone, not into what starts it.
  (cd "$dir" && "$@" env SWAP_FOLDER="$dir" LD_PRELOAD="$work/swap.so" "$runner" . \
    >"$work/$way.stdout" 2>"$work/$way.stderr") || status=$?
  [ "$status" -eq 1 ] || fail "$way: exit $status, not 1 ($(cat "$work/$way.stderr"))"
  [ -L "$dir/NewFile" ] || fail "$way: the folder was not swapped"
  local record
  for record in a b c; do
    cmp -s "$work/originals/$record.sgf" "$dir/$record.sgf" || fail "$way: the record $record.sgf changed"
  done
  # The create error for the save after the swap, naming the output there.
  grep -q "^ファイル ./NewFile/[abc].sgf を作成できません" "$work/$way.stderr" ||
    fail "$way: no create error ($(cat "$work/$way.stderr"))"
  # Only what the test made: the records, the link, the moved folder and the
  # one output saved into it before the batch stopped.
  local listing
  listing=$(cd "$dir" && find . -mindepth 1 | LC_ALL=C sort | sed 's,^\./Away/[abc]\.sgf$,./Away/OUTPUT,' | tr '\n' ' ')
  [ "$listing" = "./Away ./Away/OUTPUT ./NewFile ./a.sgf ./b.sgf ./c.sgf " ] ||
    fail "$way: the folders hold $listing"
  echo "   $way: the records kept, the create error, exit 1, nothing left behind"
}

check "with-proc"
if [ "$(id -u)" -eq 0 ]; then
  # A fresh mount namespace with an empty /proc over the real one.
  check "without-proc" unshare -m sh -c 'mount -t tmpfs none /proc && exec "$@"' sh
elif [ "${VANTREL_SKIP_MOUNTS:-0}" = 1 ]; then
  echo "   without /proc: passed over (VANTREL_SKIP_MOUNTS=1)"
else
  fail "hiding /proc needs root (VANTREL_SKIP_MOUNTS=1 passes over it)"
fi
