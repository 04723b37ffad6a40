# Sourced by the scripts that drive the Linux window: a virtual X display
# (Xvfb, 1024 x 768 at 96 dpi) with the openbox window manager on it, so that
# the window gets a title bar and frame as on a desktop.
#
#   display_session        makes a fresh folder, `work`, and starts the display
#                          in it (display_start); at exit every process in
#                          `pids` still running is ended, the last started
#                          first, and `work` removed
#   display_start FOLDER   starts both, with FOLDER/runtime as XDG_RUNTIME_DIR;
#                          Xvfb takes the first display number that is free
#                          (-displayfd) and tells it once it accepts clients,
#                          so that runs side by side never share a display;
#                          their output goes to FOLDER/xvfb.log and
#                          FOLDER/openbox.log. Exports DISPLAY and
#                          appends the two processes to the array `pids`,
#                          which the caller ends when it is done. Returns 1
#                          when either does not come up within a minute
#   frame WINDOW           the outer frame of a client window, as
#                          WIDTHxHEIGHT+X+Y: its client area widened by the
#                          frame's extents; returns 1 while it has no frame

display_session() {
  work=$(mktemp -d)
  pids=()
  trap display_end EXIT
  display_start "$work"
}

# The last started first (the programs, then openbox, then Xvfb), each waited
# for, so that nothing loses its display while it runs and no server outlives
# the run; only processes of this shell still running are signalled.
display_end() {
  local running pid i tries
  running=" $(jobs -p | tr '\n' ' ') "
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    [[ $running == *" $pid "* ]] || continue
    kill "$pid" 2>/dev/null || continue
    tries=100
    while kill -0 "$pid" 2>/dev/null && ((--tries > 0)); do sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}

display_start() {
  local work=$1
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # Xvfb takes the first display number whose listening sockets it can make,
  # so never one a running server holds, even one starting at the same time,
  # and writes it, with a newline, to descriptor 3 once it accepts clients.
  local number_file=$work/display-number number=""
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp \
    </dev/null >"$work/xvfb.log" 2>&1 3>"$number_file" &
  local xvfb=$!
  pids+=("$xvfb")
  local tries=600
  until read -r number <"$number_file"; do # a whole line
    if ! kill -0 "$xvfb" 2>/dev/null || ((--tries <= 0)); then
      echo "display: Xvfb did not start; its log:" >&2
      cat "$work/xvfb.log" >&2
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=:$number
  openbox </dev/null >"$work/openbox.log" 2>&1 &
  local openbox=$!
  pids+=("$openbox")
  tries=600
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$openbox" 2>/dev/null || ((--tries <= 0)); then
      echo "display: openbox did not start on $DISPLAY; its log:" >&2
      cat "$work/openbox.log" >&2
      return 1
    fi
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
