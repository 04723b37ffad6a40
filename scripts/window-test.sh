#!/usr/bin/env bash
# Tests the Linux window program under a real window manager: the program on
# a virtual X display (Xvfb) under openbox, driven with xdotool as a user
# would. Checks that
#   - a folder argument that cannot be entered ends it before any window,
#     with --utf8 or --choose-folder too and without a display;
#   - started from another folder with the records' folder as its argument, it
#     counts and converts the records there;
#   - the outer frame is the designed 466 x 300 at 192, 107 when it first shows;
#   - the frame's maximise button fills the screen, and it stays so;
#   - the same button restores the designed frame where it stood;
#   - a size the window manager gives it (as a drag on the frame does) stays;
#   - a double-click on "Make  New  File" whose second click comes while the
#     batch runs (the batch held at its first save by a preloaded library,
#     tests/window/hold_first_save.c, until both clicks were sent): the batch
#     saves the samples as they must come out and the window stays open once
#     the program has handled what came after the clicks;
#   - with --utf8 and a folder, it saves the samples as UTF-8;
#   - with Qt's own options (-display, -style) among its own and a folder, Qt
#     takes them, and the main window opens on the folder and converts it;
#   - started as the desktop's menu starts it, it shows a folder chooser in
#     the home folder, and converts the folder typed into it; Cancel there
#     ends it with status 0 and no window;
#   - every click on "Close" ends the program with exit status 0;
#   - a folder chosen in the chooser that cannot be entered is told in an
#     error box, and the chooser opens again;
#   - a folder that cannot be read is told in an error box before the window,
#     which then shows, and its close box ends the program with status 0;
#   - at the scale factors 1.25, 1.5, 1.75 and 2, each of several starts
#     gives the client area the designed outer frame leaves.
#
# Nothing is decided by the clock: a wait for something to happen ends on it,
# or fails after a minute; that something did not happen (a frame that stays,
# a window left open) is checked once the program and the window manager have
# answered a probe sent after it could have (tests/window/probe.c).
#
#   scripts/window-test.sh PROGRAM    e.g. build/werror/src/app/vantrel2sgf
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:?usage: scripts/window-test.sh PROGRAM}")
# shellcheck source=scripts/display.sh
source scripts/display.sh
# shellcheck source=scripts/waits.sh
source scripts/waits.sh

fail() {
  echo "window-test: $*" >&2
  exit 1
}
display_session

# The records: the samples, whose outputs must come out as in
# tests/samples/NewFile.
records=$work/records
mkdir "$records"
cp samples/*.sgf "$records/"
sample_count=$(find samples -maxdepth 1 -name '*.sgf' | wc -l)

# The library that holds the batch at its first save, and the folder where it
# shows that it holds (held) and waits for the release (a fifo).
cc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$work/hold.so" tests/window/hold_first_save.c -ldl
hold=$work/hold
mkdir "$hold"
mkfifo "$hold/release"
# The probe: whether the program and the window manager have handled all that
# was sent them before a moment.
cc -O2 -Wall -Wextra -Werror -o "$work/probe" tests/window/probe.c -lX11

# A folder that cannot be entered: told on standard error, status 2, no window.
status=0
err=$(cd "$work" && QT_QPA_PLATFORM=xcb timeout 60 "$program" no-such-folder 2>&1 >/dev/null) ||
  status=$?
[ "$status" = 2 ] || fail "a folder that cannot be entered: exit status $status, not 2"
[[ $err == *"cannot enter folder 'no-such-folder'"* ]] || fail "no message for a wrong folder: $err"
echo "window-test: a folder that cannot be entered ends it with status 2 and no window"
# The same with the program's own options and no display at all: they are not
# Qt's, so the folder is still looked at before Qt starts, and a folder given
# with --choose-folder is entered without a chooser.
for options in --utf8 --choose-folder "--utf8 --choose-folder"; do
  read -ra words <<<"$options"
  status=0
  err=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 60 \
    "$program" "${words[@]}" no-such-folder 2>&1 >/dev/null) || status=$?
  [ "$status" = 2 ] ||
    fail "$options and a folder that cannot be entered, no display: exit status $status, not 2"
  [[ $err == *"cannot enter folder 'no-such-folder'"* ]] || fail "$options: no message for a wrong folder: $err"
done
echo "window-test: with --utf8, --choose-folder or both too, and without a display"

# open_window [NAME=VALUE...] ARGS...: starts the program from $work with
# ARGS, and NAME=VALUE in its environment alone, and waits for its window; its
# pid in $app, its X window in $window.
open_window() {
  local settings=()
  while [[ ${1:-} =~ ^[A-Z_]+= ]]; do
    settings+=("$1")
    shift
  done
  (cd "$work" && exec env QT_QPA_PLATFORM=xcb "${settings[@]}" "$program" "$@") &
  app=$!
  pids+=("$app")
  window=$(wait_for_window 60 --pid "$app") || fail "no window showed for: $*"
}

# expect_closed WHAT: the program $app, just told to end (a click on "Close",
# its close box, Cancel in its chooser), ends, with exit status 0 (not killed
# by a signal, nor failing on its way out).
expect_closed() {
  wait_for_exit "$app" 60 || fail "$1: the program did not end"
  local status=0
  wait "$app" || status=$?
  [ "$status" = 0 ] || fail "$1: the program ended with exit status $status, not 0"
}

# Started from another folder with the records' folder as its argument, as a
# file manager's "Open With" on the folder starts it; with the holding library
# preloaded, for the double-click below.
open_window HOLD_FOLDER="$hold" LD_PRELOAD="$work/hold.so" "$records"

# settled WHAT WINDOW: the program $app and the window manager have handled
# all that was sent them before now: the program has painted again a corner
# of WINDOW that the probe marked, which it does only after the events that
# came before (moves, sizes, clicks), with its requests from those sent
# before the paint; then the window manager has answered a request sent after
# that, so it has handled those requests too.
settled() {
  "$work/probe" expose "$2" || fail "$1: the program did not paint its window again"
  "$work/probe" wm || fail "$1: the window manager did not answer"
}

# window_shows: the program $app runs and its window $window shows.
window_shows() {
  kill -0 "$app" 2>/dev/null && xwininfo -id "$window" 2>/dev/null | grep -q IsViewable
}

# close_by_click WHAT: a click on "Close" in $window ends the program $app
# with status 0. A click that reaches the program as its batch ends, before it
# has dropped the input it was given while busy, is dropped with that input:
# so after each click the probe shows that the program has taken it, and a
# click taken with the window still showing is given again, for a minute.
close_by_click() {
  local end=$((SECONDS + 60))
  while
    xdotool mousemove --window "$window" 225 220 click 1 || fail "$1: xdotool could not click"
    "$work/probe" expose "$window" || fail "$1: the program did not take the click on Close"
    window_shows
  do
    ((SECONDS < end)) || fail "$1: clicks on Close for a minute, and the window still shows"
  done
  expect_closed "$1"
}

# Waits until the outer frame is EXPECTED, then checks that it still is once
# the program and the window manager have handled all that came before.
expect_frame() {
  local what=$1 expected=$2 tries=600 now=""
  until now=$(frame "$window") && [ "$now" = "$expected" ]; do
    ((--tries > 0)) || fail "$what: the outer frame is ${now:-not there}, not $expected"
    sleep 0.1
  done
  settled "$what" "$window"
  now=$(frame "$window") || true
  [ "$now" = "$expected" ] || fail "$what: the outer frame went to ${now:-nothing}, not $expected"
  echo "window-test: $what: outer frame $expected"
}
extents() { xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }
maximised() {
  local state
  state=$(xprop -id "$window" _NET_WM_STATE)
  [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}

expect_frame "first show" 466x300+192+107

# Openbox's title bar ends in its iconify, maximise and close buttons; the
# maximise button's centre stands 27 pixels from the frame's right edge.
read -r _ _ top _ < <(extents)
xdotool mousemove $((192 + 466 - 27)) $((107 + top / 2)) click 1
expect_frame "maximise" 1024x768+0+0
maximised || fail "maximise: the window manager does not hold the window maximised"

read -r _ _ top _ < <(extents)
xdotool mousemove $((1024 - 27)) $((top / 2)) click 1
expect_frame "restore" 466x300+192+107
! maximised || fail "restore: the window manager still holds the window maximised"

read -r left right top bottom < <(extents)
xdotool windowsize "$window" 600 400
expect_frame "resize" "$((600 + left + right))x$((400 + top + bottom))+192+107"

# The button: 100, 200 and 250 x 40 in the client area. A double-click on it
# whose second click must come while the batch runs: the preloaded library
# holds the batch at its first save, creating $hold/held, until the test opens
# $hold/release. The program runs the batch inside the click's handler,
# without its message loop, so it takes no second click before the handler
# returns, and the handler cannot return before the release. The test
# releases only once
#   - held exists: the first click was taken and its batch runs, held;
#   - xdotool has returned, with status 0: both clicks were sent, and xdotool
#     ends with a round trip to the X server, so the server had passed both on
#     to the program's connection before the release;
#   - NewFile holds no output yet: the batch has saved nothing.
# So the second click reached the program while its batch ran, on any machine
# at any speed, and what follows shows what the program makes of it. Before
# the release the probe marks a corner of the window, which the held program
# cannot paint (that the mark stays shows the server leaves it to the
# program): the program paints it again only once it has taken the Expose
# event, which came after both clicks; by then the second click was dropped,
# or its button read "Close" and had closed the window.
xdotool mousemove --window "$window" 225 220 click --repeat 2 --delay 100 1 &
clicks=$!
if ! wait_for_file "$hold/held" "$app" 60; then
  kill -0 "$app" 2>/dev/null || fail "the double-click: the program ended before its batch's first save"
  fail "the double-click: the batch did not reach its first save within a minute"
fi
wait_for_exit "$clicks" 60 || fail "the double-click: xdotool did not return"
wait "$clicks" || fail "the double-click: xdotool could not send the clicks"
saved=$(find "$records/NewFile" -mindepth 1 -maxdepth 1 ! -name '.*' ! -name '~*.tmp')
[ -z "$saved" ] || fail "the double-click: outputs before the release: $saved"
mark=$("$work/probe" expose-held "$window") || fail "the double-click: the probe could not mark the held window"
# The release: tee opens the fifo for writing, which the held save is waiting
# for, and writes nothing.
timeout 60 tee "$hold/release" </dev/null >/dev/null || fail "the double-click: the held batch took no release"
wait_for_outputs "$records/NewFile" "$sample_count" 60 || fail "the double-click: the batch did not end"
read -r mark_x mark_y <<<"$mark"
"$work/probe" wait "$mark_x" "$mark_y" || fail "the double-click: the program did not paint its window after the batch"
kill -0 "$app" 2>/dev/null || fail "the second click of the double-click ended the program"
xwininfo -id "$window" | grep -q IsViewable || fail "the second click of the double-click closed the window"
diff -r -x .gitattributes tests/samples/NewFile "$records/NewFile" >&2 ||
  fail "the double-click: the outputs are not tests/samples/NewFile"
[ ! -e "$work/NewFile" ] || fail "the batch wrote into the folder it was started from"
echo "window-test: a double-click into the held batch left the window open; the samples came out as they must"

close_by_click "after the double-click"
echo "window-test: Close ended the program with status 0"

# --utf8 with a folder, from another folder: the samples' outputs as UTF-8,
# byte for byte as they must come out.
utf8_records=$work/utf8-records
mkdir "$utf8_records"
cp samples/*.sgf "$utf8_records/"
open_window --utf8 "$utf8_records"
expect_frame "--utf8, first show" 466x300+192+107
xdotool mousemove --window "$window" 225 220 click 1
wait_for_outputs "$utf8_records/NewFile" "$sample_count" 60 || fail "--utf8: the batch did not end"
close_by_click "--utf8"
# The program has ended: nothing more comes into the folder.
diff -r -x .gitattributes tests/samples/NewFile-utf8 "$utf8_records/NewFile" >&2 ||
  fail "--utf8: the window's outputs are not tests/samples/NewFile-utf8"
echo "window-test: --utf8 saved the samples as UTF-8, as they must come out"

# Qt's own options among the program's and the folder, as a file manager's
# "Open With" passes a folder to the menu's command: Qt takes -display (no
# DISPLAY is set, so only the option brings the window to this display) and
# -style, the program takes the folder, and the main window opens there at
# once, with no folder chooser, and converts the folder's records.
# convert_and_close WHAT FOLDER STARTED_IN: in the main window $window of the
# program $app, at its designed frame, a click converts FOLDER into exactly
# tests/samples/NewFile and nothing in STARTED_IN, the folder the program was
# started from (looked at once the program has ended); a second click, on
# Close, ends the program with status 0.
convert_and_close() {
  local what=$1 folder=$2 started_in=$3
  expect_frame "$what, first show" 466x300+192+107
  xdotool mousemove --window "$window" 225 220 click 1
  wait_for_outputs "$folder/NewFile" "$sample_count" 60 ||
    fail "$what: the batch did not end in the folder given"
  close_by_click "$what"
  diff -r -x .gitattributes tests/samples/NewFile "$folder/NewFile" >&2 ||
    fail "$what: the outputs are not tests/samples/NewFile"
  [ ! -e "$started_in/NewFile" ] || fail "$what: it converted the folder it was started from"
}
qt_records=$work/qt-options
mkdir "$qt_records"
cp samples/*.sgf "$qt_records/"
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --choose-folder \
  -display "$DISPLAY" -style Fusion "$qt_records") &
app=$!
pids+=("$app")
window=$(wait_for_window 60 --pid "$app" --name Vantrel) ||
  fail "Qt's options beside a folder: no main window showed"
xdotool search --all --pid "$app" --name '^Choose the folder' >/dev/null &&
  fail "Qt's options beside a folder: a folder chooser opened"
convert_and_close "Qt's options beside a folder" "$qt_records" "$work"
echo "window-test: Qt's -display and -style beside --choose-folder and a folder: that folder converted"

# From the desktop's menu: the desktop entry's command line without its %f, as
# the menu runs it with no folder, the program under test for vantrel2sgf,
# started in an empty home folder. A folder chooser shows first, in the home
# folder: Qt's own dialog, as on a desktop without a platform theme.
home=$work/home
mkdir "$home"
# menu_command [ACTION]: the command line of the desktop entry, or of its
# action ACTION, as the words of the array `command`.
menu_command() {
  local group="[Desktop Entry]" line
  [ -z "${1:-}" ] || group="[Desktop Action $1]"
  line=$(awk -v group="$group" '/^\[/ {in_group = $0 == group}
    in_group && sub(/^Exec=/, "") {print; exit}' packaging/linux/vantrel2sgf.desktop)
  read -ra command <<<"$line"
  [[ ${command[0]} == vantrel2sgf && ${command[-1]} == %f ]] ||
    fail "the desktop entry's command line $group is not 'vantrel2sgf ... %f': $line"
  command=("$program" "${command[@]:1:${#command[@]}-2}")
}
# open_chooser [ACTION]: starts the menu's command and waits for the folder
# chooser; its pid in $app, the chooser in $chooser.
open_chooser() {
  menu_command "$@"
  (cd "$home" && HOME=$home QT_QPA_PLATFORM=xcb exec env -u QT_QPA_PLATFORMTHEME \
    -u XDG_CURRENT_DESKTOP "${command_prefix[@]}" "${command[@]}") &
  app=$!
  pids+=("$app")
  chooser=$(wait_for_window 60 --all --pid "$app" --name '^Choose the folder of records to convert$') ||
    fail "no folder chooser showed for: ${command[*]}"
}
command_prefix=() # a command open_chooser starts the program through
main_window_shows() { xdotool search --all --onlyvisible --pid "$app" --name Vantrel 2>/dev/null; }

# The records' folder typed into the chooser's file-name field, which has the
# focus from the start (select-all first, for any text it holds): the window
# opens in that folder and converts it.
chosen="$work/chosen records"
mkdir "$chosen"
cp samples/*.sgf "$chosen/"
open_chooser
xdotool windowactivate --sync "$chooser"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 5 "$chosen"
xdotool key --clearmodifiers Return
window=$(wait_for_window 60 --all --pid "$app" --name Vantrel) ||
  fail "the menu's command: no main window after the folder was chosen"
convert_and_close "the menu's command" "$chosen" "$home"
echo "window-test: from the menu, the folder chosen was converted"

# Cancel (Escape) in the chooser, started by the menu's "Convert to UTF-8":
# the program ends with status 0, and no main window ever shows.
open_chooser utf8
xdotool windowactivate --sync "$chooser"
xdotool key --clearmodifiers Escape
tries=600
while kill -0 "$app" 2>/dev/null; do
  [ -z "$(main_window_shows)" ] || fail "Cancel in the folder chooser: the main window showed"
  ((--tries > 0)) || fail "Cancel in the folder chooser did not end the program"
  sleep 0.1
done
status=0
wait "$app" || status=$?
[ "$status" = 0 ] || fail "Cancel in the folder chooser: exit status $status, not 0"
echo "window-test: Cancel in the folder chooser ended the program with status 0 and no window"

# A folder the program cannot read, as another user meets it: where the test
# runs as root, root's rights to read and search any folder are taken out of
# the program's bounding set (util-linux's setpriv), as no other user has them.
as_user=()
[ "$(id -u)" != 0 ] || as_user=(setpriv --bounding-set=-dac_override,-dac_read_search)
main_window() { xdotool search --all --onlyvisible --pid "$app" --name 'Vantrel」' 2>/dev/null; }
# dismiss_error_box WHAT: waits for the error box of the program $app, checks
# that no main window shows beside it, and closes the box with Return.
dismiss_error_box() {
  local box
  box=$(wait_for_window 60 --all --pid "$app" --name '^vantrel2sgf$') || fail "$1: no error box"
  [ -z "$(main_window)" ] || fail "$1: the main window showed with the error box"
  xdotool windowactivate --sync "$box"
  xdotool key --clearmodifiers Return
}

# A folder chosen that cannot be entered: Qt's own chooser takes only a
# folder it can enter, so the folder chosen is removed between the choice and
# the program's entering it (a preloaded library removes it at that moment).
# The error box says so, and the chooser opens again; Cancel there ends the
# program with status 0, and no main window ever shows.
cc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$work/vanish.so" tests/window/remove_folder_at_entry.c -ldl
vanishing=$work/vanishing
mkdir "$vanishing" # empty, so that it can be removed
command_prefix=(env VANISHING_FOLDER="$vanishing" LD_PRELOAD="$work/vanish.so")
open_chooser
command_prefix=()
xdotool windowactivate --sync "$chooser"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 5 "$vanishing"
xdotool key --clearmodifiers Return
dismiss_error_box "a folder chosen that cannot be entered"
[ ! -e "$vanishing" ] || fail "a folder chosen that cannot be entered: it was never entered"
chooser=$(wait_for_window 60 --all --pid "$app" --name '^Choose the folder of records to convert$') ||
  fail "a folder chosen that cannot be entered: no chooser after the error box"
xdotool windowactivate --sync "$chooser"
xdotool key --clearmodifiers Escape
expect_closed "Cancel in the chooser after the error box"
[ -z "$(main_window)" ] || fail "a folder chosen that cannot be entered: the main window showed"
echo "window-test: a folder chosen that cannot be entered: the error box, the chooser again, Cancel ended it with 0"

# A folder that can be entered but not read (its files cannot be listed): the
# error box, before the window; then the window, which stands as when there is
# nothing to convert, and its close box ends the program with status 0.
locked=$work/locked
mkdir "$locked"
cp samples/*.sgf "$locked/"
chmod 0311 "$locked"
(cd "$work" && QT_QPA_PLATFORM=xcb exec "${as_user[@]}" "$program" "$locked") &
app=$!
pids+=("$app")
dismiss_error_box "a folder that cannot be read"
window=$(wait_for_window 60 --all --pid "$app" --name 'Vantrel」') ||
  fail "a folder that cannot be read: no window after the error box"
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers alt+F4
expect_closed "a folder that cannot be read, its close box"
[ ! -e "$locked/NewFile" ] || fail "a folder that cannot be read: something was written into it"
chmod 0755 "$locked"
echo "window-test: a folder that cannot be read: the error box, then the window, closed with status 0"

# At a fractional scale factor the window manager rounds the client size Qt
# asks for to the size increment Qt gives it, and the frame's margins come
# after that answer; every start must still give the client area the designed
# outer frame leaves. Qt works in logical pixels: the frame's extents, divided
# by the scale factor and rounded, are taken off the designed 466 x 300, and
# the rest, times the scale factor and rounded, is the size asked for, which
# the window manager rounds down to the increment (2 device pixels at 1.5,
# 1.75 and 2, from a base of -2). At 2 that is 928 x 574; at 1.5, 696 x 426.
size_steps() {
  xprop -id "$window" WM_NORMAL_HINTS | awk '
    /resize increment:/ {iw = $(NF - 2); ih = $NF}
    /base size:/ {bw = $(NF - 2); bh = $NF}
    END {print (iw ? iw : 1), (ih ? ih : 1), bw + 0, bh + 0}'
}
client_at() {
  local scale=$1 left right top bottom iw ih bw bh
  read -r left right top bottom < <(extents)
  read -r iw ih bw bh < <(size_steps)
  awk -v s="$scale" -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" \
    -v iw="$iw" -v ih="$ih" -v bw="$bw" -v bh="$bh" '
    function round(x) { return int(x + 0.5) }
    function step(x, inc, base) { return base + int((x - base) / inc) * inc }
    BEGIN {
      w = round((466 - round(l / s) - round(r / s)) * s)
      h = round((300 - round(t / s) - round(b / s)) * s)
      print step(w, iw, bw) "x" step(h, ih, bh)
    }'
}
client() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
# Five starts at a time, for each scale factor: each start's window is waited
# for until its client area is what it must be, then looked at again once all
# have shown, each in turn brought to the top (activated, which the window
# manager has done once it answers the probe) and settled.
for scale in 1.25 1.5 1.75 2; do
  apps=() windows=()
  for _ in 1 2 3 4 5; do
    QT_SCALE_FACTOR=$scale open_window "$records"
    apps+=("$app") windows+=("$window")
  done
  for window in "${windows[@]}"; do
    tries=600 now=""
    until expected=$(frame "$window" >/dev/null && client_at "$scale") &&
      now=$(client "$window") && [ "$now" = "$expected" ]; do
      ((--tries > 0)) || fail "scale $scale: a start's client area is ${now:-not there}, not ${expected:-known}"
      sleep 0.1
    done
  done
  for window in "${windows[@]}"; do
    xdotool windowactivate "$window"
    "$work/probe" wm || fail "scale $scale: the window manager did not answer"
    settled "scale $scale" "$window"
    expected=$(client_at "$scale") now=$(client "$window")
    [ "$now" = "$expected" ] || fail "scale $scale: a start's client area went to $now, not $expected"
  done
  kill "${apps[@]}"
  for app in "${apps[@]}"; do wait_for_exit "$app" 60 || fail "scale $scale: a start did not end"; done
  echo "window-test: scale $scale: each of ${#apps[@]} starts gave the client area $expected"
done
