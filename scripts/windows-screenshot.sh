#!/usr/bin/env bash
# Takes the README's pictures of the Windows program under Wine, on a system
# whose ANSI code page is 1252 (Western European), as most of our users have:
# docs/windows-ready.png on the bundled samples as it opens,
# docs/windows-done.png after its button was clicked, and
# docs/windows-error.png with the error box that a record held open by another
# program brings up, and docs/windows-ready-144dpi.png at 144 DPI (150 %),
# started from elsewhere on the samples' folder as a folder dropped on it. Wine runs in a fresh prefix on a virtual X display of its
# own and draws the window's frame itself; xdotool clicks. "Close" then ends
# the program.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/setup.sh test
bash scripts/windows-build.sh >/dev/null
exe=$root/build/windows/src/app/vantrel2sgf.exe

work=$(mktemp -d /tmp/vantrel-wine-shot.XXXXXX)
# shellcheck source=scripts/windows-wine.sh
source scripts/windows-wine.sh
trap wine_session_stop EXIT
wine_session_start "$work"
wine_code_page 1252

samples=$work/samples
mkdir "$samples"
cp samples/*.sgf "$samples/"
wine_start "$samples" "$exe"
wine_main_window
sleep 0.5 # the whole window painted
shoot() {
  echo "windows-screenshot: docs/$1 (${WIDTH}x${HEIGHT}+${X}+${Y})"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$root/docs/$1"
}

mkdir -p docs
xdotool mousemove 1000 740
shoot windows-ready.png

xdotool mousemove "$button_x" "$button_y" click 1
count=$(ls "$samples"/*.sgf | wc -l)
wait_for_outputs "$samples/NewFile" "$count" || true
sleep 0.5  # the repaint after the batch
xdotool mousemove 1000 740
shoot windows-done.png

xdotool mousemove "$button_x" "$button_y" click 1
if ! wait_for_exit "$wine_pid"; then
  echo "windows-screenshot: the window did not close on Close" >&2
  exit 1
fi
echo "windows-screenshot: converted $(ls "$samples/NewFile" | wc -l) of $count records; Close ended the program"

# The error box: a record that cannot be opened, named in Japanese. A Windows
# program of the test set holds the file open, sharing it with nobody.
errors=$work/errors
mkdir "$errors"
cp samples/short.sgf "$errors/棋譜.sgf"
holder=$root/build/windows/tests/win32/hold_file.exe
(cd "$errors" && LC_ALL=$wine_locale exec wine "$holder" '棋譜.sgf' </dev/null >>"$wine_log" 2>&1) &
holder_pid=$!
sleep 2  # held before the window starts
wine_start "$errors" "$exe"
wine_main_window
xdotool mousemove "$button_x" "$button_y" click 1
timeout 30 xdotool search --sync --onlyvisible --name '^vantrel2sgf$' >/dev/null
sleep 0.5
xdotool mousemove 1000 740
echo "windows-screenshot: docs/windows-error.png"
import -window root -crop "$((WIDTH + 80))x$((HEIGHT + 60))+${X}+${Y}" +repage "$root/docs/windows-error.png"
xdotool key Return
kill "$wine_pid" "$holder_pid" 2>/dev/null || true

# At 144 DPI, on a folder given as the argument, as Explorer passes one
# dropped on the program.
wine_dpi 144
samples_144=$work/samples-144
mkdir "$samples_144"
cp samples/*.sgf "$samples_144/"
wine_start "$work" "$exe" "$(wine_path "$samples_144")"
wine_main_window
sleep 0.5
xdotool mousemove 1000 740
shoot windows-ready-144dpi.png
xdotool mousemove "$close_x" "$close_y" click 1
if ! wait_for_exit "$wine_pid"; then
  echo "windows-screenshot: the window at 144 DPI did not close on its close box" >&2
  exit 1
fi
