#!/usr/bin/env bash
# Regenerates tests/app/corpus-outputs.sha256: the SHA-256 of every output the
# batch runner writes for the corpus of real records, which batch_runner_test
# (CorpusTest.EveryRecordWithinTheCapacitiesEndsInNewFile) compares with the
# outputs of the build under test, byte for byte. One line a record,
# "<sha256>  <record name>" as sha256sum writes it, sorted by name (bytewise).
# A record's name is its file name after its sub-folder's name and "__", as the
# test copies the corpus flat into one folder; the records beyond the
# capacities, which stop the batch, have no output and no line.
#
# Regenerate the list only when a mended fault changes an output on purpose,
# and give the reason in the commit message: which records' outputs changed,
# and what was wrong with them before. An output that changes otherwise is a
# fault in the conversion, not a list to bring up to date.
#
#   bash scripts/corpus-hashes.sh BUILD/src/app/vantrel2sgf-batch [CORPUS]
#
# The corpus is CORPUS, or where VANTREL_CORPUS says, or ../shared/corpus/sgf
# beside the clone. The records whose outputs change are listed on standard
# error.
set -euo pipefail
export LC_ALL=C  # names sorted and compared byte for byte

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BATCH_BINARY [CORPUS]" >&2
  exit 2
fi
batch=$(realpath "$1")
[ -x "$batch" ] || { echo "corpus-hashes: $1 is not an executable batch runner" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/.." && pwd)
list=$repo/tests/app/corpus-outputs.sha256
corpus=${2:-${VANTREL_CORPUS:-}}
if [ -z "$corpus" ] && [ -d "$repo/../shared/corpus/sgf" ]; then
  corpus=$repo/../shared/corpus/sgf
fi
if [ -z "$corpus" ] || [ ! -d "$corpus" ]; then
  echo "corpus-hashes: no corpus of real records (name its folder, or set VANTREL_CORPUS)" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-corpus-hashes-XXXXXX")
trap 'rm -rf "$work"' EXIT
all=$work/all
mkdir "$all"

# The corpus flat in one folder, each name after its sub-folder's name.
count=0
while IFS= read -r -d '' record; do
  flat=$(basename "$(dirname "$record")")__$(basename "$record")
  [ ! -e "$all/$flat" ] || { echo "corpus-hashes: two records named $flat" >&2; exit 1; }
  cp "$record" "$all/$flat"
  count=$((count + 1))
done < <(find "$corpus" -type f -name '*.sgf' -print0)
((count > 0)) || { echo "corpus-hashes: no records in $corpus" >&2; exit 1; }

# The batch stops at a record beyond the capacities and names it on the last
# line of its standard error: that record is left out and the batch run again
# on the others, until it converts them all.
left_out=()
while :; do
  rm -rf "$all/NewFile"
  status=0
  "$batch" "$all" >"$work/out" 2>"$work/err" </dev/null || status=$?
  ((status == 0)) && break
  stopped_at=$(tail -n 1 "$work/err")
  if ((status != 1)) || [ -z "$stopped_at" ] || [ ! -f "$all/$stopped_at" ]; then
    echo "corpus-hashes: the batch runner ended with status $status:" >&2
    cat "$work/err" >&2
    exit 1
  fi
  rm "$all/$stopped_at"
  left_out+=("$stopped_at")
done
if [ -s "$work/err" ]; then
  echo "corpus-hashes: the batch runner wrote to standard error:" >&2
  cat "$work/err" >&2
  exit 1
fi
records=$((count - ${#left_out[@]}))
if ((records > 500)); then
  echo "corpus-hashes: $records records; a batch takes at most 500" >&2
  exit 1
fi
outputs=("$all/NewFile"/*)
if ((${#outputs[@]} != records)); then
  echo "corpus-hashes: ${#outputs[@]} outputs for $records records" >&2
  exit 1
fi

(cd "$all/NewFile" && sha256sum -- *) >"$work/list"
if grep -q '^[\]' "$work/list"; then  # sha256sum's mark of an escaped name
  echo "corpus-hashes: a record's name holds a backslash or a line break" >&2
  exit 1
fi
if [ -f "$list" ]; then
  join -j 2 -a 1 -a 2 -e - -o 0,1.1,2.1 <(sort -k 2 "$list") <(sort -k 2 "$work/list") |
    awk '$2 != $3 { print "corpus-hashes: " ($2 == "-" ? "new" : $3 == "-" ? "gone" : "changed") ": " $1 }' >&2
fi
cp "$work/list" "$list"
echo "corpus-hashes: $records outputs in ${list#"$repo"/}" \
  "(left out, beyond the capacities: ${left_out[*]:-none})" >&2
