#!/usr/bin/env bash
# Fuzzes the record conversion by marks, then the conversion that keeps whole
# records, then the load's line-break normalisation, then the outputs saved as
# UTF-8 (--utf8), with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer.
#   scripts/fuzz.sh [seconds]    (default 60)
# The conversion target runs for the given seconds, the whole-record target
# for half of them, the line-break and UTF-8 targets each for a sixth of them
# (at least one). Each starts from a fresh copy of its seed
# corpus in fuzz/corpus; the stored corpus is never changed. Any crash, leak,
# timeout, out-of-memory or sanitizer report ends the script with a non-zero
# status; the input that caused it is kept in build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
line_break_seconds=$(( seconds / 6 > 0 ? seconds / 6 : 1 ))

out=build/fuzz
cmake -S . -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTREL_FUZZ=ON -DVANTREL_SANITIZE=ON -DVANTREL_TEST=OFF -DVANTREL_QT=OFF >/dev/null
cmake --build "$out" -j 2 --target convert_fuzzer whole_record_fuzzer line_breaks_fuzzer \
  utf8_output_fuzzer

mkdir -p "$out/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {
  local target=$1 time=$2
  local work="$out/corpus-$target"
  rm -rf "$work"
  mkdir -p "$work"
  find "fuzz/corpus/$target" -type f ! -name README.md -exec cp {} "$work/" \;
  echo "== fuzzing $target for $time s"
  if ! "$out/fuzz/${target}_fuzzer" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$out/artifacts/$target-" "$work" \
      >"$out/$target.log" 2>&1; then
    [ -f "$out/$target.log" ] && tail -n 60 "$out/$target.log"
    echo "fuzz: $target failed; the input is in $out/artifacts" >&2
    return 1
  fi
  grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "$out/$target.log" || true
}

run convert "$seconds"
run whole_record "$(( seconds / 2 > 0 ? seconds / 2 : 1 ))"
run line_breaks "$line_break_seconds"
run utf8_output "$line_break_seconds"
