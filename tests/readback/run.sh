#!/usr/bin/env bash
# Converts a copy of samples/ with the batch runner and reads every converted
# file back with @sabaki/sgf (readback.js); a record with a fixture here is
# compared with it: root node, move tree and every comment.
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

command -v node >/dev/null && command -v npm >/dev/null ||
  { echo "readback: node and npm are needed (bash scripts/setup.sh test)" >&2; exit 2; }
(cd "$here" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error >/dev/null)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$repo"/samples/*.sgf "$work"/
"$batch" "$work"
node "$here/readback.js" "$repo/samples" "$work/NewFile"
