#!/usr/bin/env bash
# What a screen reader finds of the Linux window over AT-SPI, and the button
# pressed as a person without a mouse presses it: the window program on a
# virtual display (Xvfb, openbox) in a D-Bus session of its own with the
# accessibility bus (at-spi2-core), read and driven with pyatspi
# (tests/window/atspi_check.py). Checks that
#   - the top level is a frame named with the window's caption; its push
#     button "Make  New  File" has the Press action; the labels that show are
#     the file count alone; the hidden memo shows no text;
#   - Press through AT-SPI converts the samples: the button then reads
#     "Close", a label "Convert OK.  bye-bye.", and the outputs are
#     tests/samples/NewFile byte for byte; Close pressed the same way ends the
#     program with status 0;
#   - Tab puts the keyboard focus on the button, and the space bar presses
#     it, with the same outputs; Return on "Close" ends the program.
#
#   tests/window/atspi.sh PROGRAM    e.g. build/werror/src/app/vantrel2sgf
set -euo pipefail
cd "$(dirname "$0")/../.."
program=$(realpath "${1:?usage: tests/window/atspi.sh PROGRAM}")

# A session bus of its own, ended with the test.
if [ -z "${VANTREL_ATSPI_SESSION:-}" ]; then
  VANTREL_ATSPI_SESSION=1 exec dbus-run-session -- bash "$0" "$program"
fi

# shellcheck source=scripts/display.sh
source scripts/display.sh
# shellcheck source=scripts/waits.sh
source scripts/waits.sh
fail() {
  echo "atspi: $*" >&2
  exit 1
}
display_session

# The accessibility bus; the registry comes up with it. Qt speaks to it once
# the bus's IsEnabled says so, as a desktop with a screen reader running does.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
check=(/usr/bin/python3 tests/window/atspi_check.py)

# press HOW: a fresh copy of the samples, the window on it, the button
# pressed HOW (action or keyboard), the outputs compared, then "Close"
# pressed the same way.
press() {
  local how=$1 records=$work/records-$1
  mkdir "$records"
  cp samples/*.sgf "$records/"
  (cd "$work" && exec env QT_QPA_PLATFORM=xcb "$program" "$records") &
  local app=$!
  pids+=("$app")
  timeout 180 "${check[@]}" "$how" || fail "pressed by $how: see above"
  diff -r -x .gitattributes tests/samples/NewFile "$records/NewFile" >&2 ||
    fail "pressed by $how: the outputs are not tests/samples/NewFile"
  timeout 120 "${check[@]}" close "$how" || fail "Close pressed by $how: see above"
  wait_for_exit "$app" 60 || fail "Close pressed by $how: the program did not end within a minute"
  local status=0
  wait "$app" || status=$?
  [ "$status" = 0 ] || fail "Close pressed by $how: exit status $status, not 0"
  echo "atspi: pressed by $how: the samples came out as they must, and Close ended it with status 0"
}

press action
press keyboard
