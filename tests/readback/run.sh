#!/usr/bin/env bash
# Converts a copy of samples/ with the batch runner and reads every converted
# file back with @sabaki/sgf (readback.js); a record with a fixture here is
# compared with it: root node, move tree and every comment. Then converts them
# again with --utf8 and reads those outputs back with two readers no one here
# wrote: @sabaki/sgf with no charset detector must read the same trees as from
# the Shift-JIS outputs (utf8.js), and Debian's sgf2dg must turn each into
# diagrams within 10 seconds (on Shift-JIS, a "\" as a character's second byte
# before "]" leaves it looping). Last, games.js checks whole games: the corpus
# of real records as it is and written in the inline layout, and random
# collections in the inline layout, each output read with @sabaki/sgf as the
# same games as the record (it finds the corpus where scripts/test.sh does:
# VANTREL_CORPUS, or ../shared/corpus/sgf beside the clone).
#
#   bash tests/readback/run.sh BUILD/src/app/vantrel2sgf-batch
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BATCH_BINARY" >&2
  exit 2
fi
batch=$(realpath "$1")
[ -x "$batch" ] || { echo "readback: $1 is not an executable batch runner" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
corpus=${VANTREL_CORPUS:-}
if [ -z "$corpus" ] && [ -d "$repo/../shared/corpus/sgf" ]; then
  corpus=$repo/../shared/corpus/sgf
fi
[ -n "$corpus" ] && [ -d "$corpus" ] ||
  { echo "readback: no corpus of real records (set VANTREL_CORPUS to its folder)" >&2; exit 2; }

command -v node >/dev/null && command -v npm >/dev/null && command -v sgf2dg >/dev/null ||
  { echo "readback: node, npm and sgf2dg are needed (bash scripts/setup.sh test)" >&2; exit 2; }
(cd "$here" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error >/dev/null)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$repo"/samples/*.sgf "$work"/
"$batch" "$work"
node "$here/readback.js" "$repo/samples" "$work/NewFile"

mkdir "$work/utf8"
cp "$repo"/samples/*.sgf "$work/utf8"/
"$batch" --utf8 "$work/utf8" >/dev/null
node "$here/utf8.js" "$work/NewFile" "$work/utf8/NewFile"

failures=0
for output in "$work"/utf8/NewFile/*.sgf; do
  name=$(basename "$output")
  if (cd "$work" && timeout 10 sgf2dg -o "$work/diagrams" "$output" >"$work/sgf2dg.log" 2>&1); then
    echo "sgf2dg: $name: diagrams of the --utf8 output"
  else
    echo "sgf2dg: $name: FAILED (status $?, 124 after 10 seconds)" >&2
    tail -n 5 "$work/sgf2dg.log" >&2
    failures=$((failures + 1))
  fi
done

games=0
node "$here/games.js" "$batch" "$corpus" || games=$?
exit $((failures > 0 || games != 0))
