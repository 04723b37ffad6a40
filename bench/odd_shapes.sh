#!/usr/bin/env bash
# Runs the headless batch runner once on each of five records of odd shapes,
# every one of them the same size (64 MiB by default), and measures its wall
# time and peak memory:
#
#   (a) opens         "(;GM[1]" and then "(" to the end
#   (b) empty nodes   "(;GM[1]" and then ";" to the end
#   (c) nested        k times "(;" and then k times ")": tree notation, as
#                     deep as the record is long
#   (d) properties    "(;GM[1];B[aa]" and then "XX[]" to the end: one node
#                     with very many properties
#   (e) variations    "(;GM[1];B[aa]", then "(;W[bb])" to the end, then ")":
#                     very many variations side by side
#
#   bash bench/odd_shapes.sh [SIZE_MIB]          default: 64
#   RUNNER=/path/to/vantrel2sgf-batch bash bench/odd_shapes.sh 64   another build
#   LIMIT_MIB=4096 bash bench/odd_shapes.sh      the runner's address space at most
#   TIMEOUT=600 bash bench/odd_shapes.sh         seconds a run may take (default 600)
#
# Each record is converted alone in a folder of its own. The table gives, per
# shape, the wall time, the peak resident memory (/usr/bin/time -v, "Maximum
# resident set size"), the peak over the record's size, the runner's exit
# status (or the signal that ended it) and the first line it wrote to standard
# error. A record's peak memory must stay within twice the record and 256 MiB
# besides; the "bound" column says whether it did.
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-64}
timeout_s=${TIMEOUT:-600}

bash scripts/setup.sh test
# shellcheck source=bench/timing.sh
source bench/timing.sh
batch_runner
[ -x "$runner" ] || { echo "odd_shapes: no runner at $runner" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-odd-XXXXXX")
trap 'rm -rf "$work"' EXIT
bytes=$((size << 20))

# repeat UNIT COUNT: UNIT written COUNT times, with no line breaks. `yes`
# ends on the broken pipe once `head` has its bytes, which is no failure.
repeat() { (set +o pipefail; yes "$1" | tr -d '\n' | head -c $((${#1} * $2))); }

# make_record SHAPE FILE: the record of SHAPE, $bytes long give or take a unit.
make_record() {
  local shape=$1 file=$2
  case $shape in
    a) { printf '(;GM[1]'; head -c $((bytes - 7)) /dev/zero | tr '\0' '('; } >"$file" ;;
    b) { printf '(;GM[1]'; head -c $((bytes - 7)) /dev/zero | tr '\0' ';'; } >"$file" ;;
    c) { repeat '(;' $((bytes / 3)); head -c $((bytes / 3)) /dev/zero | tr '\0' ')'; } >"$file" ;;
    d) { printf '(;GM[1];B[aa]'; repeat 'XX[]' $(((bytes - 13) / 4)); } >"$file" ;;
    e) { printf '(;GM[1];B[aa]'; repeat '(;W[bb])' $(((bytes - 14) / 8)); printf ')'; } >"$file" ;;
  esac
}

# field NAME: a field of /usr/bin/time -v's report.
field() { awk -F': ' -v name="$1" 'index($1, name) { print $2 }' "$work/time.txt"; }

# measure SHAPE LABEL: runs the runner once on the record of SHAPE and prints
# a row of the table.
measure() {
  local shape=$1 label=$2
  rm -rf "$work/run" && mkdir "$work/run"
  make_record "$shape" "$work/run/$shape.sgf"
  local record start wall status=0 limit=""
  record=$(stat -c %s "$work/run/$shape.sgf")
  [ -z "${LIMIT_MIB:-}" ] || limit="ulimit -v $((LIMIT_MIB << 10));"
  : >"$work/time.txt"
  start=$(micros)
  timeout "$timeout_s" bash -c "$limit"' exec /usr/bin/time -v -o "$0" "$@"' \
    "$work/time.txt" "$runner" "$work/run" >/dev/null 2>"$work/err.txt" || status=$?
  wall=$(($(micros) - start))
  local peak exit_shown first
  peak=$(field 'Maximum resident set size')
  if ((status == 124)); then
    exit_shown="timed out (${timeout_s} s)"
  elif grep -q 'Command terminated by signal' "$work/time.txt"; then
    exit_shown="signal $(sed -n 's/.*Command terminated by signal \([0-9]*\).*/\1/p' "$work/time.txt")"
  else
    exit_shown=$(field 'Exit status')
    exit_shown=${exit_shown:-$status}
  fi
  first=$(head -n 1 "$work/err.txt" | cut -c 1-100 | sed 's/|/\\|/g')
  awk -v l="$label" -v n="$record" -v w="$wall" -v p="${peak:-0}" -v e="$exit_shown" \
    -v f="${first:-(none)}" 'BEGIN {
      bound = 2 * n / 1048576 + 256
      printf "| %-16s | %10.1f | %6.2f | %8.0f | %13.2f | %9.0f | %-12s | %s | %s |\n",
        l, n / 1048576, w / 1e6, p / 1024, p * 1024 / n, bound,
        (p / 1024 <= bound ? "yes" : "NO"), e, f }'
  rm -rf "$work/run"
}

echo "runner: $runner; records of $size MiB; bound: peak <= 2 x record + 256 MiB"
echo
echo "| shape            | record MiB | wall s | peak MiB | peak / record | bound MiB | within bound | exit | first line of stderr |"
echo "|------------------|-----------:|-------:|---------:|--------------:|----------:|--------------|------|----------------------|"
measure a '(a) opens'
measure b '(b) empty nodes'
measure c '(c) nested'
measure d '(d) properties'
measure e '(e) variations'
