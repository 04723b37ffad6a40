# What the benchmark scripts time with, sourced by each of them.

# The wall clock now, in microseconds.
micros() { echo "${EPOCHREALTIME/./}"; }

# The median of the numbers on standard input, one a line: the middle one, or
# the mean of the middle two.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
