#!/usr/bin/env bash
# Installs what a task needs on Debian:
#
#   scripts/setup.sh [run|package|test]
#
#   run      building the Linux programs and running them (the default)
#   package  that, and building the Debian package, the Windows zip and its
#            installer
#   test     everything: the packages above, the tests, the benchmarks, the
#            window tests on a virtual display and the Windows tests under Wine
#
# Idempotent: packages already present are not asked for again, and the
# package lists are refreshed at most once a run.
set -euo pipefail

task=${1:-run}
packages=(
  g++ cmake make pkgconf
  qt6-base-dev libgl-dev           # the window
  fonts-ipafont-gothic fonts-liberation   # its fonts' metric twins
)
case $task in
  run) ;;
  package | test)
    packages+=(
      dpkg-dev file                # the Debian package: dependencies from the binaries
      strip-nondeterminism         # the zip's entries sorted
      g++-mingw-w64-x86-64 googletest   # the Windows program (GoogleTest's sources for its tests)
      wixl msitools faketime       # the Windows installer, stamped with the sources' date
    )
    ;;&
  test)
    packages+=(
      clang-format libgtest-dev libbenchmark-dev
      libssl-dev                       # SHA-256 of the corpus's outputs (batch_runner_test)
      clang libclang-rt-dev            # libFuzzer and the sanitizer runtimes
      xvfb openbox xdotool x11-apps x11-utils imagemagick   # screenshots and the window tests
      dbus-daemon at-spi2-core python3-pyatspi   # the window as a screen reader reads it (AT-SPI)
      libx11-dev                       # the window tests' probe (tests/window/probe.c)
      wine64 wine fonts-wine locales   # the Windows program, tested under Wine
      jq                               # the counts of the unit tests' reports under Wine
      time                             # peak memory in bench/batch_timing.sh
      strace                           # what a save writes from memory (tests/saves/kernel-copy.sh)
      fusefat exfat-fuse exfatprogs ntfs-3g dosfstools bindfs   # saves on other file systems
      nodejs sgf2dg                    # tests/readback: the output read back with @sabaki/sgf and sgf2dg
      lintian desktop-file-utils man-db unzip   # the packages' checks
      appstream libxml2-utils      # the AppStream metadata: appstreamcli validates it, xmllint reads it
      devscripts diffoscope-minimal   # hardening-check; why two builds differ
    )
    # Debian's nodejs comes without npm; NodeSource's nodejs has it built in
    # and conflicts with Debian's npm package.
    command -v npm >/dev/null 2>&1 || packages+=(npm)
    ;;
  package) ;;
  *)
    echo "setup: unknown task '$task' (run, package or test)" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
