#!/usr/bin/env bash
# Takes the README's pictures of the window: docs/window-ready.png on the
# bundled samples as it opens, and docs/window-done.png after its button was
# clicked. Runs the real program on a virtual X display (Xvfb) under the
# openbox window manager, so that the title bar shows as on a desktop, and
# clicks with xdotool. Then clicks "Close" and checks that the program ended.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh test
# shellcheck source=scripts/display.sh
source scripts/display.sh
# shellcheck source=scripts/waits.sh
source scripts/waits.sh

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVANTREL_TEST=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target vantrel2sgf >/dev/null
program=$root/$build/src/app/vantrel2sgf

display_session

# The window on a copy of the samples, so that "NewFile" lands outside the tree.
samples=$work/samples
if [ -d samples ] && ls samples/*.sgf >/dev/null 2>&1; then
  mkdir "$samples" && cp samples/*.sgf "$samples/"
else
  mkdir "$samples"
  printf '(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])' >"$samples/first.sgf"
  printf '(;GM[1];B[qd];W[dc])' >"$samples/second.sgf"
fi
(cd "$samples" && QT_QPA_PLATFORM=xcb exec "$program") &
app=$!
pids+=($app)
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
sleep 1  # framing, first paint

shoot() {
  local geometry
  geometry=$(frame "$window")
  echo "screenshot: $1 (outer frame ${geometry})"
  import -window root -crop "$geometry" +repage "$root/docs/$1"
}

mkdir -p docs
xdotool mousemove 1000 740
shoot window-ready.png

# The button: 100, 200 and 250 x 40 in the client area.
xdotool mousemove --window "$window" 225 220 click 1
count=$(ls "$samples"/*.sgf | wc -l)
wait_for_outputs "$samples/NewFile" "$count" || true
sleep 0.5  # the repaint after the batch
xdotool mousemove 1000 740
shoot window-done.png

# "Close" ends the program.
xdotool mousemove --window "$window" 225 220 click 1
if ! wait_for_exit "$app" 5; then
  echo "screenshot: the window did not close on Close" >&2
  exit 1
fi
echo "screenshot: converted $(ls "$samples/NewFile" | wc -l) of $count records; Close ended the program"
