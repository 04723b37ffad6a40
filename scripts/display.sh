# Sourced by the scripts that drive the Linux window: a virtual X display
# (Xvfb, 1024 x 768 at 96 dpi) with the openbox window manager on it, so that
# the window gets a title bar and frame as on a desktop.
#
#   display_session        makes a fresh folder, `work`, and starts the display
#                          in it (display_start); at exit every process in
#                          `pids` is ended and `work` removed
#   display_start FOLDER   starts both on a display number nobody uses, with
#                          FOLDER/runtime as XDG_RUNTIME_DIR; exports DISPLAY
#                          and appends the two processes to the array `pids`,
#                          which the caller ends when it is done. Returns 1
#                          when either does not come up within 10 s
#   frame WINDOW           the outer frame of a client window, as
#                          WIDTHxHEIGHT+X+Y: its client area widened by the
#                          frame's extents; returns 1 while it has no frame

display_session() {
  work=$(mktemp -d)
  pids=()
  trap display_end EXIT
  display_start "$work"
}

display_end() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

display_start() {
  local work=$1
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  local display=99
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
  done
  export DISPLAY=:$display
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  local tries=100
  until xdpyinfo >/dev/null 2>&1; do
    ((--tries > 0)) || { echo "display: Xvfb did not start on $DISPLAY" >&2; return 1; }
    sleep 0.1
  done
  openbox >/dev/null 2>&1 &
  pids+=($!)
  tries=100
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    ((--tries > 0)) || { echo "display: openbox did not start on $DISPLAY" >&2; return 1; }
    sleep 0.1
  done
}

frame() {
  local window=$1 x y w h left right top bottom extents
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  [[ $extents == *=* ]] || return 1 # not framed (yet)
  read -r left right top bottom <<<"$(sed 's/.*= //; s/,//g' <<<"$extents")"
  eval "$(xwininfo -id "$window" | awk '
    /Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}
    /Width:/ {print "w=" $2} /Height:/ {print "h=" $2}')"
  echo "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))"
}
