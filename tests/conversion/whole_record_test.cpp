// Records converted with nothing lost: each row a record as the load leaves
// it beside the exact output. Where the reader by marks keeps the same games,
// its bytes are the output (rows marked kByMarks check exactly that); where it
// would lose or change anything, the games are written out whole.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "RecordFixture.h"
#include "conversion/charsets/RecordCharset.h"
#include "conversion/marks/Exception.h"
#include "conversion/sgf/GameTree.h"
#include "conversion/sgf/RecordShape.h"
#include "support/Bytes.h"

namespace {

using namespace std::string_literals;
using testing_support::StartedWorkspace;

enum class Expect {
  kOutput,    // converted, into `out`
  kAsLoaded,  // saved as loaded (the answer 0)
  kByMarks,   // cannot be read as SGF: exactly what the reader by marks makes of it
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
    {"a root without its ;, and more", "(GM[1]SZ[19]AB[aa];B[pd];W[dd]AB[cc])",
     "(;GM[1]SZ[19]AB[aa];B[pd];W[dd]AB[cc])"},
    {"variations standing in a group", "(;GM[1];B[aa]((;W[bb])(;W[cc])))",
     "(;GM[1];B[aa]\r\n(;W[bb])\r\n(;W[cc])\r\n)"},
    {"text between games", "Notes\r\n(;GM[1];B[aa])\r\n(black wins)\r\n(;GM[1];W[bb])",
     "Notes\r\n(;GM[1];B[aa])\r\n\r\n(;GM[1];W[bb])"},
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

    // Not SGF: exactly as the reader by marks converts it.
    {"a word outside any value", "(;GM[1];B[aa]garbage!;W[bb])", "", Expect::kByMarks, false},
    {"a value never closed", "(;GM[1];B[aa]C[x)", "", Expect::kByMarks, false},
    {"a property without a value", "(;GM[1];B[aa]W;B[cc])", "", Expect::kByMarks, false},
};

std::string ByMarks(std::string_view text) {
  auto w = StartedWorkspace();
  w->SourceText = Text(text);
  return w->ConvertRecord() > 0 ? std::string(w->OutputText.View()) : std::string(text);
}

TEST(WholeRecordTest, EveryRowGivesItsOutput) {
  auto w = StartedWorkspace();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    w->SourceText = Text(row.in);
    const std::int32_t answer = w->ConvertWholeRecordInPlace();
    EXPECT_EQ(w->ReadAsSgf, row.sgf);
    switch (row.expect) {
      case Expect::kOutput:
        ASSERT_EQ(answer, 1);
        EXPECT_BYTES(w->OutputText.View(), row.out);
        break;
      case Expect::kAsLoaded:
        EXPECT_EQ(answer, 0);
        EXPECT_BYTES(w->SourceText.View(), row.in);
        break;
      case Expect::kByMarks:
        if (answer > 0) {
          EXPECT_BYTES(w->OutputText.View(), ByMarks(row.in));
        } else {
          EXPECT_BYTES(w->SourceText.View(), row.in);
        }
        break;
    }
  }
}

// Every output reads as the games of its record, and converting it again
// leaves it as it is or gives the same games.
TEST(WholeRecordTest, OutputsHoldTheRecordsGames) {
  auto w = StartedWorkspace();
  for (const Row& row : kRows) {
    if (row.expect != Expect::kOutput) continue;
    SCOPED_TRACE(row.what);
    const RecordCharset charset = CharsetOfRecord(row.in);
    GameTree record;
    GameTree output;
    ASSERT_TRUE(record.Read(row.in, LeadBytesOf(charset)));
    ASSERT_TRUE(output.Read(row.out, LeadBytesOf(charset)));
    EXPECT_TRUE(ShapeOfRecord(row.out, charset).tree_notation);
    EXPECT_TRUE(SameGames(record, output));

    w->SourceText = Text(row.out);
    if (w->ConvertWholeRecordInPlace() > 0) {
      GameTree again;
      ASSERT_TRUE(again.Read(w->OutputText.View(), LeadBytesOf(charset)));
      EXPECT_TRUE(SameGames(record, again));
    }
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

TEST(WholeRecordTest, LeadBytesFollowTheDeclaredCharset) {
  const struct {
    std::string text;
    RecordCharset charset;
  } kCases[] = {
      {"(;GM[1];B[aa])", RecordCharset::kUtf8Text},
      {"(;CA[UTF-8]C[\x95\x5D])", RecordCharset::kSingleByte},
      {"(;CA[ iso-8859-1 ]C[\xE9])", RecordCharset::kSingleByte},
      {"(;CA[EUC-KR]C[\xB0\xA1])", RecordCharset::kSingleByte},
      {"(;CA[gb2312]C[\xB0\xA1\xFF])", RecordCharset::kDoubleByteWide},
      {"(;CA[Big5]C[\xA5\x5D])", RecordCharset::kDoubleByteWide},
      {"(;CA[Shift_JIS]C[\x95\x5D])", RecordCharset::kCodePage932},
      {"(;CA[foo]C[\x95\x5D])", RecordCharset::kCodePage932},
      {"(;C[\x95\x5D])", RecordCharset::kCodePage932},
      // A letter before "CA[" makes another property's name.
      {"(;XCA[Big5]C[\x95\x5D])", RecordCharset::kCodePage932},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(testing_support::Escaped(row.text));
    EXPECT_EQ(CharsetOfRecord(row.text), row.charset);
  }
}

}  // namespace

namespace {

// What the scan tells the reader by marks of ")" and ";" is what a search of
// the whole text finds, where the scan can tell at all.
TEST(WholeRecordTest, MarksKnownFromTheScanAreTheSearchs) {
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
    const KnownMarks known = ShapeOfRecord(row.text).known;
    EXPECT_EQ(known.tree_notation, row.tree_notation);
    EXPECT_EQ(known.first_node, row.first);
    EXPECT_EQ(known.second_node, row.second);
  }
}

}  // namespace
