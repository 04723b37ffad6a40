#!/usr/bin/env bash
# Times the headless batch runner, without and with --utf8, on one record made
# of nothing but tiny games, "(GM[1])" over and over, where --utf8 puts
# CA[UTF-8] into every game's root and so more than doubles the text, and
# measures its peak memory. Records of 16 and 64 MiB by default; time and
# memory should grow with the record and no faster.
#
#   bash bench/tiny_games.sh [RUNS] [SIZE_MIB...]    defaults: 5, 16 64
#   RUNNER=/path/to/vantrel2sgf-batch bash bench/tiny_games.sh   another build
#
# Each run converts a folder holding only the record; the output is removed
# between runs (not timed). Times are wall clock, medians of RUNS after one
# untimed run; peak memory is the maximum resident set size that
# /usr/bin/time reports for one more run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(16 64)

bash scripts/setup.sh test
# shellcheck source=bench/timing.sh
source bench/timing.sh
batch_runner

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-tiny-XXXXXX")
trap 'rm -rf "$work"' EXIT

printf '| size MiB | games | option | ms | peak MiB | output MiB |\n|---:|---:|---|---:|---:|---:|\n'
for size in "${sizes[@]}"; do
  games=$((size * 1048576 / 7))
  awk -v n="$games" 'BEGIN { s = "(GM[1])(GM[1])(GM[1])(GM[1])"; for (k = 0; k + 4 <= n; k += 4) printf "%s", s; for (; k < n; k++) printf "(GM[1])" }' >"$work/t.sgf"
  for option in "" --utf8; do
    times=()
    for run in $(seq 0 "$runs"); do
      rm -rf "$work/NewFile"
      start=$(micros)
      (cd "$work" && "$runner" $option . >/dev/null)
      [ "$run" -eq 0 ] || times+=($(($(micros) - start)))
    done
    rm -rf "$work/NewFile"
    peak=$(cd "$work" && /usr/bin/time -f %M "$runner" $option . 2>&1 >/dev/null | tail -n 1)
    output=$(stat -c %s "$work/NewFile/t.sgf")
    ms=$(printf '%s\n' "${times[@]}" | median)
    printf '| %s | %s | %s | %.1f | %d | %.1f |\n' "$size" "$games" "${option:-(none)}" \
      "$(echo "$ms / 1000" | bc -l)" $((peak / 1024)) "$(echo "$output / 1048576" | bc -l)"
  done
done
