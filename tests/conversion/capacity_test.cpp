// Each capacity of the workspace one below, at and one above its limit: up to
// the limit the record converts, beyond it ECapacityError names the limit and
// nothing is written.
#include <gtest/gtest.h>

#include <string>

#include "RecordFixture.h"
#include "conversion/Capacities.h"
#include "conversion/Exception.h"
#include "support/Bytes.h"

namespace {

using testing_support::Convert;
using testing_support::StartedWorkspace;

// `count` moves alternating from Black, each ";B[aa]" or ";W[bb]".
std::string Moves(int count, bool black_first = true) {
  std::string moves;
  for (int k = 0; k < count; ++k) moves += (k % 2 == 0) == black_first ? ";B[aa]" : ";W[bb]";
  return moves;
}

// The main line Black aa, then `count` variations of one White move each after
// it, then White ss.
std::string SideBySideVariations(int count) {
  std::string text = "(;GM[1];B[aa]";
  for (int v = 0; v < count; ++v) text += "(;W[bb])";
  return text + ";W[ss])";
}

// `count` variations, each inside the one before; the closing parentheses are
// kept apart so that the text does not read as tree notation.
std::string NestedVariations(int count) {
  std::string text = "(;GM[1];B[aa]";
  for (int v = 0; v < count; ++v) text += v % 2 == 0 ? "(;W[bb]" : "(;B[cc]";
  for (int v = 0; v < count; ++v) text += ") ";
  return text + ")";
}

std::string Games(int further) {
  std::string text = "(;GM[1];B[aa])";
  for (int g = 0; g < further; ++g) text += "\r\n(;GM[1];W[bb])";
  return text;
}

std::string CommentOfLength(int length) {
  return "(;GM[1];B[aa]C[" + std::string(static_cast<std::size_t>(length), 'x') + "];W[bb])";
}

// Comments of `pooled` bytes in all after the first moves, then one more.
std::string CommentsAfterPool(int pooled) {
  std::string text = "(;GM[1]";
  int move = 0;
  while (pooled > 0) {
    const int length = pooled < 9999 ? pooled : 9999;
    text +=
        Moves(1, move % 2 == 0) + "C[" + std::string(static_cast<std::size_t>(length), 'c') + "]";
    pooled -= length;
    ++move;
  }
  return text + Moves(1, move % 2 == 0) + "C[last])";
}

// Lines of play nested five deep after moves 499, 499, 499, 499 and `last`:
// the innermost variation's first move number is 1997 + `last`.
std::string DeepMoveNumber(int last) {
  std::string text = "(;GM[1]";
  for (int level = 0; level < 4; ++level) text += Moves(499) + " (";
  text += Moves(last) + " (" + Moves(1);
  for (int level = 0; level < 5; ++level) text += " )";
  return text + " )";
}

void ExpectCapacityError(const std::string& text, const char* message) {
  auto w = StartedWorkspace();
  w->OutputText = Text("earlier");
  try {
    Convert(*w, text);
    ADD_FAILURE() << "no error; expected: " << message;
  } catch (const ECapacityError& error) {
    EXPECT_BYTES(error.Message(), message);
  }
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
  ExpectCapacityError(SideBySideVariations(150), capacity::kTooManyBranches);
  ExpectCapacityError(SideBySideVariations(151), capacity::kTooManyBranches);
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
  ExpectCapacityError(NestedVariations(150), capacity::kTooManyBranches);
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
  ExpectCapacityError(Games(150), capacity::kTooManyBranches);
}

TEST(CapacityTest, MovesInOneLineOfPlay) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, "(;GM[1]" + Moves(498) + ")"), 1);
  EXPECT_EQ(w->MoveTable[0][0], 1498);
  ASSERT_EQ(Convert(*w, "(;GM[1]" + Moves(499) + ")"), 1);
  EXPECT_EQ(w->MoveTable[0][0], 1499);
  EXPECT_EQ(w->MoveTable[0][499], 22);
  ExpectCapacityError("(;GM[1]" + Moves(500) + ")", capacity::kTooManyMoves);

  ASSERT_EQ(Convert(*w, "(;GM[1];B[aa](" + Moves(499, false) + ") )"), 1);
  EXPECT_EQ(w->MoveTable[1][0], 5499);
  ExpectCapacityError("(;GM[1];B[aa](" + Moves(500, false) + ") )", capacity::kTooManyMoves);
}

TEST(CapacityTest, BytesOfOneComment) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, CommentOfLength(9998)), 1);
  EXPECT_EQ(w->CommentTable[0][1], 9998);
  ASSERT_EQ(Convert(*w, CommentOfLength(9999)), 1);
  EXPECT_EQ(w->CommentTable[0][1], 9999);
  EXPECT_EQ(w->OutputText.Length(), 7 + 6 + 2 + 9999 + 1 + 6 + 1);
  ExpectCapacityError(CommentOfLength(10000), capacity::kCommentTooLong);
}

TEST(CapacityTest, CommentBytesBeforeAComment) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, CommentsAfterPool(214746)), 1);
  EXPECT_EQ(w->CommentTable[0][23], 2147460004);
  ASSERT_EQ(Convert(*w, CommentsAfterPool(214747)), 1);
  EXPECT_EQ(w->CommentTable[0][23], 2147470004);
  EXPECT_EQ(w->CommentPool.Length(), 214751);
  ExpectCapacityError(CommentsAfterPool(214748), capacity::kTooManyCommentBytes);
}

TEST(CapacityTest, FirstMoveNumberOfAVariation) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, DeepMoveNumber(149)), 1);
  EXPECT_EQ(w->BranchLinks[5], 2146004149);
  ASSERT_EQ(Convert(*w, DeepMoveNumber(150)), 1);
  EXPECT_EQ(w->BranchLinks[1], 500000499);
  EXPECT_EQ(w->BranchLinks[4], 1997003499);
  EXPECT_EQ(w->BranchLinks[5], 2147004150);
  ExpectCapacityError(DeepMoveNumber(151), capacity::kMoveNumberTooHigh);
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
