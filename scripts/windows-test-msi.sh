# Sourced by scripts/windows-test.sh, in its Wine session: the installer as a
# user meets it.
# - msiexec /i ... /qn installs it with status 0: the zip's files byte for
#   byte under %LOCALAPPDATA%\Programs\vantrel2sgf, the Explorer verbs with
#   their command lines, the Start menu shortcuts pointing at the installed
#   program (one with --utf8) and starting in Documents, and one entry in
#   the installed programs with the version;
# - each verb's command line, read back from the registry with a folder of
#   records put in for %1 or %V, started as Explorer starts it: the window
#   opens on that folder, a click converts it, and the outputs are byte for
#   byte the Linux build's (UTF-8 for the UTF-8 verbs); the background verb
#   once on a drive's root;
# - an installer of a higher version, whose readme differs, over it: status
#   0, its files byte for byte in place of the old, and the verbs, shortcuts
#   and one entry, the new one, as after the first install; the older
#   installer then refused with 1603 (ERROR_INSTALL_FAILURE), the status
#   Windows Installer gives when a launch condition fails, here the major
#   upgrade's "NOT WIX_DOWNGRADE_DETECTED", the package's only one, which its
#   log names; the newer version kept;
# - msiexec /x ... /qn removes every file, shortcut and registry key it made.
# Uses the test's fail and convert_and_close, its records ($records)
# with the Linux build's outputs ($work/linux, $work/linux-utf8, $expected
# files each), and the zip ($zip).

echo "  -- the installer"
msi=${zip%.zip}.msi
[ -f "$msi" ] || msi=$(bash scripts/windows-msi.sh "$zip")
# Installed from a folder of its own, as from a download: Wine's msiexec
# leaves the icon beside the package it installs from.
mkdir -p "$work/msi"
cp "$msi" "$work/msi/"
msi=$work/msi/$(basename "$msi")
explorer_tool=$root/build/windows/tests/win32/explorer_tool.exe
msi_version=$(basename "$msi" -windows-x64.msi)
msi_version=${msi_version#vantrel2sgf-}

# msi_wine ARGS...: a Windows program of Wine's own (msiexec, reg, uninstaller),
# under the US English locale, so that its output is ASCII.
msi_wine() { LC_ALL=en_US.UTF-8 wine "$@" </dev/null 2>>"$work/msi-wine.err" | tr -d '\r'; }
# reg_value KEY [NAME]: the value NAME of KEY (its default value without NAME)
# as reg query shows it; status 1 when there is none.
reg_value() {
  local shown
  if [ $# = 2 ]; then
    shown=$(msi_wine reg query "$1" /v "$2") || return 1
  else
    shown=$(msi_wine reg query "$1" /ve) || return 1
  fi
  sed -n 's/^    .*    REG_[A-Z_]*    //p' <<<"$shown" | head -n 1
}
# msiexec_run ACTION MSI [LOG]: msiexec ACTION (/i or /x) on the package MSI,
# /qn, with a verbose log into LOG if given; msi_status is set to its exit
# code. It is started from a batch file (start /wait), which prints the code
# whole: Wine passes a Windows program's code to Linux cut to its low byte
# (1603 reads 67 there).
msiexec_run() {
  local script=$work/msiexec.cmd
  {
    printf '@start "" /wait msiexec %s "%s" /qn' "$1" "$(wine_path "$2")"
    [ $# -lt 3 ] || printf ' /l*v "%s"' "$(wine_path "$3")"
    printf '\r\n@echo msiexec status %%errorlevel%%\r\n'
  } >"$script"
  msi_status=$(msi_wine cmd /c "$(wine_path "$script")" | sed -n 's/^msiexec status \([0-9]*\)$/\1/p') || true
  : "${msi_status:=unknown}"
}
# installed_entries: the installed programs named vantrel2sgf, as "Installed
# apps" lists them: one line each, the product code.
installed_entries() {
  msi_wine uninstaller --list | sed -n 's/^\({[-0-9A-F]*}\)|||vantrel2sgf$/\1/p' || true
}
# program_traces: every file, folder, shortcut and registry key of the
# program in the prefix, one a line.
program_traces() {
  find "$WINEPREFIX/drive_c/users"/*/AppData -iname '*vantrel*' | sed "s|^$WINEPREFIX/||"
  local key
  for key in 'HKCU\Software\vantrel2sgf' 'HKCU\Software\Classes\Directory\shell\vantrel2sgf' \
    'HKCU\Software\Classes\Directory\shell\vantrel2sgf.utf8' \
    'HKCU\Software\Classes\Directory\Background\shell\vantrel2sgf' \
    'HKCU\Software\Classes\Directory\Background\shell\vantrel2sgf.utf8'; do
    msi_wine reg query "$key" >/dev/null && echo "$key"
  done
  return 0
}

wine_code_page 932
# The users' folders before: Windows Installer's own folder, where it keeps
# the icon of each program it installed, is not the program's.
user_folders() { find "$WINEPREFIX/drive_c/users" | grep -v '/AppData/Roaming/Microsoft/Installer$' | sort; }
before_install=$(user_folders)
msiexec_run /i "$msi"
if [ "$msi_status" != 0 ]; then
  fail "msiexec /i $(basename "$msi") /qn: exit status $msi_status"
else
  echo "  msiexec /i $(basename "$msi") /qn: status 0"
fi

# check_installed FILES VERSION WHEN: what the installer of VERSION leaves
# installed, told as WHEN: the files of the folder FILES (the zip's), no more
# and no fewer, byte for byte; the verbs; the shortcuts; one entry in the
# installed programs, with VERSION (its product code in $entries). Sets
# installed (the folder, on the Linux side) and program (the installed
# program, as Windows names it).
check_installed() {
  local files=$1 version=$2 when=$3 install_folder verb label arguments key shown_label shown_icon \
    shown_command documents start_menu row name link shown wanted uninstall_key
  install_folder=$(reg_value 'HKCU\Software\vantrel2sgf' InstallFolder) || install_folder=
  installed=$(LC_ALL=en_US.UTF-8 winepath -u "$install_folder" 2>/dev/null) || installed=$work/nowhere
  program=${install_folder}vantrel2sgf.exe
  if [[ $install_folder != 'C:\users\'*'\AppData\Local\Programs\vantrel2sgf\' ]]; then
    fail "$when: installed in '$install_folder', not %LOCALAPPDATA%\\Programs\\vantrel2sgf"
  elif diff -r "$files" "$installed" >"$work/msi-files.diff"; then
    echo "  $when: the installed files, byte for byte the zip's: $(ls "$installed" | tr '\n' ' ')"
  else
    fail "$when: the installed files are not the zip's"
    head -n 20 "$work/msi-files.diff" >&2
  fi

  # The verbs: their names, icons and command lines.
  while IFS='|' read -r verb label arguments; do
    key="HKCU\\Software\\Classes\\$verb"
    shown_label=$(reg_value "$key") || shown_label='(none)'
    shown_icon=$(reg_value "$key" Icon) || shown_icon='(none)'
    shown_command=$(reg_value "$key\\command") || shown_command='(none)'
    if [ "$shown_label" != "$label" ]; then
      fail "$when: the verb $verb reads '$shown_label', not '$label'"
    elif [ "$shown_icon" != "$program,0" ]; then
      fail "$when: the verb $verb has the icon '$shown_icon', not the program's"
    elif [ "$shown_command" != "\"$program\"$arguments" ]; then
      fail "$when: the verb $verb starts '$shown_command'"
    else
      echo "  $when: the verb $verb: \"$label\", $shown_command"
      continue
    fi
    # What the registry holds there, and what reg said on the way.
    msi_wine reg query "$key" /s >&2 || true
    tail -n 5 "$work/msi-wine.err" >&2
  done <<<"$verb_rows"

  # The shortcuts: the installed program, with or without --utf8, started in
  # Documents with the program's icon.
  documents=$(LC_ALL=en_US.UTF-8 wine "$explorer_tool" documents </dev/null | tr -d '\r') || documents='(none)'
  start_menu=$(find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs' -type d | head -n 1)
  for row in 'Vantrel to SGF|' 'Vantrel to SGF (UTF-8)|--utf8'; do
    name=${row%|*}
    arguments=${row#*|}
    link=$start_menu/$name.lnk
    if [ ! -f "$link" ]; then
      fail "$when: no shortcut \"$name\" in the Start menu"
      continue
    fi
    shown=$(LC_ALL=en_US.UTF-8 wine "$explorer_tool" shortcut "$(wine_path "$link")" </dev/null |
      tr -d '\r') || shown="(cannot be read)"
    wanted=$(printf 'target=%s\narguments=%s\nfolder=%s\\' "$program" "$arguments" "$documents")
    if [ "${shown%$'\n'icon=*}" != "$wanted" ]; then
      fail "$when: the shortcut \"$name\" reads: $shown"
    elif [[ $shown != *$'\nicon=C:\\users\\'*'.ico,0' ]]; then
      fail "$when: the shortcut \"$name\" has no icon of its own: $shown"
    else
      echo "  $when: the shortcut \"$name\": $program $arguments, in $documents"
    fi
  done

  # One entry, with the version.
  entries=$(installed_entries)
  uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$entries"
  reg_value "$uninstall_key" DisplayVersion >/dev/null ||
    uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$entries"
  if [ "$(wc -l <<<"$entries")" != 1 ] || [ -z "$entries" ]; then
    fail "$when: the installed programs list vantrel2sgf ${entries:+as $entries, }not once"
  elif [ "$(reg_value "$uninstall_key" DisplayVersion)" != "$version" ] ||
    [ "$(reg_value "$uninstall_key" Publisher)" != "The vantrel2sgf developers" ]; then
    fail "$when: the installed program's entry does not give version $version and the publisher"
  else
    echo "  $when: one entry in the installed programs, $entries, version $version"
  fi
}
# The verbs: key, name, and the command line after the program.
verb_rows=$(
  cat <<'ROWS'
Directory\shell\vantrel2sgf|Convert Vantrel records to SGF| -- "%1"
Directory\shell\vantrel2sgf.utf8|Convert Vantrel records to SGF (UTF-8)| --utf8 -- "%1"
Directory\Background\shell\vantrel2sgf|Convert Vantrel records to SGF| -- "%V\."
Directory\Background\shell\vantrel2sgf.utf8|Convert Vantrel records to SGF (UTF-8)| --utf8 -- "%V\."
ROWS
)
check_installed "$(dirname "$(find "$work/zip" -name vantrel2sgf.exe)")" "$msi_version" "the install"


# --- Each verb, as Explorer starts it: a folder of records put in for %1 or
# %V in the command line from the registry. The plain background verb on the
# root of drive Y:, mapped to the folder.
verb_runs=$(
  cat <<'ROWS'
Directory\shell\vantrel2sgf|%1|棋譜 verb|linux
Directory\shell\vantrel2sgf.utf8|%1|utf8 verb|linux-utf8
Directory\Background\shell\vantrel2sgf|%V|Y:\|linux
Directory\Background\shell\vantrel2sgf.utf8|%V|background utf8|linux-utf8
ROWS
)
elsewhere=$work/msi-elsewhere
mkdir -p "$elsewhere"
while IFS='|' read -r verb placeholder name reference; do
  command=$(reg_value "HKCU\\Software\\Classes\\$verb\\command") || {
    fail "the verb $verb: no command"
    continue
  }
  if [ "$name" = 'Y:\' ]; then
    folder=$work/msi-drive-root
    rm -f "$WINEPREFIX/dosdevices/y:"
    ln -s "$folder" "$WINEPREFIX/dosdevices/y:"
    windows_folder='Y:\'
  else
    folder=$work/msi-$name
    windows_folder=$(wine_path "$folder")
  fi
  cp -a "$records" "$folder"
  line=${command//"$placeholder"/"$windows_folder"}
  wine_start "$elsewhere" "$explorer_tool" start "$line"
  if ! wine_main_window; then
    fail "the verb $verb on $windows_folder: the window did not show"
    kill "$wine_pid" 2>/dev/null || true
    continue
  fi
  convert_and_close "$folder" "$work/$reference" "the verb $verb on $windows_folder ($line)"
done <<<"$verb_runs"
rm -f "$WINEPREFIX/dosdevices/y:"
[ -z "$(ls -A "$elsewhere")" ] || fail "the verbs wrote into the folder they were started from"

# --- A higher version over it: the zip's files but for the readme, which
# says it is the newer one, so that the new files can be told from the old.
newer_version=$msi_version.1
[[ $msi_version =~ ^([0-9]+\.[0-9]+)\.([0-9]+)$ ]] &&
  newer_version=${BASH_REMATCH[1]}.$((BASH_REMATCH[2] + 1))
newer_files=$work/newer/files
mkdir -p "$newer_files"
unzip -q "$zip" -d "$newer_files"
newer_files=$(dirname "$(find "$newer_files" -name vantrel2sgf.exe)")
printf '\r\nThis is version %s.\r\n' "$newer_version" >>"$newer_files/README.txt"
newer_zip=$work/newer/vantrel2sgf-$newer_version-windows-x64.zip
(cd "$work/newer/files" && cmake -E tar cf "$newer_zip" --format=zip .)
newer_msi=$(bash scripts/windows-msi.sh "$newer_zip") || fail "scripts/windows-msi.sh $newer_zip failed"
entries_before=$entries
msiexec_run /i "$newer_msi"
if [ "$msi_status" != 0 ]; then
  fail "msiexec /i $(basename "$newer_msi") /qn over $msi_version: exit status $msi_status"
else
  echo "  msiexec /i $(basename "$newer_msi") /qn over $msi_version: status 0"
fi
cmp -s "$newer_files/README.txt" "$(dirname "$(find "$work/zip" -name vantrel2sgf.exe)")/README.txt" &&
  fail "the newer installer's readme is the older one's: the upgrade's files cannot be told apart"
check_installed "$newer_files" "$newer_version" "$newer_version over $msi_version"
[ "$entries" != "$entries_before" ] || fail "$newer_version over $msi_version: the entry is still $msi_version's"
newer_entries=$entries

# The older installer over it: refused by the downgrade's launch condition,
# 1603 exactly, the failed action in its log being LaunchConditions (Windows
# writes "Return value 3", Wine "0"), and the newer version left whole.
msiexec_run /i "$msi" "$work/msi-older.log"
if [ "$msi_status" != 1603 ]; then
  fail "the older installer over $newer_version: exit status $msi_status, not 1603"
elif ! grep -aq '^Action ended [0-9:]*: LaunchConditions\. Return value [03]\.' "$work/msi-older.log"; then
  fail "the older installer over $newer_version: the log names no failed launch condition"
elif [ "$(installed_entries)" != "$newer_entries" ] || ! diff -r "$newer_files" "$installed" >/dev/null; then
  fail "the older installer over $newer_version: entries $(installed_entries), or the files changed"
else
  echo "  the older installer over $newer_version: refused with 1603 at its launch conditions, $newer_version kept"
fi

# --- Uninstalled: nothing of it left.
msiexec_run /x "$newer_msi"
left=$(program_traces)
if [ "$msi_status" != 0 ]; then
  fail "msiexec /x $(basename "$newer_msi") /qn: exit status $msi_status"
elif [ -n "$left" ] || [ -n "$(installed_entries)" ]; then
  fail "msiexec /x left: $left $(installed_entries)"
elif [ "$(user_folders)" != "$before_install" ]; then
  fail "msiexec /x left files or folders that were not there before the install"
  diff <(echo "$before_install") <(user_folders) | head -n 10 >&2
else
  echo "  msiexec /x ... /qn: status 0, no file, shortcut, registry key or entry left"
fi
