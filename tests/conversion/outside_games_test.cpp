// The text around a record's games: before the first, between two and after
// the last. It stands in the output where it stood, byte for byte, code page
// 932 notes too, and only the games are converted; a game that a stray "]" or
// ")" closes early ends there, and what follows is text. Text of blanks alone
// between games gives way to an empty line, and after the last game it is
// dropped, as the reader by marks always did. Each row is a record beside the
// exact bytes a save writes: the output, or the record itself where it is
// saved as loaded.
#include <gtest/gtest.h>

#include <string>

#include "RecordFixture.h"
#include "support/Bytes.h"
#include "support/PlainSgf.h"

namespace {

using testing_support::StartedWorkspace;

struct Row {
  const char* what;
  std::string in;
  std::string out;
};

const Row kRows[] = {
    {"notes between games and text after the last",
     "(;GM[1]SZ[19];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])\r\nnotes between games\r\n"
     "(;GM[1]PB[x];B[aa];W[bb]XX[1];B[cc])\r\ntrailing text after",
     "(;GM[1]SZ[19];B[pd];W[dd]\r\n(;B[pp];W[dp])\r\n(;B[dp];W[pp])\r\n)\r\nnotes between games\r\n"
     "(;GM[1]PB[x];B[aa];W[bb]XX[1];B[cc])\r\ntrailing text after"},
    // "]" closes PB's value and ")" the game; "(;W[eg];B[hl])" in the text
    // after it is a game of its own, with nothing to convert.
    {"a name with \"(C[x])\" in it",
     "(;GM[1]SZ[13]PB[Shin Ji(C[x])nseo]PW[Lee]DT[2016-03-09];B[bm];W[ej](;W[eg];B[hl]);B[ll])",
     "(;GM[1]SZ[13]PB[Shin Ji(C[x])nseo]PW[Lee]DT[2016-03-09];B[bm];W[ej](;W[eg];B[hl]);B[ll])"},
    {"a note with ( ) and [ ] before the game",
     "Kisei final, game 7 (Source [1])\r\n(;GM[1];B[aa];W[bb](;B[cc]);B[dd])",
     "Kisei final, game 7 (Source [1])\r\n(;GM[1];B[aa];W[bb]\r\n(;B[dd])\r\n(;B[cc])\r\n)"},
    {"text before, between and after",
     "Club league, round 3\r\n(;GM[1];B[aa];W[bb](;B[cc]);B[dd])\r\n(game 2: see [2])\r\n"
     "(;GM[1];B[ee](;W[ff]);W[gg])\r\nEnd of the file\r\n",
     "Club league, round 3\r\n(;GM[1];B[aa];W[bb]\r\n(;B[dd])\r\n(;B[cc])\r\n)\r\n(game 2: see "
     "[2])\r\n"
     "(;GM[1];B[ee]\r\n(;W[gg])\r\n(;W[ff])\r\n)\r\nEnd of the file\r\n"},
    // The reader by marks took everything up to the second ";" for the
    // header.
    {"a ; in the note before the game", "Note; read on\r\n(;GM[1];B[aa](;W[bb]);W[cc])",
     "Note; read on\r\n(;GM[1];B[aa]\r\n(;W[cc])\r\n(;W[bb])\r\n)"},
    // 棋譜：表 before, （第２局）評価：ソ between, 以上能 after: 表, ソ and
    // 能 end in the byte of "\", 評 in that of "]", each right before a game's
    // "(" or the text's end.
    {"code page 932 notes",
     "\x8A\xFB\x95\x88\x81\x46\x95\x5C(;GM[1]PB[\x8D\x95]C[\x95\x5D];B[aa](;W[bb]);W[cc])\r\n"
     "\x81\x69\x91\xE6\x82\x51\x8B\xC7\x81\x6A\x95\x5D\x89\xBF\x81\x46\x83\x5C"
     "(;GM[1];B[dd](;W[ee]);W[ff])\r\n\x88\xC8\x8F\xE3\x94\x5C",
     "\x8A\xFB\x95\x88\x81\x46\x95\x5C(;GM[1]PB[\x8D\x95]C[\x95\x5D];B[aa]\r\n(;W[cc])\r\n"
     "(;W[bb])\r\n)\r\n\x81\x69\x91\xE6\x82\x51\x8B\xC7\x81\x6A\x95\x5D\x89\xBF\x81\x46\x83\x5C"
     "(;GM[1];B[dd]\r\n(;W[ff])\r\n(;W[ee])\r\n)\r\n\x88\xC8\x8F\xE3\x94\x5C"},
    {"a note of 評 alone between games", "(;GM[1];B[aa](;W[bb]);W[cc])\x95\x5D(;GM[1];B[dd])",
     "(;GM[1];B[aa]\r\n(;W[cc])\r\n(;W[bb])\r\n)\x95\x5D(;GM[1];B[dd])"},
    // C's value is "[1": the ")" after it closes the game.
    {"a game closed early by \"]\"",
     "(;GM[1];B[aa](;W[bb]);W[cc]C[[1]);B[dd])\r\n(;GM[1];B[ee](;W[ff]);W[gg])",
     "(;GM[1];B[aa]\r\n(;W[cc]C[[1])\r\n(;W[bb])\r\n);B[dd])\r\n(;GM[1];B[ee]\r\n(;W[gg])\r\n"
     "(;W[ff])\r\n)"},
    // "(;W[ee])" after the stray ")" is a game of its own.
    {"a game closed early by \")\"", "(;GM[1];B[aa](;W[bb]);W[cc]));B[dd](;W[ee]);W[ff])",
     "(;GM[1];B[aa]\r\n(;W[cc])\r\n(;W[bb])\r\n));B[dd](;W[ee]);W[ff])"},
    {"blanks between games and after the last",
     "(;GM[1];B[aa](;W[bb]);W[cc]) \t\r\n\r\n  (;GM[1];B[dd](;W[ee]);W[ff])\r\n \r\n",
     "(;GM[1];B[aa]\r\n(;W[cc])\r\n(;W[bb])\r\n)\r\n\r\n(;GM[1];B[dd]\r\n(;W[ff])\r\n(;W[ee])"
     "\r\n)"},
    {"games of moves alone, one line break between",
     "(;GM[1];B[aa](;W[bb]);W[cc])\r\n(;B[dd];W[ee])\r\n",
     "(;GM[1];B[aa]\r\n(;W[cc])\r\n(;W[bb])\r\n)\r\n\r\n(;B[dd];W[ee])"},
    {"blanks, then a note, then blanks",
     "(;GM[1];B[aa](;W[bb]);W[cc])\r\n\r\n(;GM[1];B[dd])\r\n\r\n-- end --\r\n\r\n",
     "(;GM[1];B[aa]\r\n(;W[cc])\r\n(;W[bb])\r\n)\r\n\r\n(;GM[1];B[dd])\r\n\r\n-- end --\r\n\r\n"},
    // The reader by marks keeps all of it: its bytes, as it always wrote
    // them, code page 932 header and comments alike.
    {"a record the reader by marks keeps whole",
     "(;GM[1]SZ[19]PB[\x8D\x95\x94\xD4]PW[\x94\x92]C[\x95\x5D\x89\xBF];B[pd]"
     "C[\x83\x5C\x83\x74\x83\x67];W[dd](;B[dp]C[good];W[pp]);B[pp];W[dp])\r\n",
     "(;GM[1]SZ[19]PB[\x8D\x95\x94\xD4]PW[\x94\x92]C[\x95\x5D\x89\xBF];B[pd]"
     "C[\x83\x5C\x83\x74\x83\x67];W[dd]\r\n(;B[pp];W[dp])\r\n(;B[dp]C[good];W[pp])\r\n)"},
    {"only notes, no game", "Notes [1] (none yet); more later\r\n",
     "Notes [1] (none yet); more later\r\n"},
};

// The bytes a save writes for `text`, converted by `w`.
std::string Saved(RecordWorkspace& w, const std::string& text) {
  w.SourceText = Text(text);
  return w.ConvertWholeRecordInPlace() > 0 ? std::string(w.OutputText.View()) : text;
}

TEST(OutsideGamesTest, TextAroundTheGamesStandsWhereItStood) {
  auto w = StartedWorkspace();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    EXPECT_BYTES(Saved(*w, row.in), row.out);
    EXPECT_TRUE(w->ReadAsSgf);
  }
}

// Judged by the tests' own reading (support/PlainSgf.h): the output holds the
// record's games, and converting it again changes nothing.
TEST(OutsideGamesTest, OutputsHoldTheGamesAndStay) {
  auto w = StartedWorkspace();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const std::string output = Saved(*w, row.in);
    const testing_support::PlainRecord read = testing_support::ReadPlainSgf(output);
    EXPECT_TRUE(read.tree_notation);
    EXPECT_TRUE(testing_support::SamePlainGames(testing_support::ReadPlainSgf(row.in), read));
    EXPECT_BYTES(Saved(*w, output), output);
  }
}

}  // namespace
