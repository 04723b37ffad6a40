#include <gtest/gtest.h>

#include <string>

#include "RecordFixture.h"
#include "support/Bytes.h"

namespace {

using testing_support::Convert;
using testing_support::Scribble;
using testing_support::StartedWorkspace;

struct WriteCase {
  const char* name;
  std::string text;
  std::string output;
};

const WriteCase kCases[] = {
    {"header and one comment; the line break after the game is dropped",
     "(;GM[1]SZ[19]PB[Black]PW[White];B[pd]C[opening];W[dp];B[qp])\r\n",
     "(;GM[1]SZ[19]PB[Black]PW[White];B[pd]C[opening];W[dp];B[qp])"},
    {"one variation", "(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])",
     "(;GM[1];B[pd];W[dd]\r\n(;B[pp];W[dp])\r\n(;B[dp];W[pp])\r\n)"},
    {"nested variation and two after one move",
     "(;GM[1];B[aa];W[bb](;B[cc](;W[dd]);W[ee])(;B[ff]);B[gg])",
     "(;GM[1];B[aa];W[bb]\r\n(;B[gg])\r\n(;B[cc]\r\n(;W[ee])\r\n(;W[dd])\r\n)\r\n\r\n(;B[ff])"
     "\r\n)"},
    {"variations after two moves, the later group first",
     "(;GM[1];B[aa](;W[ab]);W[bb](;B[bc]);B[cc])",
     "(;GM[1];B[aa]\r\n(;W[bb]\r\n(;B[cc])\r\n(;B[bc])\r\n)\r\n(;W[ab])\r\n)"},
    {"two games, the first with a variation",
     "(;GM[1];B[aa](;W[ab]);W[bb])\r\n(;GM[1];W[cc];B[dd])",
     "(;GM[1];B[aa]\r\n(;W[bb])\r\n(;W[ab])\r\n)\r\n\r\n(;W[cc];B[dd])"},
    {"pass", "(;GM[1];B[];W[bb];B[cc])", "(;GM[1];B[tt];W[bb];B[cc])"},
    {"line breaks after every ten moves",
     "(;GM[1];B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja];B[ka];W[la];B[ma];W[na];"
     "B[oa];W[pa];B[qa];W[ra];B[sa];W[ab];B[bb])",
     "(;GM[1];B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja]\r\n;B[ka];W[la];B[ma];"
     "W[na];B[oa];W[pa];B[qa];W[ra];B[sa];W[ab]\r\n;B[bb])"},
    {"no line break after a branch's tenth and last move",
     "(;GM[1];B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja])",
     "(;GM[1];B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja])"},
    {"a marker restarts the count",
     "(;GM[1];B[aa];W[ba](;B[ss];W[rs]);B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja];B[ka];"
     "W[la])",
     "(;GM[1];B[aa];W[ba]\r\n(;B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja];B[ka]\r\n;W[la])"
     "\r\n(;B[ss];W[rs])\r\n)"},
    {"empty comments", "(;GM[1];B[aa]C[];W[bb]C[x];B[cc]C[])", "(;GM[1];B[aa];W[bb]C[x];B[cc]C[])"},
    {"comments in the header and in a variation",
     "(;GM[1]C[root];B[pd]C[first move];W[dp](;B[pp]C[alt];W[dd]);B[dd];W[pp])",
     "(;GM[1]C[root];B[pd]C[first move];W[dp]\r\n(;B[dd];W[pp])\r\n(;B[pp]C[alt];W[dd])\r\n)"},
    {"a variation after a branch's last move", "(;GM[1];B[aa](;W[bb]) )",
     "(;GM[1];B[aa]\r\n()\r\n(;W[bb])\r\n)"},
    {"a branch with no moves", "(;GM[1])\r\n(;GM[1])", "(;GM[1])\r\n()"},
    {"leading comments become nodes of their own",
     "(;GM[1];C[intro]B[aa]C[one];W[bb];C[node]B[cc])",
     "(;GM[1];C[intro];B[aa]C[one];W[bb];B[cc])"},
    {"a variation's leading comment", "(;GM[1];B[aa](;C[why]W[ab]);W[bb])",
     "(;GM[1];B[aa]\r\n(;W[bb])\r\n(;C[why];W[ab])\r\n)"},
    {"a leading comment does not count for the line rule",
     "(;GM[1];C[x]B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja];B[ka])",
     "(;GM[1];C[x];B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja]\r\n;B[ka])"},
    {"a further game's leading comment", "(;GM[1];B[aa])\r\n(;GM[1]C[second];W[bb])",
     "(;GM[1];B[aa])\r\n\r\n(;C[second];W[bb])"},
    {"B[ inside a later game's PB[", "(;GM[1];B[aa];W[bb])\r\n(;GM[1]PB[player];B[cc];W[dd])",
     "(;GM[1];B[aa];W[bb])\r\n\r\n(;B[pl];W[dd])"},
    {"parenthesis inside a comment", "(;GM[1];B[aa]C[see (b)];W[bb])",
     "(;GM[1];B[aa]C[see (b)]\r\n()\r\n(;W[bb])\r\n)"},
    {"a variation with no tag left reads a pass", "(;GM[1];B[aa](;W[bb];)",
     "(;GM[1];B[aa]\r\n()\r\n(;W[bb];B[tt])\r\n)"},
    {"Shift-JIS second byte 0x5D stays in a comment", "(;GM[1];B[aa]C[\x95\x5D\x89\xBF];W[bb])",
     "(;GM[1];B[aa]C[\x95\x5D\x89\xBF];W[bb])"},
};

TEST(SgfWriterTest, RecordsWriteExactly) {
  auto w = StartedWorkspace();
  for (const WriteCase& c : kCases) {
    Scribble(*w);
    ASSERT_EQ(Convert(*w, c.text), 1) << c.name;
    EXPECT_BYTES(w->OutputText.View(), c.output) << c.name;
    EXPECT_EQ(w->BranchCursor, w->BranchCount) << c.name << ": every slot written once";
  }
}

TEST(SgfWriterTest, RecordsInARowShareNothing) {
  // Each record after the first through one workspace, compared with the same
  // record through a fresh one: what an earlier record left in the tables,
  // pool and output never shows.
  auto shared = StartedWorkspace();
  for (int round = 0; round < 2; ++round) {
    for (const WriteCase& c : kCases) {
      auto fresh = StartedWorkspace();
      ASSERT_EQ(Convert(*fresh, c.text), 1);
      ASSERT_EQ(Convert(*shared, c.text), 1);
      EXPECT_BYTES(shared->OutputText.View(), fresh->OutputText.View()) << c.name;
      EXPECT_BYTES(shared->OutputText.View(), c.output) << c.name;
    }
  }
}

TEST(SgfWriterTest, WriterStateAfterARecord) {
  auto w = StartedWorkspace();
  ASSERT_EQ(Convert(*w, "(;GM[1];B[aa];W[bb](;B[cc]C[alt](;W[dd]);W[ee])(;B[ff]);B[gg])"), 1);
  EXPECT_EQ(w->BranchCursor, 3);
  // Slot 3 is written last; its only move is Black's ff.
  EXPECT_EQ(w->CurrentBranch, 3);
  EXPECT_BYTES(w->MoveText.View(), ";B[ff]");
  EXPECT_BYTES(w->CommentText.View(), "alt");
}

TEST(SgfWriterTest, MainLineOnlyWhenBranchCountIsZero) {
  auto w = StartedWorkspace();
  Scribble(*w);
  w->HeaderText = "(;GM[1]";
  w->BranchCount = 0;
  w->BranchLinks[0] = 1000000;
  w->MoveTable[0][0] = 5002;
  w->MoveTable[0][1] = 22;
  w->MoveTable[0][2] = 418;
  w->CommentTable[0][0] = 0;
  w->CommentTable[0][1] = 0;
  w->CommentTable[0][2] = 0;
  w->WriteRecord();
  EXPECT_BYTES(w->OutputText.View(), "(;GM[1];W[aa];B[ss])");
  EXPECT_EQ(w->BranchCursor, 0);
}

}  // namespace
