// The batch with every output saved as UTF-8 (--utf8): record bytes beside
// the bytes that reach "NewFile", converted and saved-as-loaded records alike,
// each read from the charset it declares, and the records whose text is not
// that charset, which are saved in their own bytes and named with the charset
// and the offset of the first byte not read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "app/OutputPaths.h"
#include "app/Unit1.h"
#include "app/Utf8Output.h"
#include "support/Bytes.h"
#include "support/TempFolder.h"

namespace {

using namespace std::string_literals;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

constexpr std::size_t kAsUtf8 = static_cast<std::size_t>(-1);

// `utf8`, characters of the Basic Multilingual Plane, as UTF-16.
std::string Utf16(std::string_view utf8, bool little_endian) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : 3;
    unsigned code = length == 1 ? byte : length == 2 ? byte & 0x1Fu : byte & 0x0Fu;
    for (std::size_t k = 1; k < length; ++k) {
      code = code << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3Fu);
    }
    const char high = static_cast<char>(code >> 8);
    const char low = static_cast<char>(code & 0xFF);
    out += little_endian ? low : high;
    out += little_endian ? high : low;
    at += length;
  }
  return out;
}

const std::string kInlineGame = "(;GM[1]CA[UTF-16]C[碁];B[aa](;W[ab]);W[bb])";

const struct {
  const char* name;
  std::string in;
  std::string out;
  std::size_t unread_at;              // kAsUtf8, or where the text stops being its charset
  const char* charset = "Shift-JIS";  // the charset named then
} kRecords[] = {
    // ソ and 表 end in 0x5C, 評 in 0x5D, each right before "]".
    {"second-bytes.sgf", "(;GM[1];B[aa]C[\x83\x5C\x95\x5C];W[bb]C[\x95\x5D])"s,
     "(;CA[UTF-8]GM[1];B[aa]C[\xE3\x82\xBD\xE8\xA1\xA8];W[bb]C[\xE8\xA9\x95])"s, kAsUtf8},
    {"escaped-bracket.sgf", "(;GM[1];B[aa]C[a\\]b];W[bb])"s,
     "(;CA[UTF-8]GM[1];B[aa]C[a\\]b];W[bb])"s, kAsUtf8},
    {"utf-8.sgf", "(;GM[1];B[aa]C[\xE4\xB9\xB1\xE6\x9A\xB4];W[bb])"s,
     "(;CA[UTF-8]GM[1];B[aa]C[\xE4\xB9\xB1\xE6\x9A\xB4];W[bb])"s, kAsUtf8},
    {"sjis.sgf", "(;GM[1]CA[SJIS];B[aa];W[bb])"s, "(;GM[1]CA[UTF-8];B[aa];W[bb])"s, kAsUtf8},
    {"shift_jis.sgf", "(;CA[Shift_JIS]GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])"s,
     "(;CA[UTF-8]GM[1];B[pd];W[dd]\r\n(;B[pp];W[dp])\r\n(;B[dp];W[pp])\r\n)"s, kAsUtf8},
    // The second game's root is its first node, a move as the writer gives it.
    {"two-games.sgf", "(;GM[1];B[aa](;W[ab]);W[bb])\r\n(;GM[1];W[cc];B[dd])"s,
     "(;CA[UTF-8]GM[1];B[aa]\r\n(;W[bb])\r\n(;W[ab])\r\n)\r\n\r\n(;CA[UTF-8]GM[1];W[cc];B[dd])"s,
     kAsUtf8},
    {"tree.sgf", "(;GM[1]C[\x82\xA0]\n(;B[aa])\n(;B[bb])\n)\n"s,
     "(;CA[UTF-8]GM[1]C[\xE3\x81\x82]\r\n(;B[aa])\r\n(;B[bb])\r\n)\r\n"s, kAsUtf8},
    {"empty-comments.sgf", "(;GM[1]C[](;B[aa]C[])(;B[bb]))"s,
     "(;CA[UTF-8]GM[1]C[](;B[aa]C[])(;B[bb]))"s, kAsUtf8},
    // A game whose root properties stand with no ";" (as in some real records).
    {"no-semicolon.sgf", "(\r\nTE[x]\r\nPB[\x83\x5C]\r\n;B[aa];W[bb])"s,
     "(CA[UTF-8]\r\nTE[x]\r\nPB[\xE3\x82\xBD]\r\n;B[aa];W[bb])"s, kAsUtf8},
    {"half-width.sgf", "(;GM[1]C[\xB7\xCC\xDE])"s,
     "(;CA[UTF-8]GM[1]C[\xEF\xBD\xB7\xEF\xBE\x8C\xEF\xBE\x9E])"s, kAsUtf8},
    {"empty.sgf", ""s, ""s, kAsUtf8},
    // Neither UTF-8 nor code page 932: saved as without --utf8.
    {"byte-80.sgf", "(;GM[1]C[\x80];B[aa];W[bb])"s, "(;GM[1]C[\x80];B[aa];W[bb])"s, 9},
    {"undefined-pair.sgf", "(;GM[1]C[ok\x85\x40]\n(;B[aa])\n(;B[bb])\n)"s,
     "(;GM[1]C[ok\x85\x40]\r\n(;B[aa])\r\n(;B[bb])\r\n)"s, 11},
    {"byte-ff.sgf", "(;GM[1]C[\xFF])"s, "(;GM[1]C[\xFF])"s, 9},
    {"lead-byte-last.sgf", "(;GM[1]C[x])\x82"s, "(;GM[1]C[x])\x82"s, 12},

    // Each read from the charset it declares. "è" and "s" would make one
    // kanji of code page 932, and "é" with the "]" after it another.
    {"latin-1.sgf", "(;GM[1]CA[ISO-8859-1]C[Tr\xE8s bien jou\xE9];B[aa];W[bb])"s,
     "(;GM[1]CA[UTF-8]C[Très bien joué];B[aa];W[bb])"s, kAsUtf8},
    {"euc-kr.sgf", "(;CA[EUC-KR]C[\xB9\xD9\xB5\xCF is fun])"s, "(;CA[UTF-8]C[바둑 is fun])"s,
     kAsUtf8},
    {"cyrillic.sgf", "(;CA[ windows-1251 ]C[\xCF\xF0\xE8\xE2\xE5\xF2])"s, "(;CA[UTF-8]C[Привет])"s,
     kAsUtf8},
    {"koi8-r.sgf", "(;CA[KOI8-R]PB[\xF0\xD2\xC9\xD7\xC5\xD4])"s, "(;CA[UTF-8]PB[Привет])"s,
     kAsUtf8},
    {"macintosh.sgf", "(;CA[macintosh]GN[caf\x8E])"s, "(;CA[UTF-8]GN[café])"s, kAsUtf8},
    {"euc-jp.sgf", "(;CA[EUC-JP]C[\xC6\xFC\xCB\xDC\xA4\xCE\xB8\xEB])"s, "(;CA[UTF-8]C[日本の碁])"s,
     kAsUtf8},
    {"gb2312.sgf", "(;CA[GB2312]C[\xCE\xA7\xC6\xE5])"s, "(;CA[UTF-8]C[围棋])"s, kAsUtf8},
    {"gb18030.sgf", "(;CA[gb18030]C[\xCE\xA7\xC6\xE5])"s, "(;CA[UTF-8]C[围棋])"s, kAsUtf8},
    // 許 and 功 end in "\" in Big5: the value ends at the "]" after them.
    {"big5.sgf", "(;CA[Big5]C[\xB3\x5C\xA5\x5C];B[aa](;W[ab]);W[bb])"s,
     "(;CA[UTF-8]C[許功];B[aa]\r\n(;W[bb])\r\n(;W[ab])\r\n)"s, kAsUtf8},
    {"not-big5.sgf", "(;CA[Big5]C[ok\xFF])"s, "(;CA[Big5]C[ok\xFF])"s, 14, "Big5"},
    // Seven bits, so valid UTF-8 too: its escape sequences are read, not kept.
    {"iso-2022-jp.sgf", "(;CA[ISO-2022-JP]C[\x1B$B0O8k\x1B(B])"s, "(;CA[UTF-8]C[囲碁])"s, kAsUtf8},
    {"not-utf-8.sgf", "(;CA[UTF-8]C[\x83\x5C])"s, "(;CA[UTF-8]C[\x83\x5C])"s, 13, "UTF-8"},
    // A name not known: the rule of a record that declares none.
    {"unknown.sgf", "(;CA[foo]C[\x83\x5C])"s, "(;CA[UTF-8]C[ソ])"s, kAsUtf8},
    // Games of one record in charsets of their own; one that declares none is
    // read as code page 932, whatever the others declare.
    {"mixed.sgf", "(;CA[ISO-8859-1]C[caf\xE9])(;CA[KOI8-R]C[\xF0\xD2])(;C[\x82\xA0])"s,
     "(;CA[UTF-8]C[café])\r\n\r\n(;CA[UTF-8]C[Пр])\r\n\r\n(;CA[UTF-8]C[あ])"s, kAsUtf8},
    {"mixed-not-read.sgf", "(;CA[ISO-8859-1]C[caf\xE9])(;CA[Big5]C[\xFF])"s,
     "(;CA[ISO-8859-1]C[caf\xE9])\r\n\r\n(;CA[Big5]C[\xFF])"s, 40, "Big5"},
    // Read as ISO-8859-1, the "\" of ソ would escape the "]" after it and the
    // value go on into the next game; the game is read as the Shift_JIS it
    // declares, its value closed where a reader of that charset closes it.
    {"mixed-values-part.sgf", "(;CA[ISO-8859-1]C[caf\xE9])(;CA[Shift_JIS]C[\x83\x5C])(;C[x])"s,
     "(;CA[UTF-8]C[café])\r\n\r\n(;CA[UTF-8]C[ソ])\r\n\r\n(;CA[UTF-8]C[x])"s, kAsUtf8},
    // UTF-16 is read before the conversion, which then reads it as UTF-8.
    {"utf-16le-bom.sgf", "\xFF\xFE"s + Utf16(kInlineGame, true),
     "(;GM[1]CA[UTF-8]C[碁];B[aa]\r\n(;W[bb])\r\n(;W[ab])\r\n)"s, kAsUtf8},
    {"utf-16be.sgf", Utf16(kInlineGame, false),
     "(;GM[1]CA[UTF-8]C[碁];B[aa]\r\n(;W[bb])\r\n(;W[ab])\r\n)"s, kAsUtf8},
    {"utf-16-lone-surrogate.sgf", "\xFF\xFE(\0;\0\x00\xDC"s, "\xFF\xFE(\0;\0\x00\xDC"s, 6,
     "UTF-16LE"},
    // A UTF-16 value in a record of ASCII, as some programs wrote one.
    {"utf-16-inside.sgf", "(;CA[UTF-16LE]C[h\0i\0])"s, "(;CA[UTF-16LE]C[h\0i\0])"s, 0, "UTF-16LE"},
    // A stray zero byte in a record that is no UTF-16: not converted, but
    // saved as UTF-8 where its charset reads it, and named where it does not.
    {"zero-byte.sgf", "(;GM[1]C[a\0\x83\x5C])"s, "(;CA[UTF-8]GM[1]C[a\0ソ])"s, kAsUtf8},
    {"zero-byte-latin-1.sgf", "(;CA[latin1]C[\0\xE9])"s, "(;CA[UTF-8]C[\0é])"s, kAsUtf8},
    {"zero-byte-not-read.sgf", "(;CA[Big5]C[\0\xFF])"s, "(;CA[Big5]C[\0\xFF])"s, 13, "Big5"},
};

class Utf8OutputTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Application->DestroyForms();
    Application->ClearLastErrorBox();
    Screen->SetCursor(crDefault);
  }
  TempFolder folder_;
};

TEST_F(Utf8OutputTest, EveryOutputAsUtf8WithItsCharsetDeclared) {
  for (const auto& record : kRecords) WriteFile(record.name, record.in);
  Application->Initialize("vantrel2sgf");
  TForm1& form = *Application->CreateForm<TForm1>();
  form.SaveAsUtf8 = true;
  std::map<std::string, NotReadAsUtf8> own_bytes;
  form.OnSavedInOwnBytes = [&](std::string_view name, const NotReadAsUtf8& why) {
    own_bytes.emplace(name, why);
  };
  ASSERT_TRUE(form.Button1->Click());
  for (const auto& record : kRecords) {
    SCOPED_TRACE(record.name);
    EXPECT_BYTES(ReadFile(OutputPath(record.name)), record.out);
    const auto told = own_bytes.find(record.name);
    if (record.unread_at == kAsUtf8) {
      EXPECT_EQ(told, own_bytes.end());
    } else {
      ASSERT_NE(told, own_bytes.end());
      EXPECT_EQ(told->second.unread_at, record.unread_at);
      EXPECT_EQ(told->second.charset, record.charset);
    }
  }
  EXPECT_EQ(own_bytes.size(), 10u);
}

// Without the option every output is the batch's own bytes, as before.
TEST_F(Utf8OutputTest, WithoutTheOptionNothingChanges) {
  WriteFile("sjis.sgf", "(;GM[1]CA[SJIS];B[aa]C[\x83\x5C];W[bb])");
  Application->Initialize("vantrel2sgf");
  TForm1& form = *Application->CreateForm<TForm1>();
  ASSERT_TRUE(form.Button1->Click());
  EXPECT_BYTES(ReadFile(OutputPath("sjis.sgf")), "(;GM[1]CA[SJIS];B[aa]C[\x83\x5C];W[bb])");
}

// A text in UTF-8 already is not read as code page 932 a second time, though
// its bytes would pass for code page 932 too.
TEST(Utf8OutputTextTest, Utf8TextKeepsItsBytes) {
  NotReadAsUtf8 why;
  // "ｱ" in UTF-8 (EF BD B1) reads in code page 932 as a pair and a katakana.
  const auto utf8 = OutputAsUtf8("(;C[\xEF\xBD\xB1])", why);
  ASSERT_TRUE(utf8.has_value());
  EXPECT_BYTES(*utf8, "(;CA[UTF-8]C[\xEF\xBD\xB1])");
}

// Only the CA of a game's own root decides how the game is read and is made
// CA[UTF-8]; "CA[" in a value, in a variation or in the text outside the
// games decides nothing and stays as it is. Each row through OutputAsUtf8
// alone, with the system's converter.
TEST(Utf8OutputTextTest, OnlyEachGamesRootDeclares) {
  const struct {
    const char* what;
    std::string in;
    std::string out;
  } kTexts[] = {
      // 表 ends in the byte of "\": read as Latin-1, the comment never closes.
      {"CA[ in a comment", "(;GM[1]C[type CA[latin1];B[aa]C[\x95\x5c];W[bb];B[cc])",
       "(;CA[UTF-8]GM[1]C[type CA[latin1];B[aa]C[\xe8\xa1\xa8];W[bb];B[cc])"},
      {"CA[ in another value", "(;GM[1]PC[CA[latin1\\]]C[\x95\x5C])",
       "(;CA[UTF-8]GM[1]PC[CA[latin1\\]]C[\xE8\xA1\xA8])"},
      {"CA in a variation's first node", "(;GM[1](;CA[latin1]C[\x95\x5C])(;B[aa]))",
       "(;CA[UTF-8]GM[1](;CA[latin1]C[\xE8\xA1\xA8])(;B[aa]))"},
      {"CA in the text outside the games",
       "notes CA[latin1]\r\n(;GM[1]C[\x95\x5C])\r\nCA[ISO-8859-1] between\r\n(;GM[1]C[\x83\x5C])",
       "notes CA[latin1]\r\n(;CA[UTF-8]GM[1]C[\xE8\xA1\xA8])\r\nCA[ISO-8859-1] between\r\n"
       "(;CA[UTF-8]GM[1]C[\xE3\x82\xBD])"},
      // 碁入 in code page 932; café in Latin-1, whose "é" would begin a
      // character of code page 932.
      {"a game without CA, then one in Latin-1",
       "(;GM[1]C[\x8c\xe9\x93\xfc])\r\n(;GM[1]CA[ISO-8859-1]C[caf\xe9])",
       "(;CA[UTF-8]GM[1]C[\xE7\xA2\x81\xE5\x85\xA5])\r\n(;GM[1]CA[UTF-8]C[caf\xC3\xA9])"},
      {"a game in Latin-1, then one without CA", "(;CA[latin1]C[\xE9])(;C[\x95\x5C])",
       "(;CA[UTF-8]C[\xC3\xA9])(;CA[UTF-8]C[\xE8\xA1\xA8])"},
      {"a note before the first game",
       "Kisei final, game 7 (Source [1])\r\n(;GM[1];B[aa];W[bb](;B[cc]);B[dd])",
       "Kisei final, game 7 (Source [1])\r\n(;CA[UTF-8]GM[1];B[aa];W[bb](;B[cc]);B[dd])"},
      // 棋譜 before the game, read with it.
      {"a code page 932 note before a game", "\x8A\xFB\x95\x88 CA[latin1]\r\n(;GM[1]C[\x95\x5C])",
       "\xE6\xA3\x8B\xE8\xAD\x9C CA[latin1]\r\n(;CA[UTF-8]GM[1]C[\xE8\xA1\xA8])"},
      {"a root without its ;", "(GM[1]CA[latin1]C[caf\xE9];B[aa])",
       "(GM[1]CA[UTF-8]C[caf\xC3\xA9];B[aa])"},
  };
  for (const auto& row : kTexts) {
    SCOPED_TRACE(row.what);
    NotReadAsUtf8 why;
    const auto utf8 = OutputAsUtf8(row.in, why);
    ASSERT_TRUE(utf8.has_value()) << why.unread_at << " " << why.charset;
    EXPECT_BYTES(*utf8, row.out);
  }
}

// A record of zero bytes read as UTF-16 in the order its bytes show: where
// it is not UTF-16 in that order, or declares the other order, it is not
// read, and `why` names the charset and the byte.
TEST(Utf8OutputTextTest, Utf16InTheOrderItDeclares) {
  const std::string game = "(;CA[UTF-16]C[x])";
  const struct {
    const char* what;
    std::string in;
    Utf16Record answer;
    std::size_t unread_at;  // kNotRead: where, in the charset below
    const char* charset;
    const char* utf8;  // kRead
  } kUtf16Records[] = {
      {"UTF-16LE", Utf16(game, true), Utf16Record::kRead, 0, "", "(;CA[UTF-16]C[x])"},
      {"UTF-16BE", Utf16(game, false), Utf16Record::kRead, 0, "", "(;CA[UTF-16]C[x])"},
      {"a stray last byte", Utf16(game, true) + "x", Utf16Record::kNotRead, 34, "UTF-16LE", ""},
      {"big-endian declaring UTF-16LE", Utf16("(;CA[UTF-16LE]C[x])", false), Utf16Record::kNotRead,
       0, "UTF-16LE", ""},
      {"little-endian declaring UTF-16BE", Utf16("(;CA[UTF-16BE]C[x])", true),
       Utf16Record::kNotRead, 0, "UTF-16BE", ""},
      // Bytes that show no order, read in the one declared: where that stops.
      {"bytes declaring UTF-16LE", "(;CA[UTF-16LE]C[\0\xDC])"s, Utf16Record::kNotRead, 16,
       "UTF-16LE", ""},
      {"bytes declaring UTF-16", "(;CA[UTF-16]C[ab\xDC\0])"s, Utf16Record::kNotRead, 16, "UTF-16",
       ""},
      {"little-endian declaring UTF-16BE, a lone surrogate in that order",
       Utf16("(;CA[UTF-16BE]C[x])", true) + "\xDC\0"s, Utf16Record::kNotRead, 38, "UTF-16BE", ""},
      // The byte-order mark tells the order, whatever is declared.
      {"a mark before UTF-16BE declared", "\xFF\xFE"s + Utf16("(;CA[UTF-16BE])", true),
       Utf16Record::kRead, 0, "", "(;CA[UTF-16BE])"},
      {"no UTF-16 at all", "(;CA[latin1]C[\0])"s, Utf16Record::kNotUtf16, 0, "", ""},
  };
  for (const auto& row : kUtf16Records) {
    SCOPED_TRACE(row.what);
    std::string utf8;
    NotReadAsUtf8 why;
    ASSERT_EQ(ReadUtf16Record(row.in, utf8, why), row.answer);
    if (row.answer == Utf16Record::kRead) {
      EXPECT_BYTES(utf8, row.utf8);
    }
    if (row.answer != Utf16Record::kNotRead) continue;
    EXPECT_EQ(why.unread_at, row.unread_at);
    EXPECT_EQ(why.charset, row.charset);
  }
}

}  // namespace
