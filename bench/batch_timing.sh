#!/usr/bin/env bash
# Times the headless batch runner converting a folder of 500 realistic records
# against cp of the same files into a folder, in two cases, and measures the
# runner's peak memory on one 64 MB record:
#
#   replacing   the outputs of an earlier run stand in NewFile (and cp's
#               earlier copies in its folder): every save replaces a file
#   fresh       no NewFile yet (cp copies into an empty folder): every save
#               makes a new file
#
#   bash bench/batch_timing.sh [PAIRS]     PAIRS timed pairs per case (default 15)
#   RUNNER=/path/to/vantrel2sgf-batch bash bench/batch_timing.sh   another build
#   CASES=fresh bash bench/batch_timing.sh                          one case only
#
# Runner and cp take turns, pair by pair, and which of them goes first
# alternates from pair to pair, so that a machine busy with something else
# weighs on both alike. Setting up a run (removing NewFile, making cp's empty
# folder) is not timed, nor is writing the files to be replaced out to disk
# first (sync): ext4 starts writing a file out as soon as it takes another's
# place, and a file still being written out makes its replacement wait for
# the disk, which would time the disk rather than the program. A first pair
# warms the page cache and is not counted.
# Times are wall clock for the whole process; the table gives the medians, and
# the ratio is the median of the pairs' ratios, runner / cp. Peak memory is the
# maximum resident set size that /usr/bin/time -v reports.
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-15}
read -r -a cases <<<"${CASES:-replacing fresh}"

bash scripts/setup.sh test
# shellcheck source=bench/timing.sh
source bench/timing.sh
batch_runner

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

peak_kb() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }

mkdir "$work/records"
for k in $(seq 1 500); do
  LC_ALL=C awk -v seed="$k" -f bench/vantrel_records.awk >"$work/records/game$(printf %03d "$k").sgf"
done
echo "500 records, $(du -sk "$work/records" | cut -f1) KiB, $(cat "$work/records"/*.sgf | wc -c) bytes"
echo "runner: $runner; $pairs timed pairs per case"

# One timed run of the runner on $work/batch, and of cp into $work/copy/NewFile,
# each into its global (batch_us, copy_us); for the fresh case, without the
# outputs of the run before.
time_runner() {
  if [ "$1" = fresh ]; then
    rm -rf "$work/batch/NewFile"
  elif [ -d "$work/batch/NewFile" ]; then
    sync "$work/batch/NewFile"/*.sgf
  fi
  local start
  start=$(micros)
  "$runner" "$work/batch" >/dev/null
  batch_us=$(($(micros) - start))
  [ "$(find "$work/batch/NewFile" -name '*.sgf' | wc -l)" -eq 500 ] ||
    { echo "the runner did not write 500 files" >&2; exit 1; }
}
time_cp() {
  if [ "$1" = fresh ]; then
    rm -rf "$work/copy/NewFile"
    mkdir "$work/copy/NewFile"
  else
    sync "$work/copy/NewFile"/*.sgf 2>/dev/null || true  # none before the first run
  fi
  local start
  start=$(micros)
  cp "$work/records"/*.sgf "$work/copy/NewFile/"
  copy_us=$(($(micros) - start))
}

echo "| case      | runner ms | cp ms | ratio | pair ratios, lowest to highest |"
echo "|-----------|----------:|------:|------:|--------------------------------|"
rm -rf "$work/batch" "$work/copy"
cp -r "$work/records" "$work/batch"
mkdir -p "$work/copy/NewFile"
for case in "${cases[@]}"; do
  case $case in
    replacing | fresh) ;;
    *) echo "unknown case '$case' (replacing, fresh)" >&2; exit 2 ;;
  esac
  : >"$work/batch.times"
  : >"$work/cp.times"
  : >"$work/ratios"
  for pair in $(seq 0 "$pairs"); do
    if ((pair % 2 == 0)); then
      time_runner "$case"
      time_cp "$case"
    else
      time_cp "$case"
      time_runner "$case"
    fi
    if ((pair > 0)); then
      echo "$batch_us" >>"$work/batch.times"
      echo "$copy_us" >>"$work/cp.times"
      awk -v a="$batch_us" -v b="$copy_us" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/ratios"
    fi
  done
  awk -v l="$case" -v b="$(median <"$work/batch.times")" -v c="$(median <"$work/cp.times")" \
    -v r="$(median <"$work/ratios")" -v all="$(sort -g "$work/ratios" | awk '{ printf "%s%.2f", (NR > 1 ? " " : ""), $1 }')" \
    'BEGIN { printf "| %-9s | %9.1f | %5.1f | %5.2f | %s |\n", l, b / 1000, c / 1000, r, all }'
done
echo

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
