// The batch with every output saved as UTF-8 (--utf8): record bytes beside
// the bytes that reach "NewFile", converted and saved-as-loaded records alike,
// and the records whose text is no code page 932, which are saved in their
// own bytes and named with the offset of the first byte not read.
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

const struct {
  const char* name;
  std::string in;
  std::string out;
  std::size_t unread_at;  // kAsUtf8, or where the output's text stops being code page 932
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
  std::map<std::string, std::size_t> own_bytes;
  form.OnSavedInOwnBytes = [&](std::string_view name, std::size_t unread_at) {
    own_bytes.emplace(name, unread_at);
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
      EXPECT_EQ(told->second, record.unread_at);
    }
  }
  EXPECT_EQ(own_bytes.size(), 4u);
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
  std::size_t unread_at = 0;
  // "ｱ" in UTF-8 (EF BD B1) reads in code page 932 as a pair and a katakana.
  const auto utf8 = OutputAsUtf8("(;C[\xEF\xBD\xB1])", unread_at);
  ASSERT_TRUE(utf8.has_value());
  EXPECT_BYTES(*utf8, "(;CA[UTF-8]C[\xEF\xBD\xB1])");
}

}  // namespace
