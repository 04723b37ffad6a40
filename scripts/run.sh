#!/usr/bin/env bash
# Runs the tool: installs what is missing (only what building and running
# take), builds the Release programs, then works on a fresh copy of the
# bundled sample records in a temporary folder (never inside the repository).
# With a display the window opens on it; without one the headless batch runner
# converts them and the output is listed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVANTREL_TEST=OFF >/dev/null
cmake --build build/release -j "$(nproc)" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel2sgf-samples-XXXXXX")
cp samples/*.sgf "$work/"
window=$PWD/build/release/src/app/vantrel2sgf

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x $window ]]; then
  echo "run: the window, in a copy of the samples: $work"
  echo "run: converted files will be in $work/NewFile"
  exec "$window" "$work"
fi

echo "run: no display; converting a copy of the samples in $work"
status=0
build/release/src/app/vantrel2sgf-batch "$work" || status=$?
echo "run: output in $work/NewFile:"
ls -l "$work/NewFile" 2>/dev/null || echo "run: (nothing written)"
exit "$status"
