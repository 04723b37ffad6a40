// Each capacity of the workspace one below, at and one above its limit, as the
// workspace sees it: the table entries and output up to the limit, and beyond
// it ECapacityError with nothing written and no slot past the last. Which
// record converts and the exact text of each error, as its box shows it, are
// pinned in tests/app/error_texts_test.cpp. The capacities of the reading as
// SGF at and one above their limits, through the conversion that keeps whole
// records: at the limit the record converts, or is saved as loaded; beyond
// it, ECapacityError with the capacity's own message and nothing written.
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
using testing_support::EmptyNodes;
using testing_support::Games;
using testing_support::GamesAfter;
using testing_support::MainLineOfMoves;
using testing_support::NestedLines;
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

// A line of `nodes` nodes as the games are written out whole: the root, then
// empty nodes, ten to a line of text.
std::string WrittenLine(std::size_t nodes) {
  std::string out = "(;GM[1]";
  out.reserve(nodes + nodes / 5 + 8);
  for (std::size_t written = 1; written < nodes; ++written) {
    if (written % 10 == 0) out += "\r\n";
    out += ';';
  }
  return out + ")";
}

// The whole conversion of `text` ends in ECapacityError with `message`,
// before anything is written.
void ExpectReadingCapacityError(const std::string& text, const char* message) {
  auto w = StartedWorkspace();
  w->OutputText = Text("earlier");
  w->SourceText = Text(text);
  try {
    w->ConvertWholeRecordInPlace();
    ADD_FAILURE() << "no error";
  } catch (const ECapacityError& error) {
    EXPECT_EQ(error.Message(), message);
  }
  EXPECT_BYTES(w->OutputText.View(), "earlier");
}

// Only what the reading keeps is bounded: a record written out whole. One
// saved as loaded (tree notation, "))" in a comment) holds any number.
TEST(CapacityTest, NodesReadAsSgf) {
  auto w = StartedWorkspace();
  w->SourceText = Text(EmptyNodes(capacity::kNodes - 1));
  ASSERT_EQ(w->ConvertWholeRecordInPlace(), 1);
  EXPECT_BYTES(w->OutputText.View(), WrittenLine(capacity::kNodes));
  ExpectReadingCapacityError(EmptyNodes(capacity::kNodes), capacity::kTooManyNodes);

  const std::string as_loaded = EmptyNodes(capacity::kNodes, "C[))]");
  w->SourceText = Text(as_loaded);
  EXPECT_EQ(w->ConvertWholeRecordInPlace(), 0);
  EXPECT_EQ(w->SourceText.View().size(), as_loaded.size());
}

TEST(CapacityTest, LinesOpenAtOnceReadAsSgf) {
  auto w = StartedWorkspace();
  const std::string in_a_row = NestedLines(capacity::kNesting - 1, false);
  w->SourceText = Text(in_a_row);
  EXPECT_EQ(w->ConvertWholeRecordInPlace(), 0);
  EXPECT_BYTES(w->SourceText.View(), in_a_row);
  // Each variation the only child of the node before it: one line of nodes.
  w->SourceText = Text(NestedLines(capacity::kNesting - 1, true));
  ASSERT_EQ(w->ConvertWholeRecordInPlace(), 1);
  EXPECT_BYTES(w->OutputText.View(), WrittenLine(capacity::kNesting));
  ExpectReadingCapacityError(NestedLines(capacity::kNesting, false), capacity::kNestedTooDeep);
  ExpectReadingCapacityError(NestedLines(capacity::kNesting, true), capacity::kNestedTooDeep);
}

// Games with no node, "(())", after one in the inline layout: the record is
// written out whole, and only its first game has anything to write. Games of
// one node after a game in tree notation are saved as loaded, any number.
TEST(CapacityTest, GamesReadAsSgf) {
  const char* const inline_game = "(;B[aa](;W[bb]);W[cc]C[))])";
  auto w = StartedWorkspace();
  w->SourceText = Text(GamesAfter(inline_game, "(())", capacity::kGames - 1));
  ASSERT_EQ(w->ConvertWholeRecordInPlace(), 1);
  EXPECT_BYTES(w->OutputText.View(), "(;B[aa]\r\n(;W[cc]C[))])\r\n(;W[bb])\r\n)");
  ExpectReadingCapacityError(GamesAfter(inline_game, "(())", capacity::kGames),
                             capacity::kTooManyGames);

  const std::string as_loaded = GamesAfter("(;C[))])", "(;)", capacity::kGames);
  w->SourceText = Text(as_loaded);
  EXPECT_EQ(w->ConvertWholeRecordInPlace(), 0);
  EXPECT_EQ(w->SourceText.View().size(), as_loaded.size());
}

}  // namespace
