#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordFixture.h"
#include "conversion/marks/Exception.h"
#include "support/Bytes.h"

namespace {

using testing_support::Convert;
using testing_support::Scribble;
using testing_support::StartedWorkspace;

struct SlotWant {
  int link;
  int head;
  std::vector<int> points;    // moves 1 to n
  std::vector<int> comments;  // the leading comment, then moves 1 to n; empty: all 0
};

struct ReadCase {
  const char* name;
  std::string text;
  std::string header;
  std::string pool;
  std::vector<SlotWant> slots;  // slots 0 to BranchCount
};

void ExpectSlots(const RecordWorkspace& w, const ReadCase& c) {
  ASSERT_EQ(w.BranchCount + 1, static_cast<int>(c.slots.size())) << c.name;
  for (int b = 0; b <= w.BranchCount; ++b) {
    const SlotWant& want = c.slots[static_cast<std::size_t>(b)];
    SCOPED_TRACE(::testing::Message() << c.name << ", slot " << b);
    EXPECT_EQ(w.BranchLinks[b], want.link);
    EXPECT_EQ(w.MoveTable[b][0], want.head);
    const int n = static_cast<int>(want.points.size());
    for (int k = 1; k <= n; ++k) EXPECT_EQ(w.MoveTable[b][k], want.points[k - 1]) << "move " << k;
    // Entry 0 is written only when the branch read a move.
    for (int k = n > 0 ? 0 : 1; k <= n; ++k) {
      const int code = want.comments.empty() ? 0 : want.comments[static_cast<std::size_t>(k)];
      EXPECT_EQ(w.CommentTable[b][k], code) << "comment entry " << k;
    }
  }
}

TEST(RecordReaderTest, EdgeCasesLeaveTheirWorkspace) {
  const ReadCase cases[] = {
      {"header and one comment",
       "(;GM[1]SZ[19]PB[Black]PW[White];B[pd]C[opening];W[dp];B[qp])\r\n",
       "(;GM[1]SZ[19]PB[Black]PW[White]",
       "opening",
       {{1000000, 1003, {340, 100, 373}, {0, 7, 0, 0}}}},
      {"one variation",
       "(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])",
       "(;GM[1]",
       "",
       {{1000000, 1004, {340, 88, 352, 100}, {}}, {3000002, 1002, {100, 352}, {}}}},
      {"nested variation and two after one move",
       "(;GM[1];B[aa];W[bb](;B[cc](;W[dd]);W[ee])(;B[ff]);B[gg])",
       "(;GM[1]",
       "",
       {{1000000, 1003, {22, 44, 154}, {}},
        {3000002, 1002, {66, 110}, {}},
        {4001001, 5001, {88}, {}},
        {3000002, 1001, {132}, {}}}},
      {"two games, the second White first",
       "(;GM[1];B[aa];W[bb])\r\n(;GM[1];W[cc];B[dd])\r\n",
       "(;GM[1]",
       "",
       {{1000000, 1002, {22, 44}, {}}, {1000000, 5002, {66, 88}, {}}}},
      {"leading comment and a comment behind a later node's ;",
       "(;GM[1];C[intro]B[aa]C[one];W[bb];C[node]B[cc])",
       "(;GM[1]",
       "introone",
       {{1000000, 1003, {22, 44, 66}, {5, 50003, 0, 0}}}},
      {"pass written B[]",
       "(;GM[1];B[];W[bb];B[cc])",
       "(;GM[1]",
       "",
       {{1000000, 1003, {0, 44, 66}, {}}}},
      {"B[ inside a later game's PB[",
       "(;GM[1];B[aa];W[bb])\r\n(;GM[1]PB[player];B[cc];W[dd])",
       "(;GM[1]",
       "",
       {{1000000, 1002, {22, 44}, {}}, {1000000, 1002, {348, 88}, {}}}},
      {"expected tag missing outside slot 0",
       "(;GM[1];B[aa](;W[bb];)",
       "(;GM[1]",
       "",
       {{1000000, 1001, {22}, {}}, {2000001, 5002, {44, 0}, {}}}},
      {"parenthesis inside a comment",
       "(;GM[1];B[aa]C[see (b)];W[bb])",
       "(;GM[1]",
       "see (b)",
       {{1000000, 1001, {22}, {0, 7}}, {2000001, 5001, {44}, {}}}},
      {"Shift-JIS second byte 0x5D stays in a comment",
       "(;GM[1];B[aa]C[\x95\x5D\x89\xBF];W[bb])",
       "(;GM[1]",
       "\x95\x5D\x89\xBF",
       {{1000000, 1002, {22, 44}, {0, 4, 0}}}},
      {"comment without ]", "(;GM[1];B[aa]C[x)", "(;GM[1]", "", {{1000000, 1001, {22}, {0, 0}}}},
      {"no move in the first game",
       "(;GM[1])\r\n(;GM[1])",
       "(;GM[1])\r\n(",
       "",
       {{1000000, 5000, {}, {}}}},
      {"no ) anywhere", "(;GM[1];B[aa];W[bb]", "(;GM[1]", "", {{1000000, 1001, {22}, {}}}},
      {"letters outside a to s",
       "(;GM[1];B[tt];W[AB])",
       "(;GM[1]",
       "",
       {{1000000, 1002, {0, 0}, {}}}},
      {"shortest header", "(;;B[aa])", "(;", "", {{1000000, 1001, {22}, {}}}},
      {"empty pair ()",
       "(;GM[1];B[aa]();W[bb])",
       "(;GM[1]",
       "",
       {{1000000, 1001, {22}, {}}, {2000001, 5001, {44}, {}}}},
      {"empty comments",
       "(;GM[1];B[aa]C[];W[bb]C[x];B[cc]C[])",
       "(;GM[1]",
       "x",
       {{1000000, 1003, {22, 44, 66}, {0, 0, 1, 10000}}}},
      {"empty body after a seven-byte one",
       "(;GM[1];B[aa]C[seven!!];W[bb]C[])",
       "(;GM[1]",
       "seven!!",
       {{1000000, 1002, {22, 44}, {0, 7, 70000}}}},
      {"comments in the header and in a variation",
       "(;GM[1]C[root];B[pd]C[first move];W[dp](;B[pp]C[alt];W[dd]);B[dd];W[pp])",
       "(;GM[1]C[root]",
       "first movealt",
       {{1000000, 1004, {340, 100, 88, 352}, {0, 10, 0, 0, 0}},
        {3000002, 1002, {352, 88}, {0, 100003, 0}}}},
  };
  auto w = StartedWorkspace();
  for (const ReadCase& c : cases) {
    Scribble(*w);
    ASSERT_EQ(Convert(*w, c.text), 1) << c.name;
    EXPECT_BYTES(w->HeaderText, c.header) << c.name;
    EXPECT_BYTES(w->CommentPool.View(), c.pool) << c.name;
    ExpectSlots(*w, c);
  }
}

TEST(RecordReaderTest, WorkedExampleEndsWhereTheWalkSays) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, "(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])"), 1);
  EXPECT_BYTES(w->RestText, "])");
  EXPECT_EQ(w->SourceOffset, 44);
  EXPECT_EQ(w->BranchCount, 1);
}

TEST(RecordReaderTest, TextsLeftAsLoaded) {
  const char* texts[] = {
      "(;GM[1](;B[aa])(;B[bb]))",        // "))"
      "(;GM[1];B[aa]\r\n(;W[bb])\r\n)",  // ")\r\n)"
      "(;GM[1];B[aa](;W[bb]))",          // a variation at the very end of the main line
      "(;GM[1]C[x])",                    // a single ";"
      "(GM[1])",                         // no ";"
      "",
  };
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, "(;GM[1]C[root];B[aa]C[c](;W[bb]);W[cc])"), 1);
  const std::string pool(w->CommentPool.View());
  const std::string output(w->OutputText.View());
  const int links1 = w->BranchLinks[1];
  const int head0 = w->MoveTable[0][0];
  for (const char* text : texts) {
    w->BranchLinks[0] = 0;
    EXPECT_EQ(Convert(*w, text), 0) << text;
    EXPECT_EQ(w->BranchLinks[0], 1000000) << text;
    // The header views SourceText, so it never speaks of an earlier record.
    EXPECT_TRUE(w->HeaderText.empty()) << text;
    EXPECT_BYTES(w->CommentPool.View(), pool);
    EXPECT_BYTES(w->OutputText.View(), output);
    EXPECT_EQ(w->BranchLinks[1], links1);
    EXPECT_EQ(w->MoveTable[0][0], head0);
  }
}

TEST(RecordReaderTest, MoveCutShortRaisesRangeError) {
  const char* texts[] = {
      "(;GM[1];B[aa];W[)",      // White's letters run past the end
      "(;GM[1];B[a",            // one letter only
      "(;GM[1];B[aa](;W[bb;)",  // a variation with no tag left and two bytes
  };
  for (const char* text : texts) {
    auto w = StartedWorkspace();
    w->OutputText = Text("earlier");
    try {
      Convert(*w, text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const ERangeError& error) {
      EXPECT_BYTES(error.Message(), ERangeError::kMessage);
    }
    EXPECT_BYTES(w->OutputText.View(), "earlier") << "the writer ran for " << text;
  }
}

}  // namespace
