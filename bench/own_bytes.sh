#!/usr/bin/env bash
# Times the headless batch runner on one large record whose output is the
# record's own bytes, byte for byte, against cp of the same file, pair by pair,
# and measures the runner's peak memory, for records of 16 and 64 MiB of three
# kinds:
#
#   as loaded   a game in tree notation with variations, its root holding a
#               long comment, CR LF line breaks only: saved as loaded
#   zero byte   the same kind of game in UTF-16LE with a byte-order mark:
#               saved whole, as it holds a zero byte
#   own bytes   a game in tree notation whose root declares CA[Big5] and
#               whose comment begins with 0xFF, which begins no Big5
#               character, converted with --utf8: saved in its own bytes
#               (the runner names it on standard error)
#
# each in two modes:
#
#   fresh       no earlier output: NewFile is emptied before each run of the
#               runner, and cp copies into an empty folder
#   replacing   the runner's previous output stands in NewFile, and cp copies
#               over its previous copy
#
#   bash bench/own_bytes.sh [RUNS] [SIZE_MIB...]    defaults: 7, 16 64
#   RUNNER=/path/to/vantrel2sgf-batch bash bench/own_bytes.sh   another build
#                                                    (nothing is built then)
#
# Runner and cp take turns, pair by pair, and which of them goes first
# alternates from pair to pair, so that a machine busy with something else
# weighs on both alike. A first pair warms the page cache and is not counted.
# Setting up a run (emptying NewFile or cp's folder) is not timed, nor is
# writing the files to be replaced out to disk first (sync), as in
# bench/batch_timing.sh. After every run of the runner its output is compared
# with the record (cmp), and the benchmark stops if they differ.
#
# Columns: the record's kind, the mode, its size in MiB; the medians of the
# runner's and of cp's wall-clock times for the whole process, in ms; ratio,
# the median of the pairs' ratios runner / cp, and the lowest and highest of
# them; the runner's peak memory, the maximum resident set size that
# /usr/bin/time -v reports for one more run in that mode, in MiB and as a
# multiple of the record's size. The record itself is read into memory, for
# the conversion to find that its output is its own bytes: the peak is the
# record's size and a few MiB besides; what the copy spares is the output
# passing through the program.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(16 64)

bash scripts/setup.sh test
# shellcheck source=bench/timing.sh
source bench/timing.sh
batch_runner

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-own-bytes-XXXXXX")
trap 'rm -rf "$work"' EXIT

# comment BYTES [ENCODING]: exactly BYTES bytes of comment text, English
# words and Japanese characters on lines ended by CR LF, in ENCODING (code
# page 932 unless given), with no "]", "\" or lone CR or LF, and no character
# cut at its end.
comment() {
  python3 - "$1" "${2:-cp932}" <<'EOF'
import sys
n, encoding = int(sys.argv[1]), sys.argv[2]
words = ["Black", "White", "takes", "the", "corner", "and", "then", "extends", "along",
         "side", "is", "thick", "here", "move", "was", "slow",
         "\u9ed2\u306e\u624b", "\u767d\u306e\u826f\u3044\u624b"]  # kuro no te, shiro no yoi te
lines = []
line = ""
k = 0
while sum(map(len, lines)) < 32768:
    line += words[(k * 7 + k // len(words)) % len(words)]
    k += 1
    if len(line) > 64:
        lines.append(line + ".\r\n")
        line = ""
    else:
        line += " "
block = "".join(lines).encode(encoding)
line_end, dot = "\r\n".encode(encoding), ".".encode(encoding)
whole, rest = divmod(max(n - 160, 0), len(block))
out = sys.stdout.buffer
for _ in range(whole):
    out.write(block)
tail = block[:rest]
tail = tail[:tail.rfind(line_end) + len(line_end)] if line_end in tail else b""
out.write(tail)
out.write(dot * ((n - whole * len(block) - len(tail)) // len(dot)))
EOF
}

# make KIND BYTES: a record of KIND of BYTES bytes (an even number) on
# standard output.
make() {
  local head tail
  case $1 in
    "as loaded" | "zero byte")
      head='(;GM[1]FF[4]SZ[19]C['
      tail='];B[pd]\r\n(;W[dp];B[pp])\r\n(;W[dd]))\r\n'
      ;;
    "own bytes")
      head='(;GM[1]CA[Big5]C[\xFF'
      tail='];B[aa]\r\n(;W[bb])\r\n(;W[cc]))\r\n'
      ;;
  esac
  if [ "$1" = "zero byte" ]; then
    printf '\xFF\xFE'
    printf "$head" | iconv -f ASCII -t UTF-16LE
    comment $(($2 - 2 - 2 * $(printf "$head$tail" | wc -c))) UTF-16LE
    printf "$tail" | iconv -f ASCII -t UTF-16LE
  else
    printf "$head"
    comment $(($2 - $(printf "$head$tail" | wc -c)))
    printf "$tail"
  fi
}

# The option the runner takes a kind with, and the line --verbose gives for it
# (for own bytes, the pattern of the line on standard error).
option() { [ "$1" = "own bytes" ] && echo --utf8 || true; }
expected() {
  case $1 in
    "as loaded") echo "copied as already in tree notation: big.sgf" ;;
    "zero byte") echo "saved whole, as it holds a zero byte: big.sgf" ;;
    "own bytes") echo "big.sgf.*Big5" ;;
  esac
}

# run_runner KIND [TIME...]: the runner on $work/run (under TIME when given),
# its standard error kept in $work/stderr.txt; check KIND: its output compared
# with the record.
run_runner() {
  local kind=$1
  shift
  local -a opt=()
  [ -n "$(option "$kind")" ] && opt=("$(option "$kind")")
  "$@" "$runner" "${opt[@]}" "$work/run" >/dev/null 2>"$work/stderr.txt" ||
    { echo "the runner failed on the $kind record:" >&2; cat "$work/stderr.txt" >&2; exit 1; }
}
check() {
  cmp "$work/run/big.sgf" "$work/run/NewFile/big.sgf" ||
    { echo "the $1 output is not its record byte for byte:" >&2; cat "$work/stderr.txt" >&2; exit 1; }
}

# prepare MODE: the folders made ready for a run of MODE, untimed.
prepare_runner() {
  if [ "$1" = fresh ]; then
    rm -rf "$work/run/NewFile"
    mkdir "$work/run/NewFile"
  else
    sync "$work/run/NewFile/big.sgf"
  fi
}
prepare_cp() {
  if [ "$1" = fresh ]; then
    rm -rf "$work/copy"
    mkdir "$work/copy"
  else
    sync "$work/copy/big.sgf"
  fi
}
time_runner() {
  prepare_runner "$2"
  local start
  start=$(micros)
  run_runner "$1"
  batch_us=$(($(micros) - start))
  check "$1"
}
time_cp() {
  prepare_cp "$1"
  local start
  start=$(micros)
  cp "$work/run/big.sgf" "$work/copy/big.sgf"
  copy_us=$(($(micros) - start))
}

# measure KIND MODE: times the runner and cp on $work/run/big.sgf and prints a
# row.
measure() {
  local kind=$1 mode=$2 record=$work/run/big.sgf
  local bytes
  bytes=$(stat -c %s "$record")
  : >"$work/batch.times"
  : >"$work/cp.times"
  : >"$work/ratios"
  # The replacing mode's first pair finds the outputs of the one before.
  if [ "$mode" = replacing ] && [ ! -e "$work/run/NewFile/big.sgf" ]; then
    run_runner "$kind"
    cp "$record" "$work/copy/big.sgf"
  fi
  for pair in $(seq 0 "$runs"); do
    if ((pair % 2 == 0)); then
      time_runner "$kind" "$mode"
      time_cp "$mode"
    else
      time_cp "$mode"
      time_runner "$kind" "$mode"
    fi
    if ((pair > 0)); then
      echo "$batch_us" >>"$work/batch.times"
      echo "$copy_us" >>"$work/cp.times"
      awk -v a="$batch_us" -v b="$copy_us" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/ratios"
    fi
  done
  prepare_runner "$mode"
  run_runner "$kind" /usr/bin/time -v -o "$work/time.txt"
  check "$kind"
  local peak
  peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
  awk -v k="$kind" -v m="$mode" -v n="$bytes" -v b="$(median <"$work/batch.times")" \
    -v c="$(median <"$work/cp.times")" -v r="$(median <"$work/ratios")" \
    -v lo="$(sort -g "$work/ratios" | head -1)" -v hi="$(sort -g "$work/ratios" | tail -1)" \
    -v p="$peak" 'BEGIN {
      printf "| %-9s | %-9s | %8.1f | %9.1f | %7.1f | %5.2f | %9s | %8.1f | %9.3f |\n",
        k, m, n / 1048576, b / 1000, c / 1000, r, sprintf("%.2f-%.2f", lo, hi), p / 1024, p * 1024 / n }'
}

echo "runner: $runner; $runs timed pairs each; $(cp --version | head -1);" \
  "$(df --output=fstype "$work" | tail -1) at $work"
echo "| record    | mode      | size MiB | runner ms |   cp ms | ratio | ratios    | peak MiB | peak/size |"
echo "|-----------|-----------|---------:|----------:|--------:|------:|-----------|---------:|----------:|"
for size in "${sizes[@]}"; do
  for kind in "as loaded" "zero byte" "own bytes"; do
    rm -rf "$work/run" "$work/copy"
    mkdir "$work/run" "$work/copy"
    make "$kind" $((size << 20)) >"$work/run/big.sgf"
    # The record is of the kind it stands for: the runner says so.
    if [ "$kind" = "own bytes" ]; then
      "$runner" --utf8 "$work/run" >/dev/null 2>"$work/stderr.txt"
      grep -q "$(expected "$kind")" "$work/stderr.txt" ||
        { echo "the $kind record is not named on standard error:" >&2; cat "$work/stderr.txt" >&2; exit 1; }
    else
      "$runner" --verbose "$work/run" >"$work/stdout.txt" 2>"$work/stderr.txt"
      grep -qxF "$(expected "$kind")" "$work/stdout.txt" ||
        { echo "the $kind record was not taken as one:" >&2; cat "$work/stdout.txt" "$work/stderr.txt" >&2; exit 1; }
    fi
    check "$kind"
    rm -rf "$work/run/NewFile"
    for mode in fresh replacing; do
      measure "$kind" "$mode"
    done
  done
done
