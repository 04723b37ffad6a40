# What the benchmark scripts time with, sourced by each of them.

# Sets `runner` to the batch runner to time: $RUNNER where it is set, else the
# Release build's, brought up to date now together with TARGETS.
batch_runner() {
  if [ -z "${RUNNER:-}" ]; then
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVANTREL_TEST=OFF -DVANTREL_BENCH=ON >/dev/null
    cmake --build build/release -j "$(nproc)" --target vantrel2sgf-batch "$@" >/dev/null
  fi
  runner=${RUNNER:-$PWD/build/release/src/app/vantrel2sgf-batch}
}

# The wall clock now, in microseconds.
micros() { echo "${EPOCHREALTIME/./}"; }

# The median of the numbers on standard input, one a line: the middle one, or
# the mean of the middle two.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
