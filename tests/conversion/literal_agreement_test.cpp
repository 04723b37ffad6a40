// Random records of the marks the reader knows, converted by the workspace and
// by the literal, quadratic conversion: both must agree on everything.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ConversionCheck.h"
#include "RecordFixture.h"
#include "support/Bytes.h"

namespace {

// Marks, letters and comment text; code page 932 characters ending in "]" or
// a backslash, escapes, and lead bytes standing alone.
const std::vector<std::string> kCodePage932Pieces = {
    ";",          ";",           ";B[",      ";W[",      "B[",    "W[",           "C[",
    "]",          "]",           "(",        ")",        "(;",    "aa",           "pd",
    "ss",         "tt",          "x",        "\r\n",     "GM[1]", "PB[",          " ",
    "C[a]",       "C[]",         "\x95\x5D", "B[a",      "W[b",   ";B[",          ";W[",
    "dd]",        "cc]",         "(;B[",     ");",       ") )",   "(;W[",         "]C[",
    "AB[",        "\\",          "\\]",      "\x83\x5C", "\x83",  "\xE6\xAC\x8A", "\xB1",
    "\\\x83\x5D", "C[\x81\x5D]",
};
// The same marks with UTF-8 characters only, so that the record is read as
// UTF-8: 權 ends in 0x8A, a code page 932 lead byte.
const std::vector<std::string> kUtf8Pieces = {
    ";",   ";B[", ";W[",          "B[",           "W[", "C[",   "]", "]",  "(",
    ")",   "(;",  "aa",           "pd",           "x",  "\r\n", " ", "\\", "\\]",
    "C[]", "dd]", "\xE6\xAC\x8A", "\xE6\xA3\x8B",
};

std::string RandomRecord(std::mt19937& random, const std::vector<std::string>& pieces) {
  std::uniform_int_distribution<int> length(0, 80);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::string text = "(;GM[1]";
  for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
  return text;
}

TEST(LiteralAgreementTest, RandomRecordsConvertAlike) {
  std::mt19937 random(20240531);
  auto w = testing_support::StartedWorkspace();
  int converted = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string text =
        RandomRecord(random, round % 4 == 3 ? kUtf8Pieces : kCodePage932Pieces);
    const std::string difference = testing_support::CompareWithLiteral(*w, text);
    ASSERT_TRUE(difference.empty()) << testing_support::Escaped(text) << "\n" << difference;
    converted += w->BranchCount > 0 ? 1 : 0;
  }
  EXPECT_GT(converted, 1000) << "too few records with variations to tell much";
}

}  // namespace
