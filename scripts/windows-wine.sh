# Sourced by the Windows test and screenshot scripts: a Wine session of their
# own in a fresh folder, torn down again by wine_session_stop.
#
#   wine_session_start FOLDER   a new Wine prefix in FOLDER/prefix, the
#                               Japanese and US English locales generated into
#                               FOLDER/locale, and an X server (Xvfb) for it
#   wine_code_page CP           the ANSI code page of the programs started from
#                               now on: 932 (Japanese locale, the default), 1252
#                               (US English locale) or 65001 (the US English
#                               locale and a manifest asking for UTF-8)
#   wine_dpi DPI                the screen's DPI for the programs started from
#                               now on (LogPixels; 96 when none is set)
#   wine_exe EXE                the path to start EXE by under that code page:
#                               EXE itself, or for 65001 a copy with the code
#                               page in its manifest (made once a session, by
#                               the test build's manifest_tool.exe)
#   wine_path PATH              PATH as a Windows program is given it: on
#                               drive Z:, which Wine maps to the root
#   wine_start FOLDER EXE [ARGS...]
#                               starts EXE in FOLDER in the background, with
#                               ARGS on its command line; its pid in $wine_pid
#   wine_main_window            waits for the main window of the program
#                               started last; see below
#   wine_run EXE ARGS...        runs EXE to its end; the exit code is its own
#   wine_session_stop           ends Wine's processes and the X server and
#                               removes FOLDER
#
# Wine's output goes to files in the session folder and its standard input
# comes from /dev/null: Wine's background processes would otherwise hold the
# caller's pipes open. No system file is touched. The waits of waits.sh come
# with it.

# shellcheck source=scripts/waits.sh
source "$(dirname "${BASH_SOURCE[0]}")/waits.sh"
wine_manifest_tool=$(realpath "$(dirname "${BASH_SOURCE[0]}")/..")/build/windows/tests/win32/manifest_tool.exe

wine_session_start() {
  wine_folder=$1
  mkdir -p "$wine_folder/locale"
  # The ANSI code page follows each program's locale: ja_JP gives 932, en_US
  # 1252. One prefix serves every code page.
  local locale
  for locale in ja_JP en_US; do
    localedef -i "$locale" -f UTF-8 "$wine_folder/locale/$locale.UTF-8" \
      >>"$wine_folder/localedef.log" 2>&1 ||
      [ -f "$wine_folder/locale/$locale.UTF-8/LC_CTYPE" ] || {
      echo "wine: localedef failed, see $wine_folder/localedef.log" >&2
      return 1
    }
  done
  export LOCPATH=$wine_folder/locale
  wine_code_page 932
  export WINEPREFIX=$wine_folder/prefix
  export WINEDEBUG=-all
  # No question about Mono or Gecko, and no menu entries on the host for the
  # shortcuts the installer makes.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export WINEARCH=win64

  # Xvfb picks a free display number and writes it to descriptor 3; a busy
  # machine is given a minute for it.
  local display_file=$wine_folder/display
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
    </dev/null >"$wine_folder/xvfb.log" 2>&1 3>"$display_file" &
  wine_xvfb_pid=$!
  local tries=0
  until [ -s "$display_file" ]; do
    ((++tries < 600)) || {
      echo "wine: Xvfb did not start, see $wine_folder/xvfb.log" >&2
      return 1
    }
    sleep 0.1
  done
  export DISPLAY=:$(head -n1 "$display_file")

  wine_log=$wine_folder/wine.log
  # One server for the whole session, so that each program starts at once.
  mkdir -p "$WINEPREFIX"
  LC_ALL=ja_JP.UTF-8 wineserver -p </dev/null >>"$wine_log" 2>&1
  LC_ALL=ja_JP.UTF-8 wineboot -i </dev/null >>"$wine_log" 2>&1
  # Wine draws the frames of unmanaged windows with the symbol font Marlett;
  # a copy in the prefix's font folder makes its caption buttons show.
  if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  # Unmanaged windows: a managed one without a window manager waits 2 s for
  # each hidden window. The fonts the window asks for, by metric-compatible
  # fonts that Debian ships.
  local reg=$wine_folder/settings.reg
  {
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE <<'EOF' | sed 's/\x0a\x00/\x0d\x00\x0a\x00/g'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"ＭＳ Ｐゴシック"="IPAPGothic"
"Times New Roman"="Liberation Serif"
EOF
  } >"$reg"
  LC_ALL=ja_JP.UTF-8 wine regedit "$reg" </dev/null >>"$wine_log" 2>&1
}

wine_code_page() {
  wine_cp=$1
  case $wine_cp in
    932) wine_locale=ja_JP.UTF-8 ;;
    1252 | 65001) wine_locale=en_US.UTF-8 ;;
    *)
      echo "wine: no arrangement for code page $wine_cp" >&2
      return 1
      ;;
  esac
}

wine_dpi() {
  wine_dpi=$1
  local reg=$wine_folder/dpi.reg
  {
    printf '\xff\xfe'
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' \
      "$wine_dpi" | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE
  } >"$reg"
  LC_ALL=ja_JP.UTF-8 wine regedit "$reg" </dev/null >>"$wine_log" 2>&1
}

wine_exe() {
  local exe=$1
  if [ "$wine_cp" != 65001 ]; then
    echo "$exe"
    return
  fi
  # Windows' "Use Unicode UTF-8 for worldwide language support" for one
  # program: a copy whose manifest asks for the active code page UTF-8. The
  # setting goes into the copy's own manifest resource, which stands before
  # a manifest file beside it.
  local copy
  copy=$wine_folder/cp65001/$(basename "$exe")
  if [ ! -f "$copy" ]; then
    mkdir -p "$wine_folder/cp65001"
    cp "$exe" "$copy"
    LC_ALL=$wine_locale wine "$wine_manifest_tool" utf8 "$copy" </dev/null >>"$wine_log" 2>&1 || {
      echo "wine: could not give $copy the UTF-8 code page" >&2
      return 1
    }
  fi
  echo "$copy"
}

wine_run() {
  local exe
  exe=$(wine_exe "$1")
  shift
  LC_ALL=$wine_locale wine "$exe" "$@" </dev/null
}

wine_path() { printf 'Z:%s' "${1//\//\\}"; }

wine_start() {
  local folder=$1 exe
  exe=$(wine_exe "$2")
  shift 2
  (cd "$folder" && LC_ALL=$wine_locale exec wine "$exe" "$@" </dev/null >>"$wine_log" 2>&1) &
  wine_pid=$!
}

# Waits up to a minute for the main window to show, then sets wine_window to
# its X window, X, Y, WIDTH and HEIGHT to its geometry (Wine draws the frame
# inside the window: at 96 DPI the client area begins 4 pixels in and 23
# down), button_x and button_y to the middle of Button1 (left 100, top 200,
# 250 x 40 in the client area at 96 DPI, scaled to wine_dpi with the frame),
# and close_x and close_y to the frame's close box. Fails when no window
# shows.
wine_main_window() {
  local window dpi=${wine_dpi:-96}
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '「Vantrel」' | head -n1) || return 1
  [ -n "$window" ] || return 1
  wine_window=$window
  sleep 0.5 # first paint
  eval "$(xdotool getwindowgeometry --shell "$window")"
  button_x=$((X + (4 + 100 + 125) * dpi / 96))
  button_y=$((Y + (23 + 200 + 20) * dpi / 96))
  close_x=$((X + WIDTH - 11 * dpi / 96))
  close_y=$((Y + 12 * dpi / 96))
}

wine_session_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "${wine_xvfb_pid:-}" ]; then
    kill "$wine_xvfb_pid" 2>/dev/null || true
    wait_for_exit "$wine_xvfb_pid" 60 || kill -KILL "$wine_xvfb_pid" 2>/dev/null || true
    wait "$wine_xvfb_pid" 2>/dev/null || true
  fi
  if [ -n "${wine_folder:-}" ]; then rm -rf "$wine_folder"; fi
}
