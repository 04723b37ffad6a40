#!/usr/bin/env bash
# Times the headless batch runner on one large record against cp of the same
# file, pair by pair, and measures the runner's peak memory, for records of
# 1, 16, 64 and 256 MiB in four shapes:
#
#   comment CR LF   a game whose root holds a long comment, Japanese and
#                   English words, CR LF line breaks (converted)
#   comment LF      the same record with LF line breaks, which the load turns
#                   into CR LF (converted)
#   many games      short games with variations, as many as a record holds,
#                   with notes between them (converted)
#   as loaded       the first record with a game in tree notation after it,
#                   which makes the whole record one to save as loaded
#
#   bash bench/large_records.sh [RUNS] [SIZE_MIB...]    defaults: 7, 1 16 64 256
#   RUNNER=/path/to/vantrel2sgf-batch bash bench/large_records.sh   another build
#
# Each pair runs the runner on a folder holding only the record, then the
# runner with --utf8 on it, then cp of the record into another folder; the
# outputs are removed between runs (not timed). A first pair warms the page
# cache and is not counted. Times are wall clock; the table gives the medians,
# the ratio is the median of the pairs' ratios, runner / cp, and "utf8 x" the
# median of the ratios runner --utf8 / runner. Peak memory is the maximum
# resident set size that /usr/bin/time -v reports for one more run, without
# and with --utf8. The ns/byte column is the runner's time per byte; a flat
# column means no work grows faster than the record.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(1 16 64 256)

bash scripts/setup.sh test
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVANTREL_TEST=OFF -DVANTREL_BENCH=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target vantrel2sgf-batch make_record >/dev/null
runner=${RUNNER:-$PWD/build/release/src/app/vantrel2sgf-batch}
maker=$PWD/build/release/bench/make_record

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-large-XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/timing.sh
source bench/timing.sh

# peak_kib [OPTION]: the runner's peak resident memory in KiB on $work/run.
peak_kib() {
  rm -rf "$work/run/NewFile"
  /usr/bin/time -v "$runner" "$@" "$work/run" >/dev/null 2>"$work/time.txt" ||
    { cat "$work/time.txt" >&2; exit 1; }
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt"
}

# measure LABEL: times the runner and cp on $work/run/big.sgf and prints a row.
measure() {
  local label=$1 record=$work/run/big.sgf
  local bytes
  bytes=$(stat -c %s "$record")
  : >"$work/batch.times"
  : >"$work/cp.times"
  : >"$work/ratios"
  : >"$work/utf8.times"
  : >"$work/utf8.ratios"
  for run in $(seq 0 "$runs"); do
    rm -rf "$work/run/NewFile" "$work/copy"
    mkdir "$work/copy"
    local start batch copy utf8
    start=$(micros)
    "$runner" "$work/run" >/dev/null
    batch=$(($(micros) - start))
    rm -rf "$work/run/NewFile"
    start=$(micros)
    "$runner" --utf8 "$work/run" >/dev/null 2>&1
    utf8=$(($(micros) - start))
    start=$(micros)
    cp "$record" "$work/copy/big.sgf"
    copy=$(($(micros) - start))
    [ -s "$work/run/NewFile/big.sgf" ] || { echo "the runner wrote no output for $label" >&2; exit 1; }
    if ((run > 0)); then
      echo "$batch" >>"$work/batch.times"
      echo "$copy" >>"$work/cp.times"
      awk -v a="$batch" -v b="$copy" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/ratios"
      echo "$utf8" >>"$work/utf8.times"
      awk -v a="$utf8" -v b="$batch" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/utf8.ratios"
    fi
  done
  local peak peak_utf8
  peak=$(peak_kib)
  peak_utf8=$(peak_kib --utf8)
  awk -v l="$label" -v n="$bytes" -v b="$(median <"$work/batch.times")" \
    -v c="$(median <"$work/cp.times")" -v r="$(median <"$work/ratios")" -v p="$peak" \
    -v u="$(median <"$work/utf8.times")" -v x="$(median <"$work/utf8.ratios")" -v q="$peak_utf8" 'BEGIN {
      printf "| %-13s | %8.1f | %9.1f | %7.1f | %5.2f | %9.0f | %7.2f | %5.2f | %7.1f | %6.2f | %9.0f |\n",
        l, n / 1048576, b / 1000, c / 1000, r, p / 1024, p * 1024 / n, b * 1000 / n,
        u / 1000, x, q / 1024 }'
}

echo "runner: $runner; $runs timed pairs each"
echo "| record        | size MiB | runner ms |   cp ms | ratio | peak MiB | peak/size | ns/byte | utf8 ms | utf8 x | utf8 peak |"
echo "|---------------|---------:|----------:|--------:|------:|---------:|----------:|--------:|--------:|-------:|----------:|"
for size in "${sizes[@]}"; do
  bytes=$((size << 20))
  rm -rf "$work/run" && mkdir "$work/run"
  "$maker" root_comment "$bytes" >"$work/comment.sgf"

  cp "$work/comment.sgf" "$work/run/big.sgf"
  measure "comment CR LF"
  tr -d '\r' <"$work/comment.sgf" >"$work/run/big.sgf"
  measure "comment LF"
  "$maker" many_games "$bytes" >"$work/run/big.sgf"
  measure "many games"

  { cat "$work/comment.sgf"; printf '\r\n(;GM[1]SZ[19];B[pd];W[dp]\r\n(;B[pp];W[dd])\r\n(;B[dd];W[pp]))\r\n'; } >"$work/run/big.sgf"
  measure "as loaded"
done
