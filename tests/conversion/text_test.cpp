#include "conversion/marks/Text.h"

#include <gtest/gtest.h>

#include "conversion/marks/Exception.h"

namespace {

struct FindCase {
  const char* pattern;
  std::string_view text;
  int expected;
};

TEST(TextTest, FindBoundaries) {
  const FindCase cases[] = {
      {"b", "abc", 2},
      {"abc", "abc", 1},
      {"c", "abcabc", 3},
      {"", "abc", 0},      // empty pattern
      {"a", "", 0},        // empty text
      {"abcd", "abc", 0},  // pattern longer than the text
      {"x", "abc", 0},     // absent
      {"))", "(;B[aa]))", 8},
      // "]" found on the second byte of a double-byte character (0x95 0x5D).
      {"]", std::string_view("C[\x95\x5D\x89\xbf]", 7), 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Find(c.pattern, c.text), c.expected) << c.pattern << " in " << c.text;
  }
}

struct PartCase {
  int start;
  int count;
  std::string_view expected;
};

TEST(TextTest, PartBoundaries) {
  const PartCase cases[] = {
      {1, 3, "abc"}, {0, 2, "ab"}, {-5, 2, "ab"}, {2, 5, "bc"}, {3, 1, "c"},
      {4, 1, ""},    {2, -1, ""},  {2, 0, ""},    {9, 9, ""},
  };
  const Text abc("abc");
  for (const auto& c : cases) {
    EXPECT_EQ(abc.Part(c.start, c.count).View(), c.expected) << c.start << "," << c.count;
  }
  EXPECT_EQ(Text().Part(1, 3).View(), "");
}

TEST(TextTest, CharacterAtRangeTest) {
  Text abc("abc");
  EXPECT_EQ(abc.At(1), 'a');
  EXPECT_EQ(abc.At(3), 'c');
  for (int outside : {0, 4, -1}) {
    try {
      abc.At(outside);
      ADD_FAILURE() << "no error at " << outside;
    } catch (const ERangeError& error) {
      EXPECT_EQ(error.Message(),
                "\x94\xcd\x88\xcd\x83\x60\x83\x46\x83\x62\x83\x4e\x83\x47\x83\x89\x81\x5b");
    }
    EXPECT_THROW(abc.SetAt(outside, 'x'), ERangeError);
  }
  EXPECT_THROW(Text().At(1), ERangeError);
  abc.SetAt(2, 'X');
  EXPECT_EQ(abc.View(), "aXc");
}

TEST(TextTest, ValueSemanticsAppendJoinEqual) {
  Text a("move");
  Text b = a;  // assign: an independent copy
  b.SetAt(1, 'M');
  b.Append("s");
  EXPECT_EQ(a.View(), "move");
  EXPECT_EQ(b.View(), "Moves");
  EXPECT_EQ((a + Text(";B[aa]")).View(), "move;B[aa]");
  EXPECT_TRUE(a == Text("move"));
  EXPECT_FALSE(a == Text("mov"));
  EXPECT_FALSE(a == Text("mova"));
  EXPECT_EQ(Text("").Length(), 0);
  // From a literal: bytes up to the terminating zero.
  EXPECT_EQ(Text("ab\0cd").Length(), 2);
  // Built from bytes, a zero byte is part of the text.
  EXPECT_EQ(Text(std::string_view("ab\0cd", 5)).Length(), 5);
}

}  // namespace
