# Sourced by the scripts that drive a window: waits for something to happen,
# ending as soon as it has, with a time limit, polled every tenth of a second.
#
#   wait_for_outputs FOLDER COUNT [SECONDS]   until FOLDER holds COUNT output
#                                             files and no temporary file of a
#                                             save still in progress
#   wait_for_exit PID [SECONDS]               until the process PID has ended
#   wait_for_file FILE PID [SECONDS]          until FILE exists, as long as
#                                             the process PID runs (returns 1
#                                             as soon as it has ended)
#   wait_for_window SECONDS SEARCH...         until `xdotool search
#                                             --onlyvisible SEARCH...` finds a
#                                             window (polled every 50 ms, a
#                                             window being awaited at start-up);
#                                             prints the first it finds
#
# Each returns 1 when the time (default a minute) runs out: a wait for
# something that happens, ending early when it does.

wait_for_outputs() {
  local folder=$1 count=$2 tries=$((${3:-60} * 10))
  # Temporary files: ".name.XXXXXX" on Linux, "~*.tmp" on Windows.
  until [ "$(find "$folder" -maxdepth 1 -type f ! -name '.*' ! -name '~*.tmp' 2>/dev/null |
    wc -l)" -ge "$count" ] && ! find "$folder" -maxdepth 1 \( -name '.*' -o -name '~*.tmp' \) \
    -type f 2>/dev/null | grep -q .; do
    ((--tries > 0)) || return 1
    sleep 0.1
  done
}

wait_for_exit() {
  local pid=$1 tries=$((${2:-60} * 10))
  while kill -0 "$pid" 2>/dev/null; do
    ((--tries > 0)) || return 1
    sleep 0.1
  done
}

wait_for_file() {
  local file=$1 pid=$2 tries=$((${3:-60} * 10))
  until [ -e "$file" ]; do
    if ! kill -0 "$pid" 2>/dev/null || ((--tries <= 0)); then return 1; fi
    sleep 0.1
  done
}

wait_for_window() {
  local tries=$(($1 * 20)) found
  shift
  until found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1) && [ -n "$found" ]; do
    ((--tries > 0)) || return 1
    sleep 0.05
  done
  echo "$found"
}
