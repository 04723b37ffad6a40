#!/usr/bin/env bash
# Every test: installs what is missing, then builds and runs the suite twice,
# once with warnings as errors (then drives that build's window program under
# a window manager) and once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then builds and checks the packages, then
# cross-builds the Windows program and tests it under Wine (with the zip's
# batch runner), then runs the fuzzer for a minute. Saves are tried on file
# systems mounted from fresh images, which needs root and /dev/fuse
# (VANTREL_SKIP_MOUNTS=1 passes over them elsewhere).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# The corpus of real records must be there: the tests that read it fail
# without it instead of skipping. It stands beside the clone
# (../shared/corpus/sgf), or beside the repository a scratch clone was made
# from (its origin, when that is a folder), or where VANTREL_CORPUS says.
if [ -z "${VANTREL_CORPUS:-}" ]; then
  for base in . "$(git config --get remote.origin.url 2>/dev/null || true)"; do
    if [ -n "$base" ] && [ -d "$base/../shared/corpus/sgf" ]; then
      VANTREL_CORPUS=$(cd "$base/../shared/corpus/sgf" && pwd)
      break
    fi
  done
fi
export VANTREL_CORPUS=${VANTREL_CORPUS:-$PWD/../shared/corpus/sgf}
export VANTREL_REQUIRE_CORPUS=1
echo "== the corpus of real records: $VANTREL_CORPUS"

echo "== source format"
bash scripts/format.sh --check

echo "== build with warnings as errors"
cmake -S . -B build/werror -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WERROR=ON -DVANTREL_BENCH=ON \
  -DVANTREL_CORPUS_DIR="$VANTREL_CORPUS" >/dev/null
cmake --build build/werror -j "$jobs"
(cd build/werror && ctest --output-on-failure --no-tests=error -j "$jobs")

echo "== the window under a window manager (Xvfb, openbox)"
bash scripts/window-test.sh build/werror/src/app/vantrel2sgf

echo "== the window as a screen reader finds it (AT-SPI), pressed by its action and by keyboard"
bash tests/window/atspi.sh build/werror/src/app/vantrel2sgf

echo "== saves on FAT32, exFAT, NTFS and a folder that refuses chmod, a folder swapped mid-save, and outputs filled by the kernel"
bash tests/saves/file-systems.sh build/werror/src/app/vantrel2sgf-batch
bash tests/saves/folder-swap.sh build/werror/src/app/vantrel2sgf-batch
bash tests/saves/kernel-copy.sh build/werror/src/app/vantrel2sgf-batch

echo "== converted samples read back with @sabaki/sgf"
bash tests/readback/run.sh build/werror/src/app/vantrel2sgf-batch

echo "== build under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVANTREL_WERROR=ON -DVANTREL_SANITIZE=ON \
  -DVANTREL_CORPUS_DIR="$VANTREL_CORPUS" >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure --no-tests=error -j "$jobs")

echo "== the Debian package and the Windows zip"
bash scripts/package-test.sh

echo "== the Windows build, cross-built and run under Wine (and the zip's batch runner)"
bash scripts/windows-test.sh

echo "== fuzzing"
bash scripts/fuzz.sh 60
