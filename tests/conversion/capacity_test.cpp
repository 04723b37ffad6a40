// Each capacity of the workspace one below, at and one above its limit, as the
// workspace sees it: the table entries and output up to the limit, and beyond
// it ECapacityError with nothing written and no slot past the last. Which
// record converts and the exact text of each error, as its box shows it, are
// pinned in tests/app/error_texts_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "RecordFixture.h"
#include "conversion/marks/Capacities.h"
#include "conversion/marks/Exception.h"
#include "support/Bytes.h"
#include "support/CapacityRecords.h"

namespace {

using testing_support::CommentOfLength;
using testing_support::CommentsAfterPool;
using testing_support::Convert;
using testing_support::DeepMoveNumber;
using testing_support::Games;
using testing_support::MainLineOfMoves;
using testing_support::NestedVariations;
using testing_support::SideBySideVariations;
using testing_support::StartedWorkspace;
using testing_support::VariationOfMoves;

void ExpectCapacityError(const std::string& text) {
  auto w = StartedWorkspace();
  w->OutputText = Text("earlier");
  EXPECT_THROW(Convert(*w, text), ECapacityError);
  EXPECT_BYTES(w->OutputText.View(), "earlier");
  EXPECT_LE(w->BranchCount, capacity::kLastSlot);
}

TEST(CapacityTest, LinesOfPlaySideBySide) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, SideBySideVariations(148)), 1);
  EXPECT_EQ(w->BranchCount, 148);
  ASSERT_EQ(Convert(*w, SideBySideVariations(149)), 1);
  EXPECT_EQ(w->BranchCount, 149);
  EXPECT_EQ(w->BranchLinks[149], 2000001);
  EXPECT_EQ(w->MoveTable[149][0], 5001);
  EXPECT_EQ(w->MoveTable[0][0], 1002);
  EXPECT_EQ(w->MoveTable[0][2], 418);
  ExpectCapacityError(SideBySideVariations(150));
  ExpectCapacityError(SideBySideVariations(151));
}

TEST(CapacityTest, LinesOfPlayNestedAndTheirOutput) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, NestedVariations(148)), 1);
  EXPECT_EQ(w->BranchCount, 148);
  ASSERT_EQ(Convert(*w, NestedVariations(149)), 1);
  EXPECT_EQ(w->BranchCount, 149);
  EXPECT_EQ(w->BranchLinks[149], 150148001);
  // Each nested variation is a sub-tree inside the one before.
  std::string expected = "(;GM[1];B[aa]\r\n(";
  for (int v = 0; v < 149; ++v) expected += v % 2 == 0 ? ")\r\n(;W[bb]\r\n(" : ")\r\n(;B[cc]\r\n(";
  expected.resize(expected.size() - 3);
  for (int v = 0; v < 149; ++v) expected += ")\r\n";
  expected += ")";
  EXPECT_BYTES(w->OutputText.View(), expected);
  ExpectCapacityError(NestedVariations(150));
}

TEST(CapacityTest, Games) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, Games(148)), 1);
  EXPECT_EQ(w->BranchCount, 148);
  ASSERT_EQ(Convert(*w, Games(149)), 1);
  EXPECT_EQ(w->BranchCount, 149);
  std::string expected = "(;GM[1];B[aa])";
  for (int g = 0; g < 149; ++g) expected += "\r\n\r\n(;W[bb])";
  EXPECT_BYTES(w->OutputText.View(), expected);
  ExpectCapacityError(Games(150));
}

TEST(CapacityTest, MovesInOneLineOfPlay) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, MainLineOfMoves(498)), 1);
  EXPECT_EQ(w->MoveTable[0][0], 1498);
  ASSERT_EQ(Convert(*w, MainLineOfMoves(499)), 1);
  EXPECT_EQ(w->MoveTable[0][0], 1499);
  EXPECT_EQ(w->MoveTable[0][499], 22);
  ExpectCapacityError(MainLineOfMoves(500));

  ASSERT_EQ(Convert(*w, VariationOfMoves(499)), 1);
  EXPECT_EQ(w->MoveTable[1][0], 5499);
  ExpectCapacityError(VariationOfMoves(500));
}

TEST(CapacityTest, BytesOfOneComment) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, CommentOfLength(9998)), 1);
  EXPECT_EQ(w->CommentTable[0][1], 9998);
  ASSERT_EQ(Convert(*w, CommentOfLength(9999)), 1);
  EXPECT_EQ(w->CommentTable[0][1], 9999);
  EXPECT_EQ(w->OutputText.Length(), 7 + 6 + 2 + 9999 + 1 + 6 + 1);
  ExpectCapacityError(CommentOfLength(10000));
}

TEST(CapacityTest, CommentBytesBeforeAComment) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, CommentsAfterPool(214746)), 1);
  EXPECT_EQ(w->CommentTable[0][23], 2147460004);
  ASSERT_EQ(Convert(*w, CommentsAfterPool(214747)), 1);
  EXPECT_EQ(w->CommentTable[0][23], 2147470004);
  EXPECT_EQ(w->CommentPool.Length(), 214751);
  ExpectCapacityError(CommentsAfterPool(214748));
}

TEST(CapacityTest, FirstMoveNumberOfAVariation) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, DeepMoveNumber(149)), 1);
  EXPECT_EQ(w->BranchLinks[5], 2146004149);
  ASSERT_EQ(Convert(*w, DeepMoveNumber(150)), 1);
  EXPECT_EQ(w->BranchLinks[1], 500000499);
  EXPECT_EQ(w->BranchLinks[4], 1997003499);
  EXPECT_EQ(w->BranchLinks[5], 2147004150);
  ExpectCapacityError(DeepMoveNumber(151));
}

TEST(CapacityTest, TheErrorIsOfTheFamily) {
  try {
    auto w = StartedWorkspace();
    Convert(*w, SideBySideVariations(150));
    FAIL() << "no error";
  } catch (const Exception& error) {
    EXPECT_NE(error.Message().find("150"), std::string::npos);
  }
}

}  // namespace
