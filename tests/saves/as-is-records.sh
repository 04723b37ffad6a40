#!/usr/bin/env bash
# Writes into FOLDER one record of each kind that the batch saves byte for
# byte as it is, each a game in tree notation with CR LF line breaks alone, a
# long root comment and variations:
#
#   as-loaded.sgf  copied as loaded; about 240 KB, so that its copy crosses
#                  hundreds of a volume's blocks and ends within one
#   zero-byte.sgf  a byte-order mark and the game in UTF-16LE, saved whole as
#                  it holds zero bytes (about 120 KB); --utf8 converts it
#   own-bytes.sgf  a game that declares Big5 with a byte that begins no Big5
#                  character (its 17th), which --utf8 saves in its own bytes;
#                  about 66 KiB, more than one 64 KiB piece of reading
#
#   tests/saves/as-is-records.sh FOLDER
#
# Used by tests/saves/file-systems.sh and scripts/windows-test.sh.
set -euo pipefail
folder=$1
mkdir -p "$folder"

# note_lines N: N lines of a comment, each ending in CR LF.
note_lines() {
  awk -v n="$1" 'BEGIN { for (k = 1; k <= n; k++) printf "line %05d of the note, kept as it is\r\n", k }'
}
# moves N: N moves, ten a line.
moves() {
  awk -v n="$1" 'BEGIN {
    for (k = 0; k < n; k++) {
      printf ";%s[%c%c]", (k % 2 ? "W" : "B"), 97 + k % 19, 97 + int(k / 19) % 19;
      if (k % 10 == 9) printf "\r\n";
    }
  }'
}

{
  printf '(;GM[1]FF[4]SZ[19]C[note\r\n'
  note_lines 6000
  printf ']'
  moves 1000
  printf '\r\n(;W[dp];B[pp]\r\n(;W[qq])\r\n(;W[cc]))\r\n(;W[dd]))\r\n'
} >"$folder/as-loaded.sgf"
{
  printf '\xff\xfe'
  {
    printf '(;GM[1]FF[4]SZ[19]C[note\r\n'
    note_lines 1500
    printf ']'
    moves 300
    printf '\r\n(;W[dp];B[pp])\r\n(;W[dd]))\r\n'
  } | iconv -f UTF-8 -t UTF-16LE
} >"$folder/zero-byte.sgf"
{
  printf '(;GM[1]CA[Big5]C[\xffxyz\r\n'
  note_lines 1700
  printf ']'
  moves 200
  printf '\r\n(;W[bb])\r\n(;W[cc]))\r\n'
} >"$folder/own-bytes.sgf"
