#!/usr/bin/env bash
# Takes the README's pictures of the Windows program under Wine:
# docs/windows-ready.png on the bundled samples as it opens, and
# docs/windows-done.png after its button was clicked. Wine runs in a fresh
# prefix with a Japanese locale on a virtual X display of its own and draws the
# window's frame itself; xdotool clicks. "Close" then ends the program.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/windows-build.sh >/dev/null
exe=$root/build/windows/src/app/vantrel2sgf.exe

work=$(mktemp -d /tmp/vantrel-wine-shot.XXXXXX)
# shellcheck source=scripts/windows-wine.sh
source scripts/windows-wine.sh
trap wine_session_stop EXIT
wine_session_start "$work"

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
