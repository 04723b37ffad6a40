// Where a comment's body ends: code page 932 characters and escapes keep
// their "]" in the body, and a record in UTF-8 has no double-byte characters.
#include <gtest/gtest.h>

#include <string>

#include "RecordFixture.h"
#include "conversion/marks/Capacities.h"
#include "conversion/marks/Exception.h"
#include "support/Bytes.h"

namespace {

using testing_support::Convert;
using testing_support::StartedWorkspace;

struct CommentCase {
  const char* name;
  std::string text;
  std::string pool;    // every comment body read, in order
  std::string output;  // the converted record
};

TEST(CommentEndTest, BodyEndsAtTheBracketThatClosesIt) {
  const CommentCase cases[] = {
      {"second byte 0x5D of 評", "(;GM[1];B[aa]C[\x95\x5D\x89\xBF];W[bb])", "\x95\x5D\x89\xBF",
       "(;GM[1];B[aa]C[\x95\x5D\x89\xBF];W[bb])"},
      {"escaped bracket", "(;GM[1];B[aa]C[a\\]b];W[bb])", "a\\]b", "(;GM[1];B[aa]C[a\\]b];W[bb])"},
      {"escaped backslash before the bracket", "(;GM[1];B[aa]C[a\\\\];W[bb])", "a\\\\",
       "(;GM[1];B[aa]C[a\\\\];W[bb])"},
      {"second byte 0x5C of ソ is no escape", "(;GM[1];B[aa]C[\x83\x5C];W[bb])", "\x83\x5C",
       "(;GM[1];B[aa]C[\x83\x5C];W[bb])"},
      {"escape before a double-byte character ending in 0x5D", "(;GM[1];B[aa]C[\\\x83\x5D];W[bb])",
       "\\\x83\x5D", "(;GM[1];B[aa]C[\\\x83\x5D];W[bb])"},
      {"a half-width katakana byte takes nothing along", "(;GM[1];B[aa]C[\xB1];W[bb])", "\xB1",
       "(;GM[1];B[aa]C[\xB1];W[bb])"},
      {"ゾ before the end of the text: no comment", "(;GM[1];B[aa]C[\x83\x5D)", "",
       "(;GM[1];B[aa])"},
      {"escape before the last bracket: no comment", "(;GM[1];B[aa]C[x\\])", "", "(;GM[1];B[aa])"},
      {"the walk runs on to the next closing bracket; the move in it is read",
       "(;GM[1];B[aa]C[x\\];W[bb])", "x\\];W[bb", "(;GM[1];B[aa]C[x\\];W[bb];W[bb])"},
      {"UTF-8 record: 權 (E6 AC 8A) keeps its bracket", "(;GM[1];B[aa]C[\xE6\xAC\x8A];W[bb])",
       "\xE6\xAC\x8A", "(;GM[1];B[aa]C[\xE6\xAC\x8A];W[bb])"},
      {"UTF-8 record: escapes still count", "(;GM[1];B[aa]C[\xE6\xAC\x8A\\]];W[bb])",
       "\xE6\xAC\x8A\\]", "(;GM[1];B[aa]C[\xE6\xAC\x8A\\]];W[bb])"},
      {"the same bytes beside code page 932 text: 0x8A takes the bracket along",
       "(;GM[1]C[\x95\x5D];B[aa]C[\xE6\xAC\x8A];W[bb]C[x])", "\xE6\xAC\x8A];W[bbx",
       "(;GM[1]C[\x95\x5D];B[aa]C[\xE6\xAC\x8A];W[bb];W[bb]C[x])"},
      {"a record with a surrogate in UTF-8 form is not UTF-8",
       "(;GM[1]C[\xED\xA0\x80];B[aa]C[\xE6\xAC\x8A];W[bb]C[x])", "\xE6\xAC\x8A];W[bbx",
       "(;GM[1]C[\xED\xA0\x80];B[aa]C[\xE6\xAC\x8A];W[bb];W[bb]C[x])"},
      {"a leading comment with a double-byte character", "(;GM[1];C[\x83\x5D]B[aa];W[bb])",
       "\x83\x5D", "(;GM[1];C[\x83\x5D];B[aa];W[bb])"},
  };
  auto w = StartedWorkspace();
  for (const CommentCase& c : cases) {
    ASSERT_EQ(Convert(*w, c.text), 1) << c.name;
    EXPECT_BYTES(w->CommentPool.View(), c.pool) << c.name;
    EXPECT_BYTES(w->OutputText.View(), c.output) << c.name;
  }
}

std::string Body(std::size_t plain, const std::string& tail) {
  return std::string(plain, 'x') + tail;
}

std::string Record(const std::string& body_and_rest) { return "(;GM[1];B[aa]C[" + body_and_rest; }

TEST(CommentEndTest, LongestBody) {
  struct LengthCase {
    const char* name;
    std::string text;
    int comment_code;  // -1: the comment is too long
  };
  const LengthCase cases[] = {
      {"9999 bytes and a bracket", Record(Body(9999, "];W[bb])")), 9999},
      {"10000 bytes and a bracket", Record(Body(10000, "];W[bb])")), -1},
      {"9997 bytes, a double-byte character and a bracket", Record(Body(9997, "\x83\x5D];W[bb])")),
       9999},
      {"9998 bytes, a double-byte character and a bracket", Record(Body(9998, "\x83\x5D];W[bb])")),
       -1},
      {"9997 bytes, an escaped bracket and a bracket", Record(Body(9997, "\\]];W[bb])")), 9999},
      {"20000 bytes and no bracket anywhere after", Record(Body(20000, ";W[bb)")), 0},
      {"9996 bytes, ゾ and the end of the text", Record(Body(9996, "\x83\x5D)")), 0},
      {"10000 bytes whose only bracket is a second byte", Record(Body(10000, "\x83\x5D)")), -1},
  };
  auto w = StartedWorkspace();
  for (const LengthCase& c : cases) {
    if (c.comment_code < 0) {
      try {
        Convert(*w, c.text);
        ADD_FAILURE() << "no error for " << c.name;
      } catch (const ECapacityError& error) {
        EXPECT_EQ(error.Message(), capacity::kCommentTooLong) << c.name;
      }
      continue;
    }
    ASSERT_EQ(Convert(*w, c.text), 1) << c.name;
    EXPECT_EQ(w->CommentTable[0][1], c.comment_code) << c.name;
  }
}

}  // namespace
