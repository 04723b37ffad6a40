// Records converted with nothing lost: each row a record as the load leaves
// it beside the exact output. Where the reader by marks keeps the same games,
// its bytes are the output; where it would lose or change anything, the games
// are written out whole. A record that cannot be read as SGF is converted by
// marks alone.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "RecordFixture.h"
#include "conversion/marks/Exception.h"
#include "conversion/sgf/SgfRecord.h"
#include "support/Bytes.h"
#include "support/PlainSgf.h"

namespace {

using namespace std::string_literals;
using testing_support::StartedWorkspace;

enum class Expect {
  kOutput,    // converted, into `out`
  kAsLoaded,  // saved as loaded (the answer 0)
};

struct Row {
  const char* what;
  std::string in;
  std::string out;
  Expect expect = Expect::kOutput;
  bool sgf = true;  // whether the record reads as SGF
};

const Row kRows[] = {
    // What the reader by marks lost, each written out whole now.
    {"colours that repeat", "(;GM[1];B[aa];B[bb];W[cc];W[dd])", "(;GM[1];B[aa];B[bb];W[cc];W[dd])"},
    {"a ( in a comment", "(;GM[1];B[aa]C[see (1)];W[bb];B[cc])",
     "(;GM[1];B[aa]C[see (1)];W[bb];B[cc])"},
    {"a smiley and a number in a comment", "(;GM[1];B[aa]C[:-) (91)];W[bb];B[cc];W[dd])",
     "(;GM[1];B[aa]C[:-) (91)];W[bb];B[cc];W[dd])"},
    {")) in a comment", "(;GM[1];B[aa]C[good :))];W[bb](;B[cc]);B[dd])",
     "(;GM[1];B[aa]C[good :))];W[bb]\r\n(;B[dd])\r\n(;B[cc])\r\n)"},
    {"a later game's root", "(;GM[1]PB[Ann];B[aa];W[bb])(;GM[1]PB[Bob]PW[Cy];B[cc];W[dd])",
     "(;GM[1]PB[Ann];B[aa];W[bb])\r\n\r\n(;GM[1]PB[Bob]PW[Cy];B[cc];W[dd])"},
    {"setup stones, several values", "(;GM[1];B[pd];W[dp]AB[aa][bb];B[pp])",
     "(;GM[1];B[pd];W[dp]AB[aa][bb];B[pp])"},
    {"markup and a node with a comment only",
     "(;GM[1];B[pd]LB[dd:A]TR[pp]C[hi];W[dp];C[comment only];B[pp])",
     "(;GM[1];B[pd]LB[dd:A]TR[pp]C[hi];W[dp];C[comment only];B[pp])"},
    {"a variation right after the root", "(;GM[1](;B[bb]);B[aa];W[cc])",
     "(;GM[1]\r\n(;B[aa];W[cc])\r\n(;B[bb])\r\n)"},
    {"a variation after the line's last node", "(;GM[1];B[aa](;W[bb]) )", "(;GM[1];B[aa];W[bb])"},
    {"an empty ()", "(;GM[1];B[aa]();W[bb])", "(;GM[1];B[aa];W[bb])"},
    {"an empty node in a variation", "(;GM[1];B[aa](;W[bb];;B[cc]);W[dd])",
     "(;GM[1];B[aa]\r\n(;W[dd])\r\n(;W[bb];;B[cc])\r\n)"},
    {"a line left open", "(;GM[1];B[aa];W[bb]", "(;GM[1];B[aa];W[bb])"},
    {"letters outside a to s", "(;GM[1];B[tt];W[AB])", "(;GM[1];B[tt];W[AB])"},
    {"two moves in one node", "(;GM[1];B[aa]W[bb];B[cc])", "(;GM[1];B[aa]W[bb];B[cc])"},
    {"passes with and without a comment", "(;GM[1];B[];W[]C[pass];B[aa])",
     "(;GM[1];B[];W[]C[pass];B[aa])"},
    {"long and lower-case names", "(;GM[1];B[aa]Xyzzy[1]mn[2];W[bb])",
     "(;GM[1];B[aa]Xyzzy[1]mn[2];W[bb])"},
    {"blanks before [ and between values", "(;GM[1];B [aa];W[bb] C [x]\r\n[y])",
     "(;GM[1];B[aa];W[bb]C[x][y])"},
    // The second game's root closes its comment only as Big5, which it
    // declares after it: the game is read again from its "(" as Big5.
    {"a game read again in the charset its root declares",
     "(;GM[1];B[aa])\r\n(;C[\xA4]]CA[Big5];B[bb](;W[cc]);W[dd])",
     "(;GM[1];B[aa])\r\n\r\n(;C[\xA4]]CA[Big5];B[bb]\r\n(;W[dd])\r\n(;W[cc])\r\n)"},
    {"a root without its ;, and more", "(GM[1]SZ[19]AB[aa];B[pd];W[dd]AB[cc])",
     "(;GM[1]SZ[19]AB[aa];B[pd];W[dd]AB[cc])"},
    {"variations standing in a group", "(;GM[1];B[aa]((;W[bb])(;W[cc])))",
     "(;GM[1];B[aa]\r\n(;W[bb])\r\n(;W[cc])\r\n)"},
    // Text around the games stands where it stood (outside_games_test.cpp).
    {"text between games",
     "Notes\r\n(;GM[1];B[aa](;W[bb]);W[cc])\r\n(black wins)\r\n(;GM[1];W[dd])",
     "Notes\r\n(;GM[1];B[aa]\r\n(;W[cc])\r\n(;W[bb])\r\n)\r\n(black wins)\r\n(;GM[1];W[dd])"},
    {"ten nodes a line, then a group of sub-trees",
     "(;GM[1];B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja];B[ka]AB[ss];W[la]"
     "(;B[ma]);B[na])",
     "(;GM[1];B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia]\r\n;W[ja];B[ka]AB[ss];W[la]"
     "\r\n(;B[na])\r\n(;B[ma])\r\n)"},
    {"a game with no move before another", "(;GM[1])\r\n(;GM[1])", "(;GM[1])\r\n\r\n(;GM[1])"},
    {"escapes", "(;GM[1];B[aa]C[a \\] b (x) \\\\];W[bb](;B[cc]);B[dd])",
     "(;GM[1];B[aa]C[a \\] b (x) \\\\];W[bb]\r\n(;B[dd])\r\n(;B[cc])\r\n)"},
    // 評 and ソ end in 0x5D and 0x5C: inside the value, not its end.
    {"Shift-JIS second bytes ] and \\", "(;GM[1];B[aa]C[\x95\x5D;\x83\x5C];W[bb])",
     "(;GM[1];B[aa]C[\x95\x5D;\x83\x5C];W[bb])"},
    // In Big5 0xA5 begins a character whose second byte is 0x5D.
    {"a record declaring Big5", "(;GM[1]CA[Big5];B[aa]C[\xA5\x5D(];W[bb](;B[cc]);B[dd])",
     "(;GM[1]CA[Big5];B[aa]C[\xA5\x5D(];W[bb]\r\n(;B[dd])\r\n(;B[cc])\r\n)"},
    // In UTF-8 no byte of a character is a mark; 0xE6 would be a code page
    // 932 lead byte.
    {"a UTF-8 record", "(;GM[1];B[aa]C[\xE6\x97\xA5(];W[bb](;B[cc]);B[dd])",
     "(;GM[1];B[aa]C[\xE6\x97\xA5(];W[bb]\r\n(;B[dd])\r\n(;B[cc])\r\n)"},

    // The reader by marks keeps these whole: its bytes, its line breaks.
    {"one variation", "(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])",
     "(;GM[1];B[pd];W[dd]\r\n(;B[pp];W[dp])\r\n(;B[dp];W[pp])\r\n)"},
    {"nested variations", "(;GM[1];B[aa](;W[ab](;B[ac]);B[ad]);W[bb])",
     "(;GM[1];B[aa]\r\n(;W[bb])\r\n(;W[ab]\r\n(;B[ad])\r\n(;B[ac])\r\n)\r\n)"},
    {"a pass, written tt", "(;GM[1];B[];W[bb];B[cc])", "(;GM[1];B[tt];W[bb];B[cc])"},
    {"a mark in the root's comment", "(;GM[1]C[root (1)];B[aa](;W[bb]);W[cc])",
     "(;GM[1]C[root (1)];B[aa]\r\n(;W[cc])\r\n(;W[bb])\r\n)"},
    {"a note with ( ) before the game", "(c) 2003\r\n(;GM[1];B[aa];W[bb])",
     "(c) 2003\r\n(;GM[1];B[aa];W[bb])"},
    {"a root without its ;", "(GM[1]SZ[19];B[pd];W[dd](;B[aa]);B[cc])",
     "(GM[1]SZ[19];B[pd];W[dd]\r\n(;B[cc])\r\n(;B[aa])\r\n)"},
    {"eleven moves",
     "(;GM[1];B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja];B[ka];W[la])",
     "(;GM[1];B[aa];W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];W[ja]\r\n;B[ka];W[la])"},

    // Saved as loaded: standard tree notation, or nothing to convert.
    {"tree notation", "(;GM[1](;B[aa])(;B[bb]))", "", Expect::kAsLoaded},
    {"one node", "(;GM[1]C[x])", "", Expect::kAsLoaded},
    {"no game", "just a note; nothing more", "", Expect::kAsLoaded},

    // Not SGF: as the reader by marks converts it. It takes each "B[" and
    // "W[" in turn as the next move and ends the first game's line where the
    // tag it waits for is gone; a comment never closed is none.
    {"a word outside any value", "(;GM[1];B[aa]garbage!;W[bb])", "(;GM[1];B[aa];W[bb])",
     Expect::kOutput, false},
    {"a value never closed", "(;GM[1];B[aa]C[x)", "(;GM[1];B[aa])", Expect::kOutput, false},
    {"a property without a value", "(;GM[1];B[aa]W;B[cc])", "(;GM[1];B[aa])", Expect::kOutput,
     false},
};

// The bytes a save writes for `text`, converted by `w`.
std::string Saved(RecordWorkspace& w, const std::string& text) {
  w.SourceText = Text(text);
  return w.ConvertWholeRecordInPlace() > 0 ? std::string(w.OutputText.View()) : text;
}

TEST(WholeRecordTest, EveryRowGivesItsOutput) {
  auto w = StartedWorkspace();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    w->SourceText = Text(row.in);
    const std::int32_t answer = w->ConvertWholeRecordInPlace();
    EXPECT_EQ(w->ReadAsSgf, row.sgf);
    if (row.expect == Expect::kOutput) {
      ASSERT_EQ(answer, 1);
      EXPECT_BYTES(w->OutputText.View(), row.out);
    } else {
      EXPECT_EQ(answer, 0);
      EXPECT_BYTES(w->SourceText.View(), row.in);
    }
  }
}

// Judged by the tests' own reading (support/PlainSgf.h), every output of
// a record that reads as SGF is standard tree notation holding every property
// of the record as often as the record does, and the same trees.
TEST(WholeRecordTest, OutputsHoldTheRecordsProperties) {
  using testing_support::PropertyCounts;
  auto w = StartedWorkspace();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const testing_support::PlainRecord record = testing_support::ReadPlainSgf(row.in);
    EXPECT_EQ(record.readable, row.sgf);
    if (!row.sgf) continue;
    const testing_support::PlainRecord output = testing_support::ReadPlainSgf(Saved(*w, row.in));
    ASSERT_TRUE(output.readable);
    EXPECT_TRUE(output.tree_notation);
    EXPECT_EQ(PropertyCounts(output), PropertyCounts(record));
    EXPECT_TRUE(testing_support::SamePlainGames(record, output));
  }
}

// Converting an output again changes nothing: it is saved as loaded, or
// converted into the same bytes.
TEST(WholeRecordTest, ConvertingAnOutputAgainChangesNothing) {
  auto w = StartedWorkspace();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const std::string output = Saved(*w, row.in);
    EXPECT_BYTES(Saved(*w, output), output);
  }
}

// A record the reader by marks ends in an error still ends in it, whatever
// else it holds.
TEST(WholeRecordTest, ErrorsOfTheReaderByMarksStay) {
  auto w = StartedWorkspace();
  w->SourceText = Text("(;GM[1];B[aa];W[)"s);
  EXPECT_THROW(w->ConvertWholeRecordInPlace(), ERangeError);

  std::string variations = "(;GM[1]PB[Ann];B[aa]";
  for (int v = 0; v < 151; ++v) variations += "(;W[bb])";
  variations += ";W[ss])";
  w->SourceText = Text(variations);
  EXPECT_THROW(w->ConvertWholeRecordInPlace(), ECapacityError);
}

// What the reading tells the reader by marks of ")" and ";" is what a search
// of the whole text finds, where the reading can tell at all.
TEST(WholeRecordTest, MarksKnownFromTheReadingAreTheSearchs) {
  using Answer = KnownMarks::Answer;
  const struct {
    std::string text;
    Answer tree_notation;
    std::size_t first;  // npos: left to the search
    std::size_t second;
  } kCases[] = {
      {"(;GM[1];B[aa](;W[bb]);W[cc])", Answer::kNo, 1, 7},
      {"(;GM[1](;B[aa])\r\n)", Answer::kYes, 1, 8},
      {"(;GM[1];B[aa](;W[bb]))", Answer::kYes, 1, 7},
      // A ")" in a value or between games: only a search can tell.
      {"(;GM[1]C[:)];B[aa])", Answer::kUnknown, 1, 12},
      {"(;GM[1];B[aa]) (black wins)", Answer::kUnknown, 1, 7},
      // A ";" in the root's value, or before the game: the search finds it.
      {"(;GM[1]C[a;b];B[aa])", Answer::kNo, 1, std::string::npos},
      {"note; (;GM[1];B[aa])", Answer::kNo, std::string::npos, std::string::npos},
      {"(GM[1];B[aa];W[bb])", Answer::kNo, 6, 12},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.text);
    SgfRecord record;
    record.Read(row.text);
    const KnownMarks& known = record.Marks().known;
    EXPECT_EQ(known.tree_notation, row.tree_notation);
    EXPECT_EQ(known.first_node, row.first);
    EXPECT_EQ(known.second_node, row.second);
  }
}

}  // namespace
