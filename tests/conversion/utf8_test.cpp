// Which byte strings are UTF-8 by RFC 3629, each case at a few offsets and
// lengths so that the eight-byte ASCII steps meet it at every alignment.
#include "conversion/charsets/Utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Bytes.h"

namespace {

using namespace std::string_literals;

struct Case {
  std::string bytes;
  bool valid;
};

const Case kCases[] = {
    // Well-formed, one to four bytes, at the edges of each length.
    {""s, true},
    {"plain ASCII.sgf"s, true},
    {"\x00\x7F"s, true},
    {"\xC2\x80"s, true},                      // U+0080
    {"\xDF\xBF"s, true},                      // U+07FF
    {"\xE0\xA0\x80"s, true},                  // U+0800
    {"\xED\x9F\xBF"s, true},                  // U+D7FF, below the surrogates
    {"\xEE\x80\x80"s, true},                  // U+E000, above them
    {"\xEF\xBF\xBF"s, true},                  // U+FFFF
    {"\xF0\x90\x80\x80"s, true},              // U+10000
    {"\xF4\x8F\xBF\xBF"s, true},              // U+10FFFF
    {"\xE6\xA3\x8B\xE8\xAD\x9C.sgf"s, true},  // 棋譜.sgf
    {"\xF0\x9F\x80\x84"s, true},              // a four-byte character
    // Overlong forms.
    {"\xC0\x80"s, false},
    {"\xC1\xBF"s, false},
    {"\xE0\x80\x80"s, false},
    {"\xE0\x9F\xBF"s, false},
    {"\xF0\x80\x80\x80"s, false},
    {"\xF0\x8F\xBF\xBF"s, false},
    // Surrogates, alone or paired as CESU-8 would write them.
    {"\xED\xA0\x80"s, false},
    {"\xED\xBF\xBF"s, false},
    {"\xED\xA0\xBD\xED\xB2\xA9"s, false},
    // Above U+10FFFF, and lead bytes that never stand in UTF-8.
    {"\xF4\x90\x80\x80"s, false},
    {"\xF5\x80\x80\x80"s, false},
    {"\xF8\x88\x80\x80\x80"s, false},
    {"\xFE"s, false},
    {"\xFF"s, false},
    // Sequences cut short, at the end and before another character.
    {"\xC2"s, false},
    {"\xE6\xA3"s, false},
    {"\xF0\x9F\x80"s, false},
    {"\xE6\xA3x"s, false},
    {"\xF0\x9F\x80\x41"s, false},
    {"\xC2\xC2\x80"s, false},
    // Continuation bytes on their own, or one too many.
    {"\x80"s, false},
    {"\xBF"s, false},
    {"a\x80z"s, false},
    {"\xC2\x80\x80"s, false},
    // Code page 932 text is not UTF-8: 棋譜.sgf, ｱ.
    {"\x8A\xFB\x95\x88.sgf"s, false},
    {"\xB1"s, false},
};

TEST(Utf8Test, Cases) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing_support::Escaped(c.bytes));
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  }
}

// The same cases behind 0 to 16 ASCII bytes and before 0 to 9 more: a fault
// the eight-byte steps hide or skip shows at some alignment.
TEST(Utf8Test, CasesAtEveryAlignment) {
  for (const auto& c : kCases) {
    for (std::size_t before = 0; before <= 16; ++before) {
      for (std::size_t after = 0; after <= 9; ++after) {
        const std::string bytes = std::string(before, 'a') + c.bytes + std::string(after, 'z');
        ASSERT_EQ(IsValidUtf8(bytes), c.valid)
            << testing_support::Escaped(c.bytes) << " after " << before << ", before " << after;
      }
    }
  }
}

// One byte that is not ASCII at any place in a long ASCII run.
TEST(Utf8Test, OneStrayByteInALongRun) {
  for (std::size_t at = 0; at < 40; ++at) {
    std::string bytes(40, 'x');
    bytes[at] = '\x80';
    ASSERT_FALSE(IsValidUtf8(bytes)) << at;
    bytes[at] = '\x7F';
    ASSERT_TRUE(IsValidUtf8(bytes)) << at;
  }
}

}  // namespace
