// File names as a person reads them in the error box and on standard error on
// Linux, where a name is bytes: UTF-8 as it is, anything else as code page 932,
// a byte that reads as neither and every control character as "\xNN".
#include <gtest/gtest.h>

#include <string>

#include "conversion/marks/Exception.h"
#include "platform/files/Errors.h"
#include "platform/forms/Application.h"
#include "platform/text/CodePage.h"
#include "support/Bytes.h"

namespace {

using namespace std::string_literals;

struct Case {
  std::string name;     // the file system's bytes
  std::string display;  // UTF-8
};

TEST(NameDisplayTest, FileNames) {
  const Case cases[] = {
      {""s, ""s},
      {"r.sgf"s, "r.sgf"s},
      // UTF-8 names, as they are.
      {"\xE6\xA3\x8B\xE8\xAD\x9C.sgf"s, "棋譜.sgf"s},
      {"\xE7\xAC\xAC"
       "12\xE6\x9C\x9F\xE5\x90\x8D\xE4\xBA\xBA\xE6\x88\xA6.sgf"s,
       "第12期名人戦.sgf"s},
      {"\xF0\x9F\x80\x84.sgf"s, "\xF0\x9F\x80\x84.sgf"s},  // four bytes
      {"\xC2\xA0\xC2\xA9.sgf"s, "\xC2\xA0\xC2\xA9.sgf"s},  // U+00A0, U+00A9: not controls
      {"a\\b.sgf"s, "a\\b.sgf"s},                          // a backslash is a character
      // Code page 932 names, read as such.
      {"\x8A\xFB\x95\x88.sgf"s, "棋譜.sgf"s},
      {"\x95\x5C\x83\x5C.sgf"s, "表ソ.sgf"s},  // second bytes that are backslashes
      {"\xB1\xDD.sgf"s, "ｱﾝ.sgf"s},            // half-width katakana, one byte each
      {"\xC0\xAF.sgf"s, "ﾀｯ.sgf"s},            // an overlong "/" in UTF-8 is not UTF-8
      // Bytes that begin no code page 932 character, each on its own.
      {"\xFF\xFEx.sgf"s, "\\xFF\\xFEx.sgf"s},
      {"\x80\xA0\xFD.sgf"s, "\\x80\\xA0\\xFD.sgf"s},
      {"\x82 b.sgf"s, "\\x82 b.sgf"s},        // a lead byte without its second byte
      {"r.sgf\x8A"s, "r.sgf\\x8A"s},          // a lead byte at the end
      {"\x8A\xFB\xFF.sgf"s, "棋\\xFF.sgf"s},  // characters and escapes side by side
      // UTF-8 only in part: read as code page 932 from the first byte.
      {"\xE6\xA3\x8B\xFF"s, "譽\\x8B\\xFF"s},
      // Control characters, in either kind of name.
      {"a\nb.sgf"s, "a\\x0Ab.sgf"s},
      {"\r\t\x1B\x7F.sgf"s, "\\x0D\\x09\\x1B\\x7F.sgf"s},
      {"\x01\x1F"s, "\\x01\\x1F"s},
      {"x\xC2\x85y\xC2\x9F.sgf"s, "x\\xC2\\x85y\\xC2\\x9F.sgf"s},  // U+0085, U+009F
      {"\x8A\xFB\n\x95\x88.sgf"s, "棋\\x0A譜.sgf"s},
      {"\x8A\xFB\x7F"s, "棋\\x7F"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing_support::Escaped(c.name));
    EXPECT_BYTES(FileNameForDisplay(c.name), c.display);
  }
}

// The whole message as the error box and standard error show it: the quoted
// path or the context line converted as a name, the rest as code page 932,
// and on one line each whatever the name holds. The box's own text keeps the
// name's bytes.
TEST(NameDisplayTest, ErrorBoxes) {
  const std::string utf8_name = "\xE6\xA3\x8B\xE8\xAD\x9C.sgf";  // 棋譜.sgf
  const std::string cp932_name = "\x8A\xFB\x95\x88.sgf";         // 棋譜.sgf
  const std::string stray_name = "\xFF\xFEx.sgf";
  const std::string line_feed_name = "a\nb.sgf";
  const struct {
    ErrorBox box;
    std::string text;
    std::string display;
  } cases[] = {
      {MakeErrorBox("t", EFOpenError(utf8_name), ""),
       Utf8ToCp932("ファイル ") + utf8_name + Utf8ToCp932(" は開けません."),
       "ファイル 棋譜.sgf は開けません."},
      {MakeErrorBox("t", EFOpenError(cp932_name), ""),
       Utf8ToCp932("ファイル ") + cp932_name + Utf8ToCp932(" は開けません."),
       "ファイル 棋譜.sgf は開けません."},
      {MakeErrorBox("t", EFOpenError(stray_name), ""),
       Utf8ToCp932("ファイル ") + stray_name + Utf8ToCp932(" は開けません."),
       "ファイル \\xFF\\xFEx.sgf は開けません."},
      {MakeErrorBox("t", EFOpenError(line_feed_name), ""),
       Utf8ToCp932("ファイル ") + line_feed_name + Utf8ToCp932(" は開けません."),
       "ファイル a\\x0Ab.sgf は開けません."},
      {MakeErrorBox("t", EFCreateError("./NewFile/" + cp932_name), ""),
       Utf8ToCp932("ファイル ./NewFile/") + cp932_name + Utf8ToCp932(" を作成できません."),
       "ファイル ./NewFile/棋譜.sgf を作成できません."},
      {MakeErrorBox("t", ERangeError(), cp932_name),
       Utf8ToCp932("範囲チェックエラー.\n") + cp932_name, "範囲チェックエラー.\n棋譜.sgf"},
      {MakeErrorBox("t", EWriteError(), stray_name),
       Utf8ToCp932("ストリームへの書き込みエラー.\n") + stray_name,
       "ストリームへの書き込みエラー.\n\\xFF\\xFEx.sgf"},
      {MakeErrorBox("t", ERangeError(), line_feed_name),
       Utf8ToCp932("範囲チェックエラー.\n") + line_feed_name, "範囲チェックエラー.\na\\x0Ab.sgf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_BYTES(c.box.Text, c.text);
    EXPECT_BYTES(c.box.DisplayText, c.display);
  }
}

}  // namespace
