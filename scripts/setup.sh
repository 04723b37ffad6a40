#!/usr/bin/env bash
# Installs everything the build, the tests and the tool need on Debian.
# Idempotent: packages already present are not asked for again, and the
# package lists are refreshed at most once a run.
set -euo pipefail

packages=(
  g++ cmake make pkgconf clang-format
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-dev            # libFuzzer and the sanitizer runtimes
  qt6-base-dev libgl-dev           # the window
  fonts-ipafont-gothic fonts-liberation
  xvfb openbox xdotool x11-apps imagemagick   # screenshots and the window tests
  g++-mingw-w64-x86-64 wine64 wine fonts-wine locales x11-utils   # the Windows build, tested under Wine
  time                             # peak memory in bench/batch_timing.sh
  nodejs                           # tests/readback: the output read back with @sabaki/sgf
)
# Debian's nodejs comes without npm; NodeSource's nodejs has it built in and
# conflicts with Debian's npm package.
command -v npm >/dev/null 2>&1 || packages+=(npm)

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
