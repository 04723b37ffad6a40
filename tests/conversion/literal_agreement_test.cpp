// Random records of the marks the reader knows, converted by the workspace and
// by the literal, quadratic conversion: both must agree on everything.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ConversionCheck.h"
#include "RecordFixture.h"
#include "support/Bytes.h"

namespace {

std::string RandomRecord(std::mt19937& random) {
  static const char* const kPieces[] = {
      ";",   ";",   ";B[", ";W[", "B[",  "W[",   "C[",    "]",   "]",   "(",    ")",   "(;",
      "aa",  "pd",  "ss",  "tt",  "x",   "\r\n", "GM[1]", "PB[", " ",   "C[a]", "C[]", "\x95\x5D",
      "B[a", "W[b", ";B[", ";W[", "dd]", "cc]",  "(;B[",  ");",  ") )", "(;W[", "]C[", "AB[",
  };
  std::uniform_int_distribution<int> length(0, 80);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::string text = "(;GM[1]";
  for (int n = length(random); n > 0; --n) text += kPieces[piece(random)];
  return text;
}

TEST(LiteralAgreementTest, RandomRecordsConvertAlike) {
  std::mt19937 random(20240531);
  auto w = testing_support::StartedWorkspace();
  int converted = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string text = RandomRecord(random);
    const std::string difference = testing_support::CompareWithLiteral(*w, text);
    ASSERT_TRUE(difference.empty()) << testing_support::Escaped(text) << "\n" << difference;
    converted += w->BranchCount > 0 ? 1 : 0;
  }
  EXPECT_GT(converted, 1000) << "too few records with variations to tell much";
}

}  // namespace
