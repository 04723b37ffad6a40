// Code page 932 to UTF-8 and back, the same on every system: the conversions
// only serve what a person reads, but the same bytes must read the same.
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Bytes.h"

namespace {

using namespace std::string_literals;

struct Case {
  std::string cp932;
  std::string utf8;
};

TEST(CodePageTest, Cp932ToUtf8) {
  const Case cases[] = {
      {"", ""},
      {"SGF File Count : 7", "SGF File Count : 7"},
      {"\x95\x5c\x83\x5c", "表ソ"},  // second bytes that are backslashes
      {"\x82\xa0\xb1", "あｱ"},       // a half-width katakana is one byte
      {"\x81\x60", "～"},
      {"a\x82", "a\xEF\xBF\xBD"},    // a lead byte at the end
      {"\x82 b", "\xEF\xBF\xBD b"},  // a lead byte without its second byte
      {"\x00x"s, "\x00x"s},          // a zero byte is a character too
  };
  for (const auto& c : cases) EXPECT_BYTES(Cp932ToUtf8(c.cp932), c.utf8);
}

TEST(CodePageTest, Utf8ToCp932) {
  const Case cases[] = {
      {"", ""},
      {"\x95\x5c\x83\x5c", "表ソ"},  // second bytes that are backslashes
      {"\x81\x60", "～"},
      {"a?b", "a\377b"},  // not UTF-8
  };
  for (const auto& c : cases) EXPECT_BYTES(Utf8ToCp932(c.utf8), c.cp932);
}

}  // namespace
