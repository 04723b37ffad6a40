#!/usr/bin/env bash
# The Windows build under Wine: cross-builds it (scripts/windows-build.sh),
# runs the cross-built unit tests, then drives the real program end to end on
# an X server of its own: start it in a folder of records, click its button,
# compare every output file byte for byte with the Linux build's, click
# "Close" and see the program end; the same with --utf8, through the window
# and the console batch runner; "NewFile" a link back to the records' folder,
# or a record a link to its own output, which the batch runner must refuse to
# save over as the Linux build does; a folder given on the command line (as
# Explorer passes one dropped on the program), and arguments that are no
# folder, which end it after the error box; the manifest the programs carry;
# the window at 144 and 192 DPI; the zip's console batch runner on the
# samples; the installer (scripts/windows-test-msi.sh: installed, each
# Explorer verb started on a folder, upgraded, removed); and an error that
# shows the error box.
# One Wine prefix serves the whole run. The program and the tests that touch
# names and texts run under three ANSI code pages: 932 (Japanese), 1252
# (Western European) and 65001 (UTF-8), with one table of record names.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
start=$SECONDS

bash scripts/setup.sh test
bash scripts/windows-build.sh >/dev/null
exe=$root/build/windows/src/app/vantrel2sgf.exe

work=$(mktemp -d /tmp/vantrel-wine.XXXXXX)
# shellcheck source=scripts/windows-wine.sh
source scripts/windows-wine.sh
trap wine_session_stop EXIT

failures=0
fail() {
  echo "windows: FAILED: $*" >&2
  failures=$((failures + 1))
}

# reap PID [SECONDS]: waits up to SECONDS (a minute unless given) for the
# process PID to end, then reaps it and sets reaped_status to its exit status;
# one that has not ended by then is killed and reaped, and reap returns 1. No
# `wait` here can block.
reap() {
  local pid=$1
  reaped_status=0
  if ! wait_for_exit "$pid" "${2:-60}"; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  wait "$pid" || reaped_status=$?
}

# closed WHAT: after a click on "Close" or the close box, the program started
# last ends, and with status 0, as a window its user closed must.
closed() {
  local what=$1
  if ! reap "$wine_pid"; then
    fail "$what: the program did not end"
  elif [ "$reaped_status" = 0 ]; then
    echo "  $what: ended the program with status 0"
  else
    fail "$what: exit status $reaped_status, not 0"
  fi
}

echo "== Windows build under Wine"
wine_session_start "$work"

# --- Unit tests, cross-built as console programs -----------------------------
# Every test under code page 932; those that touch names and texts again under
# 1252 and 65001.
mkdir -p "$work/unit"
programs=0
cases=0
skips=0
# run_unit EXE [ARGS...]: the test program EXE under the current code page and
# DPI. It passes when it ends with status 0 and its report (GoogleTest's
# --gtest_output=json) counts at least one test run to its end and none
# failed: a program that ran no test, or skipped every one, fails.
run_unit() {
  local test_exe=$1 name log report counts passed skipped failed status=0 problem=
  name=$(basename "$test_exe" .exe)
  log=$work/unit/$name-$wine_cp.log
  report=$name-$wine_cp.json
  programs=$((programs + 1))
  rm -f "$work/unit/$report"
  (cd "$work/unit" && VANTREL_EXPECTED_CODE_PAGE=$wine_cp VANTREL_EXPECTED_DPI=${wine_dpi:-96} \
    wine_run "$test_exe" --gtest_output="json:$report" "${@:2}" >"$log" 2>&1) || status=$?
  # Each test: run to its end with no failure, skipped, or failed.
  counts=$(jq -r '[.testsuites[].testsuite[]] |
    [map(select(.result == "COMPLETED" and .status == "RUN" and (.failures | not))),
     map(select(.result == "SKIPPED" and (.failures | not))), map(select(.failures))] |
    map(length) | @tsv' "$work/unit/$report" 2>/dev/null) || counts=
  read -r passed skipped failed <<<"$counts" || true
  if [ -z "$counts" ]; then
    problem="no report of its tests"
  elif [ "$status" != 0 ] || [ "$failed" != 0 ] || [ "$passed" = 0 ]; then
    problem="$passed passed, $skipped skipped, $failed failed"
  fi
  if [ -n "$problem" ]; then
    fail "$name (code page $wine_cp): exit status $status, $problem"
    tail -n 30 "$log" >&2
    return
  fi
  cases=$((cases + passed))
  skips=$((skips + skipped))
  echo "  $name (code page $wine_cp): $passed passed$( ((skipped == 0)) || echo ", $skipped skipped")"
}
# The build lists its test programs; one left over from an earlier layout of
# the build folder is not among them.
test_programs=$root/build/windows/test-programs.txt
[ -s "$test_programs" ] || { echo "windows: $test_programs lists no test program" >&2; exit 1; }
test_program() { grep "/$1\.exe\$" "$test_programs"; }
while IFS= read -r test_exe; do
  run_unit "$test_exe"
done < <(sort "$test_programs")
for cp in 1252 65001; do
  wine_code_page "$cp"
  for name in file_search_win32_test file_stream_win32_test startup_test window_texts_test \
    folder_argument_test; do
    if test_exe=$(test_program "$name"); then run_unit "$test_exe"; else fail "no test program $name"; fi
  done
done
wine_code_page 932
# The window at 150 % and 200 %: every position, size and font height scaled.
texts_test=$(test_program window_texts_test) || fail "no test program window_texts_test"
for dpi in 144 192; do
  wine_dpi "$dpi"
  name=window_texts_test-$dpi
  run_unit "$texts_test" --gtest_filter='WindowTextsTest.Scaled*'
  mv "$work/unit/window_texts_test-$wine_cp.log" "$work/unit/$name.log"
  grep -q '^\[  PASSED  \] 2 tests' "$work/unit/$name.log" || fail "$name: the scaled window's tests did not run"
  echo "    (at $dpi DPI)"
done
wine_dpi 96
echo "  unit tests under Wine: $programs runs, $cases cases passed, $skips skipped"

# --- The manifest each program carries, read back as Windows finds it.
for program in vantrel2sgf vantrel2sgf-batch; do
  manifest=$work/$program.manifest
  if ! wine_run "$wine_manifest_tool" print "$root/build/windows/src/app/$program.exe" >"$manifest" ||
    ! xmllint --noout "$manifest"; then
    fail "$program.exe: no manifest that can be read"
    continue
  fi
  for wanted in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    '>PerMonitorV2, PerMonitor</dpiAwareness>' '>true/pm</dpiAware>' '>true</longPathAware>' \
    '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' \
    '{1f676c76-80e1-4239-95bb-83d0f6d0da78}' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
    grep -qF -- "$wanted" "$manifest" || fail "$program.exe: the manifest lacks $wanted"
  done
done
echo "  the manifest: Common Controls 6, per-monitor DPI awareness, Windows 7 to 11, long paths"

# --- The version: the project's, in the program's version resource (as
# Explorer's properties read it) and from the batch runner's --version.
version=$(sed -n 's/^project(vantrel2sgf VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for key in FileVersion ProductVersion; do
  shown=$(strings -el -n 3 "$exe" | grep -A1 -x "$key" | sed -n 2p)
  [ "$shown" = "$version" ] || fail "the version resource's $key reads '$shown', not '$version'"
done
shown=$(cd "$work" && wine_run "$root/build/windows/src/app/vantrel2sgf-batch.exe" --version | tr -d '\r')
[ "$shown" = "vantrel2sgf-batch $version" ] || fail "--version under Wine printed '$shown'"
echo "  version $version in the resource and from --version"

# --- End to end: the same records through the Linux and the Windows builds ---
# The Linux build's headless runner gives the reference bytes.
runner=build/werror/src/app/vantrel2sgf-batch
if [ ! -x "$runner" ]; then
  cmake -S . -B build/win-host -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_QT=OFF >/dev/null
  cmake --build build/win-host -j "$(nproc)" --target vantrel2sgf-batch >/dev/null
  runner=build/win-host/src/app/vantrel2sgf-batch
fi

records=$work/records
mkdir -p "$records"
cp samples/*.sgf "$records/"
corpus=${VANTREL_CORPUS:-$root/../shared/corpus/sgf}
if [ -d "$corpus" ]; then
  # Flat, one folder: the sub-folder's name before each file's own. A record
  # beyond the workspace's capacity would end the batch with its error box, so
  # only those the Linux build converts alone are taken; those left out are
  # named with the Linux build's reason. Of the corpus's 320 records the
  # Linux build converts 318 (two hold more moves in one line than a game
  # may): at least 310 must come through. That leaves room for a few records
  # more or fewer in the corpus, while a runner that refuses records it
  # converts today, or a corpus cut short, fails here rather than leaving
  # the comparison below with less to compare.
  corpus_minimum=310
  probe=$work/probe
  taken=0
  while IFS= read -r file; do
    relative=${file#"$corpus"/}
    rm -rf "$probe" && mkdir "$probe" && cp "$file" "$probe/"
    if "$runner" "$probe" >"$work/probe.log" 2>&1; then
      cp "$file" "$records/${relative//\//-}"
      taken=$((taken + 1))
    else
      echo "  left out of the corpus: $relative ($(head -n 1 "$work/probe.log"))"
    fi
  done < <(find "$corpus" -type f -iname '*.sgf' | sort | head -n 450)
  if ((taken < corpus_minimum)); then
    fail "only $taken records of the corpus converted by the Linux build, fewer than $corpus_minimum"
  else
    echo "  $taken records of the corpus, each converted alone by the Linux build"
  fi
elif [ "${VANTREL_REQUIRE_CORPUS:-0}" = 1 ]; then
  fail "no corpus of real records at $corpus (VANTREL_REQUIRE_CORPUS=1)"
else
  echo "  no corpus at $corpus: the samples and the records written here only"
fi
# Line breaks of every kind, a lead byte before a line feed, a name in
# capitals, and what the search passes over.
printf '(;GM[1]\n;B[pd]\r;W[dd](;B[dp])\r\n;B[pp]C[\x82\n\x95\x5c])' >"$records/breaks.sgf"
printf '(;GM[1];B[aa](;W[bb]);W[cc])' >"$records/CAPITALS.SGF"
printf 'not a record' >"$records/.hidden.sgf"
printf 'not a record' >"$records/notes.txt"
mkdir "$records/folder.sgf"
# The table of names: each record holds its own name, so that one converted
# under another's name shows. café beside cafe (Windows spells both "cafe" in
# a code page without é); 表 and ソ end in "\" and ポ in "|" in code page 932;
# half-width katakana; the longest kanji name a Linux file system takes (83
# kanji: 253 bytes of UTF-8). A name with a lone surrogate is not here: Wine
# refuses one (the unit tests take it where the system allows).
long_name=$(printf '\xe6\xa3\x8b%.0s' $(seq 83))
for name in plain cafe café Ωmega 棋譜 表 ソ ポ ｷﾌﾞ "$long_name"; do
  printf '(;GM[1]C[%s];B[aa](;W[bb])(;W[cc];B[dd]);W[ee])' "$name" >"$records/$name.sgf"
done
# Every character of code page 932 in one comment, pairs and half-width
# katakana, in the order of the unit tests' table (a record in tree notation,
# which no comment capacity limits): through --utf8 it shows that both builds
# read the whole table alike.
{
  printf '(;GM[1]C['
  sed -n 's/^CP932_CHARACTER(0x\(00[A-D].\|[89E-F].\)\(..\),.*/\1\2/p' tests/platform/text/cp932_table.inc |
    sed 's/^00//; s/\(..\)/\\x\1/g' | tr -d '\n' | xargs -0 printf
  printf ']\r\n(;B[aa])\r\n(;B[bb])\r\n)'
} >"$records/characters.sgf"

cp -a "$records" "$work/linux"
"$runner" "$work/linux" >"$work/linux.log"
expected=$(find "$work/linux/NewFile" -type f | wc -l)
cp -a "$records" "$work/linux-utf8"
"$runner" --utf8 "$work/linux-utf8" >"$work/linux-utf8.log" 2>&1
title=' 「Vantrel」形式の棋譜データ を SGFファイル に変換'

click() { xdotool mousemove "$1" "$2" click 1; }

# same_outputs REFERENCE FOLDER WHAT: FOLDER/NewFile byte for byte as the Linux
# build's REFERENCE/NewFile, told as WHAT; the first differences otherwise.
same_outputs() {
  local reference=$1 folder=$2 what=$3 log
  log=$work/diff-$(basename "$folder").log
  if diff -r "$reference/NewFile" "$folder/NewFile" >"$log" 2>&1; then
    echo "  $what: $(find "$folder/NewFile" -type f | wc -l) output files, byte for byte the Linux build's"
  else
    fail "$what: the outputs differ from the Linux build's"
    head -n 20 "$log" >&2
  fi
}

# convert_and_close FOLDER REFERENCE WHAT: in the window shown last, on
# FOLDER, a click on the button converts the records, and the outputs must be
# REFERENCE's; then "Close" must end the program with status 0. Clicks that
# come while the batch still runs are dropped, so "Close" is clicked again
# every 5 s until the program ends (for up to two minutes): no guess at how
# long the batch takes.
convert_and_close() {
  local folder=$1 reference=$2 what=$3 tries=0
  click "$button_x" "$button_y"
  wait_for_outputs "$folder/NewFile" "$expected" 120 || true # the comparison tells
  same_outputs "$reference" "$folder" "$what"
  click "$button_x" "$button_y" # now "Close"
  while ! wait_for_exit "$wine_pid" 5 && ((++tries < 24)); do click "$button_x" "$button_y"; done
  closed "$what: \"Close\""
}

for cp in 932 1252 65001; do
  wine_code_page "$cp"
  folder=$work/windows-$cp
  cp -a "$records" "$folder"
  wine_start "$folder" "$exe"
  if ! wine_main_window; then
    fail "code page $cp: the window did not show"
    continue
  fi
  shown=$(xdotool getwindowname "$wine_window")
  [ "$shown" = "$title" ] || fail "code page $cp: the title reads \"$shown\""
  convert_and_close "$folder" "$work/linux" "code page $cp"
  diff -r -x NewFile "$records" "$folder" >/dev/null || fail "code page $cp: record files were changed"
done

# --- The window as a screen reader reads it over MSAA, from a process of its
# own (tests/win32/msaa_reader.cpp): the main window's client object and its
# children (their window class, role, name and state), "Make  New  File"
# pressed by its default action, the outputs byte for byte the Linux build's,
# then "Close" pressed and the program ended with status 0. The reader prints
# a table of its questions; one that Wine's oleacc does not answer is a row
# skipped with what Wine answered (and a press it cannot do is made as a
# click makes it), never a pass; a wrong answer fails.
wine_code_page 932
folder=$work/windows-msaa
cp -a "$records" "$folder"
wine_start "$folder" "$exe"
if ! wine_main_window; then
  fail "MSAA: the window did not show"
else
  msaa_status=0
  (cd "$work" && wine_run "$root/build/windows/tests/win32/msaa_reader.exe" "$expected" \
    >"$work/msaa.txt" 2>&1) || msaa_status=$?
  echo "  MSAA, the window as a screen reader reads it:"
  tr -d '\r' <"$work/msaa.txt" | sed 's/^/    /'
  if [ "$msaa_status" != 0 ]; then
    fail "MSAA: the reader ended with status $msaa_status"
  elif ! tr -d '\r' <"$work/msaa.txt" | grep -qx '[1-9][0-9]* passed, [0-9]* skipped, 0 failed'; then
    fail "MSAA: the reader did not finish its table"
  fi
  same_outputs "$work/linux" "$folder" "MSAA: the button pressed"
  closed "MSAA: \"Close\""
fi

# --- --utf8: the window under code page 932, the console batch runner under
# 932 and 1252; the UTF-8 outputs byte for byte the Linux build's.
wine_code_page 932
folder=$work/windows-utf8-window
cp -a "$records" "$folder"
wine_start "$folder" "$exe" --utf8
if ! wine_main_window; then
  fail "--utf8: the window did not show"
else
  convert_and_close "$folder" "$work/linux-utf8" "--utf8, the window"
fi
batch_exe=$root/build/windows/src/app/vantrel2sgf-batch.exe
for cp in 932 1252; do
  wine_code_page "$cp"
  folder=$work/windows-utf8-batch-$cp
  cp -a "$records" "$folder"
  (cd "$folder" && wine_run "$batch_exe" --utf8 >"$work/batch-utf8-$cp.log" 2>&1) ||
    fail "--utf8: the batch runner under code page $cp ended with status $?"
  same_outputs "$work/linux-utf8" "$folder" "--utf8, the batch runner (code page $cp)"
  # The records saved in their own bytes (the corpus's charset samples that
  # are not in the charset they declare), named with the same charset and
  # offset; names in ASCII only, as the console's code page spells others.
  told_linux=$(grep -a 'not as UTF-8$' "$work/linux-utf8.log" | LC_ALL=C grep -a -v '[^ -~]' | sort)
  told_windows=$(tr -d '\r' <"$work/batch-utf8-$cp.log" | grep -a 'not as UTF-8$' |
    LC_ALL=C grep -a -v '[^ -~]' | sed 's/vantrel2sgf-batch\.exe:/vantrel2sgf-batch:/' | sort)
  if [ "$told_linux" = "$told_windows" ]; then
    echo "  --utf8, code page $cp: $(printf '%s' "$told_linux" | grep -c .) records saved in their own bytes, told as on Linux"
  else
    fail "--utf8, code page $cp: the records saved in their own bytes are told otherwise than on Linux"
    diff <(printf '%s\n' "$told_linux") <(printf '%s\n' "$told_windows") | head -n 10 >&2 || true
  fi
done
cmp -s "$work/linux-utf8/NewFile/characters.sgf" "$work/linux/NewFile/characters.sgf" &&
  fail "--utf8: the table of characters came out as Shift-JIS"

# --- The records the batch saves byte for byte as they are
# (tests/saves/as-is-records.sh: copied as loaded, saved whole for its zero
# bytes, saved in its own bytes under --utf8), through the console batch
# runner under code pages 932 and 1252: fresh, again over earlier outputs made
# longer (a save that left an earlier output's tail would show), and with
# --utf8. Each run's outputs byte for byte the Linux build's, and what it
# prints the Linux build's (the program's name aside).
as_is_records=$work/as-is-records
bash tests/saves/as-is-records.sh "$as_is_records"
# as_is_runs FOLDER COMMAND...: the records in FOLDER, converted there by
# COMMAND fresh, again and with --utf8; after each run FOLDER/NewFile is
# copied to FOLDER-STEP/NewFile, and what it printed kept in FOLDER-STEP.out
# and FOLDER-STEP.err, line breaks as on Linux.
as_is_runs() {
  local folder=$1 step status name
  shift
  cp -a "$as_is_records" "$folder"
  for step in fresh again utf8; do
    local option=()
    [ "$step" = utf8 ] && option=(--utf8)
    status=0
    (cd "$folder" && "$@" "${option[@]}" >"$folder-$step.out" 2>"$folder-$step.err") || status=$?
    [ "$status" = 0 ] || fail "the records saved as they are: $* ${option[*]} ended with status $status"
    mkdir "$folder-$step"
    cp -a "$folder/NewFile" "$folder-$step/" 2>/dev/null || true # none: the comparison tells
    for name in out err; do
      tr -d '\r' <"$folder-$step.$name" | sed 's/^vantrel2sgf-batch\.exe:/vantrel2sgf-batch:/' >"$folder-$step.$name.txt"
    done
    if [ "$step" != utf8 ] && [ -d "$folder/NewFile" ]; then
      for name in "$as_is_records"/*.sgf; do
        printf 'the tail of an earlier output\r\n' >>"$folder/NewFile/$(basename "$name")"
      done
    fi
  done
}
as_is_runs "$work/as-is-linux" "$root/$runner"
grep -q '^vantrel2sgf-batch: own-bytes\.sgf: .*not as UTF-8$' "$work/as-is-linux-utf8.err.txt" ||
  fail "the records saved as they are: the Linux build did not tell own-bytes.sgf as saved in its own bytes"
for cp in 932 1252; do
  wine_code_page "$cp"
  as_is_runs "$work/as-is-windows-$cp" wine_run "$batch_exe"
  for step in fresh again utf8; do
    same_outputs "$work/as-is-linux-$step" "$work/as-is-windows-$cp-$step" \
      "the records saved as they are, the batch runner (code page $cp, $step)"
    for name in out err; do
      diff "$work/as-is-linux-$step.$name.txt" "$work/as-is-windows-$cp-$step.$name.txt" >&2 ||
        fail "the records saved as they are (code page $cp, $step): the batch runner's std$name is not the Linux build's"
    done
  done
done

# --- A save that would replace its own record: "NewFile" a link back to the
# records' folder, or the record a link to its own output. Wine makes no link
# of its own (its CreateSymbolicLinkW does nothing, and it refuses to set a
# junction), so each link is made here on the Linux side; Wine follows it as
# Windows follows a junction or a symbolic link. The batch runner must stop
# on the record as the Linux build does, with the same report (the paths
# spelled the Windows way), and every file and link must stay as it was.
# One row a line: the link, the record's name, the code page, what it is.
link_record='(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])'
same_file_rows=$(
  cat <<'ROWS'
relative r.sgf 932 "NewFile" a link to the records' folder
absolute r.sgf 932 "NewFile" a link to the records' folder by its full path
record r.sgf 932 the record a link to its own output
relative 棋譜.sgf 1252 "NewFile" a link to the records' folder, a record named in kanji under code page 1252
ROWS
)
# make_link LINK NAME: the link LINK in the current folder, which holds the
# record NAME.
make_link() {
  case $1 in
    relative) ln -s . NewFile ;;
    absolute) ln -s "$PWD" NewFile ;;
    record) mkdir NewFile && mv "$2" "NewFile/$2" && ln -s "NewFile/$2" "$2" ;;
  esac
}
# tree_state: every entry under the current folder, links not followed, with
# its kind, its link's target and its bytes' checksum.
tree_state() {
  find . -mindepth 1 -printf '%p %y %l\n' | sort
  find . -type f -exec md5sum {} + | sort
}
row=0
while read -r link name cp what; do
  row=$((row + 1))
  wine_code_page "$cp"
  for side in linux windows; do
    folder=$work/same-file-$row-$side
    mkdir "$folder"
    printf '%s' "$link_record" >"$folder/$name"
    printf 'not a record' >"$folder/notes.txt"
    (cd "$folder" && make_link "$link" "$name")
  done
  before=$(cd "$work/same-file-$row-windows" && tree_state)
  failed_before=$failures
  linux_status=0
  (cd "$work/same-file-$row-linux" && "$root/$runner" --verbose >"$work/same-file-$row-linux.out" \
    2>"$work/same-file-$row-linux.err") || linux_status=$?
  windows_status=0
  (cd "$work/same-file-$row-windows" && wine_run "$batch_exe" --verbose \
    >"$work/same-file-$row-windows.out" 2>"$work/same-file-$row-windows.err") || windows_status=$?
  # The Linux build's report, its output paths spelled as on Windows.
  expected_out=$(sed 's|\./NewFile/|.\\NewFile\\|g' "$work/same-file-$row-linux.out")
  expected_err=$(sed 's|\./NewFile/|.\\NewFile\\|g' "$work/same-file-$row-linux.err")
  shown_out=$(tr -d '\r' <"$work/same-file-$row-windows.out")
  shown_err=$(tr -d '\r' <"$work/same-file-$row-windows.err")
  if [ "$linux_status" != 1 ] || [[ $expected_err != *"$name を作成できません"* ]]; then
    fail "$what: the Linux build did not refuse the save (status $linux_status): $expected_err"
  elif [ "$windows_status" != 1 ]; then
    fail "$what: exit status $windows_status under Wine, not 1: $shown_out $shown_err"
  elif [ "$shown_out" != "$expected_out" ] || [ "$shown_err" != "$expected_err" ]; then
    fail "$what: the report under Wine is not the Linux build's: $shown_out | $shown_err"
  fi
  [ "$(cat "$work/same-file-$row-windows/$name")" = "$link_record" ] ||
    fail "$what: the record was changed under Wine"
  [ "$(cd "$work/same-file-$row-windows" && tree_state)" = "$before" ] ||
    fail "$what: files or links were changed under Wine"
  ((failures > failed_before)) ||
    echo "  $what: refused under Wine as on Linux ($shown_err), every file kept"
done <<<"$same_file_rows"

# --- A folder on the command line, as Explorer passes one dropped on the
# program: started from another folder, it works in the one it was given.
# Named in Japanese under code page 1252, which cannot spell it: the name goes
# in UTF-16 all the way.
wine_code_page 1252
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
folder=$work/棋譜-dropped
cp -a "$records" "$folder"
wine_start "$elsewhere" "$exe" "$(wine_path "$folder")"
if ! wine_main_window; then
  fail "a folder argument: the window did not show"
else
  convert_and_close "$folder" "$work/linux" "a folder argument, from another folder"
  [ -z "$(ls -A "$elsewhere")" ] || fail "a folder argument: it wrote into the folder it was started from"
fi
# A record file dropped by mistake, a folder that is not there and an unknown
# option: the error box, no window, and status 2 once it is closed. The main
# window, once shown, stays until it is closed: it is looked for from the
# box's showing until the program has ended after Return, its end being what
# shows that it had every chance to show one.
for argument in "$(wine_path "$records/short.sgf")" 'Z:\no\such\folder' -x; do
  wine_start "$elsewhere" "$exe" "$argument"
  if ! wait_for_window 60 --name '^vantrel2sgf$' >/dev/null; then
    fail "the argument $argument: no error box"
    reap "$wine_pid" 0 || true
    continue
  fi
  window_seen=$(xdotool search --onlyvisible --name '「Vantrel」' 2>/dev/null | head -n 1) || true
  xdotool key Return
  tries=600
  while [ -z "$window_seen" ] && kill -0 "$wine_pid" 2>/dev/null && ((--tries > 0)); do
    sleep 0.1
    window_seen=$(xdotool search --onlyvisible --name '「Vantrel」' 2>/dev/null | head -n 1) || true
  done
  if [ -n "$window_seen" ]; then
    fail "the argument $argument: a window showed"
    reap "$wine_pid" 0 || true
  elif ! reap "$wine_pid" 0; then
    fail "the argument $argument: the program did not end within a minute of the error box's OK"
  elif [ "$reaped_status" = 2 ]; then
    echo "  the argument $argument: the error box, no window, then status 2"
  else
    fail "the argument $argument: exit status $reaped_status, not 2"
  fi
done

# --- The zip's console batch runner, as a script runs it: the samples, byte
# for byte as the Linux build converts them. The zip is the package test's
# (which the test command runs first), or one built now.
newest_zip() { find "$root/build/packages" -name 'vantrel2sgf-*-windows-x64.zip' 2>/dev/null | sort -V | tail -n 1 || true; }
zip=$(newest_zip)
if [ -z "$zip" ]; then
  bash scripts/package.sh >/dev/null
  zip=$(newest_zip)
fi
mkdir -p "$work/zip" "$work/zip-samples"
unzip -q "$zip" -d "$work/zip"
cp samples/*.sgf "$work/zip-samples/"
zip_batch=$(find "$work/zip" -name vantrel2sgf-batch.exe)
if [ -z "$zip_batch" ]; then
  fail "the zip holds no vantrel2sgf-batch.exe"
elif ! (cd "$work/zip-samples" && wine_run "$zip_batch" >"$work/zip-batch.log" 2>&1); then
  fail "the zip's vantrel2sgf-batch.exe ended with an error"
  cat "$work/zip-batch.log" >&2
elif diff -r -x .gitattributes tests/samples/NewFile "$work/zip-samples/NewFile" >"$work/zip-batch.diff"; then
  echo "  the zip's vantrel2sgf-batch.exe: the samples byte for byte as on Linux ($(basename "$zip"))"
else
  fail "the zip's vantrel2sgf-batch.exe: the samples' outputs differ from tests/samples/NewFile"
  head -n 20 "$work/zip-batch.diff" >&2
fi

# --- The installer beside the zip: installed, its verbs and shortcuts used,
# upgraded and removed.
# shellcheck source=scripts/windows-test-msi.sh
source scripts/windows-test-msi.sh

# --- An error: a plain file named NewFile, so no output can be created ------
# Under code page 1252, where the Japanese texts once came out as mojibake.
# The box must show, go on Return, and show again on a second click: the
# program is still there after the error, answering, which its end on the
# close box (with status 0) then confirms.
# box_gone: no error box shows, within a minute.
box_gone() {
  local tries=600
  while xdotool search --onlyvisible --name '^vantrel2sgf$' >/dev/null 2>&1; do
    ((--tries > 0)) || return 1
    sleep 0.1
  done
}
wine_code_page 1252
mkdir -p "$work/error"
cp samples/short.sgf "$work/error/"
printf 'in the way' >"$work/error/NewFile"
wine_start "$work/error" "$exe"
if ! wine_main_window; then
  fail "the window did not show"
else
  # The screen before the click: the box counts as drawn once its area no
  # longer shows what was there.
  import -window root "$work/error-before.png"
  click "$button_x" "$button_y"
  if box=$(wait_for_window 60 --name '^vantrel2sgf$'); then
    eval "$(xdotool getwindowgeometry --shell "$box")"
    area=${WIDTH}x$HEIGHT+$X+$Y
    tries=600
    while cmp -s <(convert "$work/error-before.png" -crop "$area" +repage -depth 8 rgb:-) \
      <(import -window root -crop "$area" +repage -depth 8 rgb:-) && ((--tries > 0)); do
      sleep 0.1
    done
    ((tries > 0)) || fail "the error box was not drawn within a minute"
    # Kept for a look: the window with the box over it.
    import -window root -crop 560x380+170+90 +repage "$root/build/windows/wine-error-box.png"
    xdotool key Return
    if ! box_gone; then
      fail "the error box did not go within a minute of Return"
    # Still there after the box: a second click brings it again.
    elif click "$button_x" "$button_y" && ! wait_for_window 60 --name '^vantrel2sgf$' >/dev/null; then
      fail "no error box on a second click: the program ended after the error, or stopped answering"
    elif xdotool key Return && ! box_gone; then
      fail "the second error box did not go within a minute of Return"
    else
      echo "  the error box showed, went on OK, and came again on a second click (build/windows/wine-error-box.png)"
    fi
  else
    fail "no error box"
  fi
  [ "$(cat "$work/error/NewFile")" = 'in the way' ] || fail "the file named NewFile was changed"
  click "$close_x" "$close_y" # the close box
  closed "the close box after the error"
fi

echo "  the Windows part took $((SECONDS - start)) s"
if ((failures > 0)); then
  echo "windows: $failures check(s) failed" >&2
  exit 1
fi
