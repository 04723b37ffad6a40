// Writes a record of one of the benchmark shapes to standard output, for the
// scripts that time the whole program:
//
//   make_record SHAPE BYTES     SHAPE as conversion_bench names it
#include <cstdio>
#include <cstdlib>
#include <string>

#include "RecordShapes.h"

int main(int argc, char** argv) {
  RecordShape shape{};
  if (argc != 3 || !ShapeNamed(argv[1], shape)) {
    std::fprintf(stderr, "usage: make_record SHAPE BYTES\n");
    return 2;
  }
  const std::string record = MakeRecord(shape, std::strtoull(argv[2], nullptr, 10));
  return std::fwrite(record.data(), 1, record.size(), stdout) == record.size() ? 0 : 1;
}
