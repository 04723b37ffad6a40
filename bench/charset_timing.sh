#!/usr/bin/env bash
# Times the headless batch runner with --utf8 on large records in the charsets
# a record may declare, against the same runner without it, run by run:
#
#   Shift_JIS    a comment of kanji and kana, code page 932 (the table read
#                before any charset was declared)
#   Big5, GBK,   the same kind of comment in each charset, declared in CA
#   EUC-KR,
#   ISO-8859-1
#   games        140 games with comments as long as a record holds (about
#                200 KiB in all), each declaring ISO-8859-1 or KOI8-R in turn,
#                so that each game is read from its own charset
#
#   bash bench/charset_timing.sh [RUNS] [SIZE_MIB...]    defaults: 7, 16 64
#   RUNNER=/path/to/vantrel2sgf-batch bash bench/charset_timing.sh
#
# A first pair warms the page cache and is not counted. Times are wall clock;
# the table gives the medians and "utf8 x" the median of the ratios runner
# --utf8 / runner; ns/byte is the --utf8 run's time per byte of the record:
# a flat column means no work grows faster than the record.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(16 64)

# shellcheck source=bench/timing.sh
source bench/timing.sh
batch_runner

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-charsets-XXXXXX")
trap 'rm -rf "$work"' EXIT

# make_record CHARSET MIB: one game, a root comment of about MIB MiB, in the
# charset; "games" for the short games in two charsets.
make_record() {
  python3 - "$1" "$2" <<'PY'
import sys
charset, mib = sys.argv[1], float(sys.argv[2])
size = int(mib * 1024 * 1024)
out = sys.stdout.buffer
if charset == "games":
    # As many games as a record holds (150 lines of play), each with a
    # comment of its share of the size, up to the comment bytes a record holds:
    # about 200 KiB at most.
    games = [("ISO-8859-1", "caf\u00e9 au lait ", "latin-1"), ("KOI8-R", "\u041f\u0440\u0438\u0432\u0435\u0442 ", "koi8-r")]
    for n in range(140):
        name, words, codec = games[n % 2]
        length = min(size // 140, 1400)
        comment = (words * (length // len(words) + 1))[:length]
        out.write((f"(;GM[1]CA[{name}]C[" + comment + "];B[pd];W[dd];B[pq])\r\n").encode(codec))
    sys.exit(0)
words = {"Shift_JIS": ("\u56f2\u7881\u306e\u5b9a\u77f3 joseki ", "cp932"),
         "Big5": ("\u570d\u68cb\u7684\u5b9a\u5f0f joseki ", "cp950"),
         "GBK": ("\u56f4\u68cb\u7684\u5b9a\u5f0f joseki ", "gbk"),
         "EUC-KR": ("\ubc14\ub451\uc758 \uc815\uc11d joseki ", "euc-kr"),
         "ISO-8859-1": ("tr\u00e8s bien jou\u00e9 ", "latin-1")}[charset]
chunk = (words[0] * 64).encode(words[1])
out.write(f"(;GM[1]CA[{charset}]C[".encode())
for _ in range(size // len(chunk)):
    out.write(chunk)
out.write(b"];B[pd];W[dd](;B[pq];W[dp]);B[dp])\r\n")
PY
}

echo "| record | size MiB | runner ms | --utf8 ms | utf8 x | ns/byte |"
echo "|---|---:|---:|---:|---:|---:|"
for mib in "${sizes[@]}"; do
  for charset in Shift_JIS Big5 GBK EUC-KR ISO-8859-1 games; do
    rm -rf "$work/run" && mkdir "$work/run"
    make_record "$charset" "$mib" >"$work/run/big.sgf"
    bytes=$(stat -c %s "$work/run/big.sgf")
    : >"$work/plain.times"
    : >"$work/utf8.times"
    : >"$work/ratios"
    for ((run = 0; run <= runs; run++)); do
      rm -rf "$work/run/NewFile"
      start=$(micros)
      "$runner" "$work/run" >/dev/null
      plain=$(($(micros) - start))
      rm -rf "$work/run/NewFile"
      start=$(micros)
      "$runner" --utf8 "$work/run" >/dev/null 2>"$work/stderr"
      utf8=$(($(micros) - start))
      if [ -s "$work/stderr" ]; then
        echo "charset_timing: $charset: not read as UTF-8: $(cat "$work/stderr")" >&2
        exit 1
      fi
      ((run == 0)) && continue
      echo "$plain" >>"$work/plain.times"
      echo "$utf8" >>"$work/utf8.times"
      echo "$utf8 $plain" | awk '{ print $1 / $2 }' >>"$work/ratios"
    done
    plain_ms=$(median <"$work/plain.times" | awk '{ printf "%.1f", $1 / 1000 }')
    utf8_us=$(median <"$work/utf8.times")
    printf '| %s | %.1f | %s | %.1f | %.2f | %.2f |\n' "$charset" "$(echo "$bytes" | awk '{ print $1 / 1048576 }')" \
      "$plain_ms" "$(echo "$utf8_us" | awk '{ print $1 / 1000 }')" "$(median <"$work/ratios")" \
      "$(echo "$utf8_us $bytes" | awk '{ print $1 * 1000 / $2 }')"
  done
done
