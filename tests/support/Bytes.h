// Byte-exact comparison for tests: on a mismatch, the offset of the first
// differing byte and a few bytes around it, escaped.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string Escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

inline ::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const auto limit = std::min(actual.size(), expected.size());
  std::size_t at = 0;
  while (at < limit && actual[at] == expected[at]) ++at;
  const std::size_t from = at > 12 ? at - 12 : 0;
  return ::testing::AssertionFailure()
         << "first difference at byte offset " << at << " (sizes " << actual.size() << " and "
         << expected.size() << ")\n  actual:   ..."
         << Escaped(actual.substr(std::min(from, actual.size()), 40)) << "\n  expected: ..."
         << Escaped(expected.substr(std::min(from, expected.size()), 40));
}

}  // namespace testing_support

#define EXPECT_BYTES(actual, expected) \
  EXPECT_TRUE(::testing_support::SameBytes((actual), (expected)))
