#!/usr/bin/env bash
# Times the headless batch runner converting a folder of 500 realistic records
# against cp of the same files into a folder, and measures the runner's peak
# memory on one 64 MB record.
#
#   bash bench/batch_timing.sh [RUNS]      RUNS timed runs of each (default 7)
#   RUNNER=/path/to/vantrel2sgf-batch bash bench/batch_timing.sh   another build
#
# Each run starts from a fresh copy of the records (the copying is not timed);
# a first run of each warms the page cache and is not counted. Times are wall
# clock, medians over the runs; the ratio is runner / cp. Peak memory is the
# maximum resident set size that /usr/bin/time -v reports.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}

bash scripts/setup.sh test
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVANTREL_TEST=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target vantrel2sgf-batch >/dev/null
runner=${RUNNER:-$PWD/build/release/src/app/vantrel2sgf-batch}

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

micros() { echo "${EPOCHREALTIME/./}"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak_kb() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }

mkdir "$work/records"
for k in $(seq 1 500); do
  LC_ALL=C awk -v seed="$k" -f bench/vantrel_records.awk >"$work/records/game$(printf %03d "$k").sgf"
done
echo "500 records, $(du -sk "$work/records" | cut -f1) KiB, $(cat "$work/records"/*.sgf | wc -c) bytes"

: >"$work/batch.times"
: >"$work/cp.times"
for run in $(seq 0 "$runs"); do
  rm -rf "$work/batch" "$work/copy"
  cp -r "$work/records" "$work/batch"
  mkdir -p "$work/copy/NewFile"

  start=$(micros)
  "$runner" "$work/batch" >/dev/null
  batch=$(($(micros) - start))
  start=$(micros)
  cp "$work/batch"/*.sgf "$work/copy/NewFile/"
  copy=$(($(micros) - start))

  [ "$(ls "$work/batch/NewFile" | wc -l)" -eq 500 ] || { echo "the runner did not write 500 files" >&2; exit 1; }
  if ((run > 0)); then
    echo "$batch" >>"$work/batch.times"
    echo "$copy" >>"$work/cp.times"
  fi
done
batch_median=$(median <"$work/batch.times")
cp_median=$(median <"$work/cp.times")
echo "runner: median $(awk -v t="$batch_median" 'BEGIN { printf "%.1f", t / 1000 }') ms over $runs runs ($(sort -n "$work/batch.times" | tr '\n' ' ')us)"
echo "cp:     median $(awk -v t="$cp_median" 'BEGIN { printf "%.1f", t / 1000 }') ms over $runs runs ($(sort -n "$work/cp.times" | tr '\n' ' ')us)"
echo "ratio runner / cp: $(awk -v a="$batch_median" -v b="$cp_median" 'BEGIN { printf "%.2f", a / b }')"

# Peak memory. The baseline is the 500-record batch; then one record of 64 MB
# (a game whose root holds a long game comment), converted; the same with LF
# line breaks, which the load turns into CR LF; and the converted output, now
# in tree notation, which is saved as loaded.
report() {
  local label=$1 folder=$2
  local size
  size=$(cat "$folder"/*.sgf | wc -c)
  /usr/bin/time -v "$runner" "$folder" >/dev/null 2>"$work/time.txt" || { cat "$work/time.txt" >&2; exit 1; }
  local peak
  peak=$(peak_kb "$work/time.txt")
  awk -v l="$label" -v p="$peak" -v s="$size" 'BEGIN {
    printf "peak memory, %-34s %7.1f MiB", l, p / 1024
    if (l ~ /^64 MB/) printf "  (%.2f x the record)", p * 1024 / s
    printf "\n" }'
}
rm -rf "$work/batch" && cp -r "$work/records" "$work/batch"
report "500 records:" "$work/batch"

mkdir "$work/big" "$work/big-lf" "$work/big-tree"
LC_ALL=C awk -v seed=1 -v header_bytes=$((64 << 20)) -f bench/vantrel_records.awk >"$work/big/big.sgf"
tr -d '\r' <"$work/big/big.sgf" >"$work/big-lf/big.sgf"
report "64 MB record, converted:" "$work/big"
cp "$work/big/NewFile/big.sgf" "$work/big-tree/big.sgf"
report "64 MB record, LF line breaks:" "$work/big-lf"
report "64 MB record, saved as loaded:" "$work/big-tree"
