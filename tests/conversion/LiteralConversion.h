// The conversion done the slow, literal way: the unread rest is a copy cut
// anew after every step, every mark is searched from the rest's start, and the
// writer goes through all slots for every move. Quadratic, but plain to check
// against the steps; the tests and the fuzz target compare the real reader and
// writer with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace literal {

struct Slot {
  std::int32_t link = 0;
  std::vector<std::int32_t> moves;     // entry 0 the head value, then point codes
  std::vector<std::int32_t> comments;  // entry 0 the leading comment, then one per move
};

struct Result {
  std::int32_t answer = 0;  // what ConvertRecord answers; -1 when it raised an error
  std::string error;        // the error's message
  std::string header;
  std::string pool;
  std::vector<Slot> slots;  // slots 0 to BranchCount
  std::string output;
};

Result Convert(const std::string& source);

}  // namespace literal
