#!/usr/bin/env bash
# Converts a copy of samples/ with the batch runner and reads every converted
# file back with @sabaki/sgf (readback.js); a record with a fixture here is
# compared with it: root node, move tree and every comment. Then converts them
# again with --utf8 and reads those outputs back with two readers no one here
# wrote: @sabaki/sgf with no charset detector must read the same trees as from
# the Shift-JIS outputs (utf8.js), and Debian's sgf2dg must turn each into
# diagrams within 10 seconds (on Shift-JIS, a "\" as a character's second byte
# before "]" leaves it looping). Then the corpus of real records (found where
# scripts/test.sh finds it: VANTREL_CORPUS, or ../shared/corpus/sgf beside the
# clone) gives the records in other charsets: those declaring one other than
# UTF-8 or ASCII in a CA property, beginning with a UTF-16 byte-order mark or
# holding a zero byte. Each is converted plain and with --utf8. A record that
# --utf8 names on standard error must have the plain output, and glibc's iconv
# must stop at the byte its line names, in the charset it names, having read
# the bytes before it; for every other,
# glibc's iconv must read the plain output from the charset the record
# declares, every CA value made UTF-8, into the --utf8 output byte for byte (a
# UTF-16 record, saved whole by the plain run, is read first and then
# converted), and at least 10 must. charsets.js must then read each record
# with @sabaki/sgf's parseBuffer, decoding by its CA, as the same games as its
# --utf8 output read as UTF-8. Last, games.js checks whole games: the corpus
# as it is and written in the inline layout, and random collections in the
# inline layout, each output read with @sabaki/sgf as the same games as the
# record.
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

# --- Records in other charsets ----------------------------------------------
# The corpus's records that declare a charset other than UTF-8 or ASCII in a
# CA property (a value holding no "\"), begin with a UTF-16 byte-order mark or
# hold a zero byte, found by their bytes and copied flat as FOLDER-NAME, are
# converted plain and with --utf8, keeping the --utf8 run's standard error.
# glibc's iconv is the reader here:
# - a record named on that standard error (saved in its own bytes) must have
#   the plain output as its --utf8 output, and iconv must read its bytes up to
#   the byte its line names, from the charset it names, and nothing from that
#   byte on (iconv_confirms): a record named at a byte iconv reads fails;
# - for every other, the plain output read by iconv from the charset the
#   record's first CA declares, every CA[...] value then made UTF-8, must be
#   the --utf8 output byte for byte, and declare CA[UTF-8]. A UTF-16 record
#   the plain run saves whole, as it cannot read it: it is read by iconv
#   first, its CA values made UTF-8, and converted plain, as --utf8 converts
#   it once read. At least 10 records must be read alike.
# charsets.js then reads each record with @sabaki/sgf's parseBuffer, which
# decodes by CA with iconv-lite, as the same games as its --utf8 output read
# as UTF-8; it passes over a record named on standard error only where iconv
# stopped at its byte.
charsets=$work/charsets
mkdir -p "$charsets/plain" "$charsets/utf8" "$charsets/expected" "$charsets/utf16"

holds_zero() { LC_ALL=C grep -qaP '\x00' "$1"; }
first_two_bytes() { od -An -tx1 -N 2 "$1" | tr -d ' \n'; }
# The value of the first CA property of standard input: the first "CA[" that
# no letter stands before, up to its "]".
first_charset_declared() { perl -0777 -ne 'print $1 if /(?<![A-Za-z])CA\[([^\]]*)/'; }
# Every CA[...] value of standard input made UTF-8.
declare_utf8() { perl -0777 -pe 's/(?<![A-Za-z])CA\[[^\]\\]*\]/CA[UTF-8]/g'; }

# glibc's name for a declared charset; nothing for none or one glibc does not
# know.
glibc_charset() {
  local name key
  name=${1#"${1%%[![:space:]]*}"}
  name=${name%"${name##*[![:space:]]}"}
  key=${name//[ _-]/}
  key=${key^^}
  case $key in
    '') ;;
    UTF8 | ASCII | USASCII) echo UTF-8 ;;
    BIG5) echo CP950 ;;
    GBK | GB2312 | EUCCN | CP936) echo CP936 ;;
    WINDOWS125[0-8]) echo "CP${key#WINDOWS}" ;;
    MACINTOSH) echo MACINTOSH ;;
    SHIFTJIS | SJIS | MSKANJI) echo CP932 ;;
    UTF16) echo UTF-16 ;;
    UTF16LE) echo UTF-16LE ;;
    UTF16BE) echo UTF-16BE ;;
    *) if iconv -f "$name" -t UTF-8 </dev/null >/dev/null 2>&1; then echo "$name"; fi ;;
  esac
}

# Sets `declared` (the first CA value, as written) and `charset` (glibc's name
# to read FILE from). UTF-16 with a byte-order mark is read as UTF-16, which
# drops the mark; a record holding zero bytes, one of its first two bytes
# zero, is read in that byte order where its text then declares UTF-16. A
# record that declares no charset, or one glibc does not know, is read as
# UTF-8 where its bytes are UTF-8, else as code page 932.
read_charset() {
  local file=$1 order= two
  two=$(first_two_bytes "$file")
  if [ "$two" = fffe ] || [ "$two" = feff ]; then
    declared=$(iconv -f UTF-16 -t UTF-8 "$file" 2>/dev/null | first_charset_declared || true)
    charset=UTF-16
    return 0
  fi
  if holds_zero "$file"; then
    case $two in
      00??) if [ "$two" != 0000 ]; then order=UTF-16BE; fi ;;
      ??00) order=UTF-16LE ;;
    esac
  fi
  if [ -n "$order" ]; then
    declared=$(iconv -f "$order" -t UTF-8 "$file" 2>/dev/null | first_charset_declared || true)
    charset=$(glibc_charset "$declared")
    if [ "$charset" = UTF-16 ]; then charset=$order; fi
    case $charset in UTF-16LE | UTF-16BE) return 0 ;; esac
  fi
  declared=$(first_charset_declared <"$file")
  charset=$(glibc_charset "$declared")
  if [ -z "$charset" ]; then
    if iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1; then charset=UTF-8; else charset=CP932; fi
  fi
}

# Where EXPECTED and OUTPUT first differ, with the bytes around that place.
show_difference() {
  local expected=$1 output=$2 said at from file
  said=$(cmp -- "$expected" "$output" 2>&1 || true)
  case $said in
    *' differ: '*) at=$(printf '%s' "$said" | sed -E 's/.* differ: (byte|char) ([0-9]+).*/\2/') ;;
    *'EOF on '*' after byte '*) at=$(($(printf '%s' "$said" | sed -E 's/.* after byte ([0-9]+).*/\1/') + 1)) ;;
    *) at=1 ;;
  esac
  from=$((at > 9 ? at - 9 : 0))
  echo "    first difference at byte $at (expected $(wc -c <"$expected") bytes, the --utf8 output $(wc -c <"$output")); from byte $((from + 1)):" >&2
  for file in "$expected" "$output"; do
    printf '    %-9s %s| %s\n' "$([ "$file" = "$expected" ] && echo expected || echo output)" \
      "$(od -An -tx1 -v -j "$from" -N 20 "$file" | tr -s ' \n' ' ')" \
      "$(tail -c +$((from + 1)) "$file" | head -c 20 | cat -v | tr '\n' ' ')" >&2
  done
}

# One perl for the whole corpus: a process for each of its files would take
# longer than all the rest.
while IFS= read -r -d '' record; do
  relative=${record#"$corpus"/}
  cp "$record" "$charsets/plain/${relative//\//-}"
  cp "$record" "$charsets/utf8/${relative//\//-}"
done < <(find "$corpus" -name '*.sgf' -type f -print0 | sort -z | perl -0 -ne '
  chomp(my $path = $_);
  open(my $file, "<:raw", $path) or die "$path: $!\n";
  my $bytes = do { local $/; <$file> };
  print "$path\0" if $bytes =~ /\0/ || $bytes =~ /^(?:\xff\xfe|\xfe\xff)/ ||
    grep { !/^\s*(?:utf-?8|(?:us-?)?ascii)\s*$/i } $bytes =~ /(?<![A-Za-z])CA\[([^\]\\]*)\]/g')

status=0
"$batch" "$charsets/plain" >/dev/null || status=$?
"$batch" --utf8 "$charsets/utf8" >/dev/null 2>"$charsets/utf8.stderr" || status=$((status > 0 ? status : $?))
if [ "$status" -ne 0 ]; then
  echo "charsets/iconv: the batch ended with status $status" >&2
  cat "$charsets/utf8.stderr" >&2
  failures=$((failures + 1))
fi

# glibc's name for a charset as --utf8's lines name it: Charset::name of
# DeclaredCharset.cpp, code page 932 as "Shift-JIS".
message_charset() {
  case $1 in
    US-ASCII) echo ASCII ;;
    *) glibc_charset "$1" ;;
  esac
}

# Whether glibc's iconv agrees that byte AT (from 0) of FILE begins no
# character of the charset NAME (as a line of --utf8 names it): iconv reads
# the bytes before it whole, and stops at it, reading nothing. --utf8 reads a
# text game by game, each game from its "(" in its own charset, so the bytes
# before it are read from the last "(" before it ("(" is never the second
# byte of a character in a charset with lead bytes), or from the start (a
# UTF-16 record, named in its own bytes, is read whole). A character iconv
# reads there passes only where CharsetRefusals.inc refuses it, as Windows
# reads it otherwise. Sets `confirmed` to what iconv said, or `refuted` to
# why not.
iconv_confirms() {
  local file=$1 at=$2 name=$3 charset from size said length code
  confirmed='' refuted=''
  charset=$(message_charset "$name")
  if [ -z "$charset" ]; then refuted="iconv knows no charset $name"; return 1; fi
  size=$(stat -c %s "$file")
  if [ "$at" -ge "$size" ]; then refuted="the output has only $size bytes"; return 1; fi
  case $charset in
    UTF-16*) from=0 ;;
    *) from=$(perl -0777 -ne 'my $at = rindex(substr($_, 0, '"$at"'), "("); print $at < 0 ? 0 : $at' "$file") ;;
  esac
  head -c "$at" "$file" | tail -c "+$((from + 1))" >"$charsets/before"
  if ! iconv -f "$charset" -t UTF-8 "$charsets/before" >/dev/null 2>"$charsets/iconv.log" ||
     [ -s "$charsets/iconv.log" ]; then
    refuted="iconv -f $charset stops before byte $at, reading from byte $from: $(head -n 1 "$charsets/iconv.log")"
    return 1
  fi
  tail -c "+$((at + 1))" "$file" >"$charsets/rest"
  if ! iconv -f "$charset" -t UTF-8 "$charsets/rest" >"$charsets/rest.utf8" 2>"$charsets/iconv.log"; then
    said=$(head -n 1 "$charsets/iconv.log")
    case $said in
      *'illegal input sequence at position 0') ;&
      *'incomplete character or shift sequence at end of buffer')
        if [ ! -s "$charsets/rest.utf8" ]; then
          confirmed="iconv -f $charset reads bytes $from to $((at - 1)), and from byte $at nothing: ${said#iconv: }"
          return 0
        fi ;;
    esac
  fi
  # iconv reads a character there: the fewest bytes from AT it reads whole.
  for length in 1 2 3 4; do
    if head -c "$((at + length))" "$file" | tail -c "+$((at + 1))" |
       iconv -f "$charset" -t UTF-8 >"$charsets/rest.utf8" 2>/dev/null && [ -s "$charsets/rest.utf8" ]; then
      code=$(head -c "$((at + length))" "$file" | tail -c "+$((at + 1))" | od -An -tx1 | tr -d ' \n')
      if perl -ne 'BEGIN { ($name, $code) = @ARGV; @ARGV = () }
                   $found ||= /^\{"\Q$name\E", 0x([0-9A-F]+), 0x([0-9A-F]+)\}/ &&
                     hex($1) <= hex($code) && hex($code) <= hex($2);
                   END { $? = $found ? 0 : 1 }' "${name/Shift-JIS/Shift_JIS}" "$code" \
           <"$repo/src/platform/text/CharsetRefusals.inc"; then
        confirmed="iconv -f $charset reads bytes $from to $((at - 1)); it reads 0x$code at byte $at, which CharsetRefusals.inc refuses"
        return 0
      fi
      refuted="iconv -f $charset reads byte $at: 0x$code as UTF-8 $(od -An -tx1 "$charsets/rest.utf8" | tr -d ' \n')"
      return 1
    fi
  done
  refuted="iconv -f $charset reads bytes $from to $((at - 1)), then from byte $at: $(head -n 1 "$charsets/iconv.log")"
  return 1
}

# The records --utf8 saved in their own bytes, each with its line.
declare -A named=() named_at=() named_charset=()
named_line='^vantrel2sgf-batch: (.+): byte ([0-9]+) of the output begins no (.+) character; saved as it is, not as UTF-8$'
while IFS= read -r line; do
  if [[ $line =~ $named_line ]] && [ -f "$charsets/utf8/${BASH_REMATCH[1]}" ]; then
    named[${BASH_REMATCH[1]}]="byte ${BASH_REMATCH[2]} begins no ${BASH_REMATCH[3]} character"
    named_at[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
    named_charset[${BASH_REMATCH[1]}]=${BASH_REMATCH[3]}
  else
    echo "charsets/iconv: unexpected line on standard error: $line" >&2
    failures=$((failures + 1))
  fi
done <"$charsets/utf8.stderr"

# What each output of --utf8 must be: a UTF-16 record is read first and then
# converted; any other record's plain output is read.
declare -A how=() unread=() declared_of=()
for plain in "$charsets"/plain/NewFile/*.sgf; do
  [ -e "$plain" ] || break
  name=${plain##*/}
  [ -n "${named[$name]:-}" ] && continue
  read_charset "$plain"
  how[$name]="CA[$declared], read as $charset"
  declared_of[$name]=$declared
  if [ -z "$declared" ]; then how[$name]="no CA, read as $charset"; fi
  if [ "$charset" = UTF-16 ]; then how[$name]="byte-order mark, ${how[$name]}"; fi
  case $charset in
    UTF-16*) target=$charsets/utf16/$name; how[$name]+=" and then converted plain" ;;
    *) target=$charsets/expected/$name ;;
  esac
  if ! iconv -f "$charset" -t UTF-8 "$plain" 2>"$charsets/iconv.log" | declare_utf8 >"$target" ||
     [ -s "$charsets/iconv.log" ]; then
    how[$name]+=": iconv cannot read it ($(head -n 1 "$charsets/iconv.log"))"
    unread[$name]=$(sed -nE 's/.* at position ([0-9]+).*/\1/p' "$charsets/iconv.log" | head -n 1)
    rm -f "$target"
  fi
done
if compgen -G "$charsets/utf16/*.sgf" >/dev/null; then
  if ! "$batch" "$charsets/utf16" >/dev/null; then
    echo "charsets/iconv: the batch ended in an error on the UTF-16 records read by iconv" >&2
    failures=$((failures + 1))
  fi
  for read in "$charsets"/utf16/*.sgf; do
    name=${read##*/}
    if [ -f "$charsets/utf16/NewFile/$name" ]; then
      cp "$charsets/utf16/NewFile/$name" "$charsets/expected/$name"
    else
      how[$name]+=": the plain run made no output of it"
    fi
  done
fi

converted=0
records=0
for record in "$charsets"/plain/*.sgf; do
  [ -e "$record" ] || break
  records=$((records + 1))
  name=${record##*/}
  plain=$charsets/plain/NewFile/$name
  output=$charsets/utf8/NewFile/$name
  if [ ! -f "$plain" ] || [ ! -f "$output" ]; then
    echo "charsets/iconv: $name: FAILED: no output of the plain or the --utf8 run" >&2
    failures=$((failures + 1))
  elif [ -n "${named[$name]:-}" ]; then
    if ! cmp -s "$plain" "$output"; then
      echo "charsets/iconv: $name: FAILED: named on standard error, but the --utf8 output is not the plain one" >&2
      show_difference "$plain" "$output"
      failures=$((failures + 1))
    elif ! iconv_confirms "$output" "${named_at[$name]}" "${named_charset[$name]}"; then
      echo "charsets/iconv: $name: FAILED: named on standard error (${named[$name]}), but $refuted" >&2
      at=${named_at[$name]}
      echo "    the output from byte $((at > 8 ? at - 7 : 1)), byte $((at + 1)) the named one:" \
           "$(od -An -tx1 -v -j $((at > 8 ? at - 8 : 0)) -N 20 "$output" | tr -s ' \n' ' ')" >&2
      failures=$((failures + 1))
    else
      echo "charsets/iconv: $name: named on standard error (${named[$name]}), the --utf8 output is the plain one; $confirmed"
      grep -F "vantrel2sgf-batch: $name: " "$charsets/utf8.stderr" >>"$charsets/confirmed"
    fi
  elif [ ! -f "$charsets/expected/$name" ]; then
    echo "charsets/iconv: $name: FAILED: ${how[$name]}; yet standard error does not name it," \
         "and its --utf8 output is $(cmp -s "$plain" "$output" || printf 'not ')the plain one" >&2
    if [ -n "${unread[$name]:-}" ]; then
      at=${unread[$name]}
      echo "    the plain output from byte $((at > 8 ? at - 7 : 1)), iconv stopping at byte $((at + 1)):" \
           "$(od -An -tx1 -v -j $((at > 8 ? at - 8 : 0)) -N 20 "$plain" | tr -s ' \n' ' ')" >&2
    fi
    failures=$((failures + 1))
  elif [ -z "${declared_of[$name]:-}" ] && grep -qaF 'CA[UTF-8]' "$output" &&
       perl -0777 -pe 's/CA\[UTF-8\]//g' "$output" | cmp -s "$charsets/expected/$name" -; then
    # A record that declares no CA gets CA[UTF-8] put into each game's root:
    # without them, the --utf8 output is its decoded text.
    echo "charsets/iconv: $name: ${how[$name]}, CA[UTF-8] put in: the --utf8 output"
    converted=$((converted + 1))
  elif ! cmp -s "$charsets/expected/$name" "$output"; then
    echo "charsets/iconv: $name: FAILED: ${how[$name]}, CA made UTF-8: not the --utf8 output" >&2
    show_difference "$charsets/expected/$name" "$output"
    failures=$((failures + 1))
  elif ! grep -qaF 'CA[UTF-8]' "$output"; then
    # A record with no CA at all: its text alike proves nothing of the CA.
    echo "charsets/iconv: $name: FAILED: ${how[$name]}: the --utf8 output declares no CA[UTF-8]," \
         "and standard error does not name it" >&2
    failures=$((failures + 1))
  else
    echo "charsets/iconv: $name: ${how[$name]}, CA made UTF-8: the --utf8 output"
    converted=$((converted + 1))
  fi
done
echo "charsets/iconv: $records record(s), $converted read alike as UTF-8, ${#named[@]} saved in their own bytes"
if [ "$converted" -lt 10 ]; then
  echo "charsets/iconv: FAILED: fewer than 10 records read alike as UTF-8" >&2
  failures=$((failures + 1))
fi
touch "$charsets/confirmed"
node "$here/charsets.js" "$charsets/plain" "$charsets/utf8/NewFile" "$charsets/utf8.stderr" "$charsets/confirmed" ||
  failures=$((failures + 1))

games=0
node "$here/games.js" "$batch" "$corpus" || games=$?
exit $((failures > 0 || games != 0))
