#include "platform/files/Errors.h"

#include <gtest/gtest.h>

#include "platform/forms/Application.h"
#include "platform/text/CodePage.h"

namespace {

struct MessageCase {
  std::string message;
  const char* utf8;  // how a person reads it
};

TEST(ErrorsTest, MessagesAreTheCodePage932Texts) {
  const MessageCase cases[] = {
      {ERangeError().Message(), "範囲チェックエラー"},
      {EFOpenError("a.sgf").Message(), "ファイル a.sgf は開けません"},
      {EFCreateError("./NewFile/a.sgf").Message(), "ファイル ./NewFile/a.sgf を作成できません"},
      {EWriteError().Message(), "ストリームへの書き込みエラー"},
      {EInvalidOperation().Message(), "文字列の大きさが メモ の制限を越えました"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message, Utf8ToCp932(c.utf8));
    EXPECT_EQ(Cp932ToUtf8(c.message), c.utf8);
  }
}

TEST(ErrorsTest, PathStandsInTheMessageExactlyAsPassed) {
  // A name with bytes that are not code page 932 text, kept as they are.
  const std::string name = "\xff\xfe.sgf";
  EFOpenError error(name);
  EXPECT_EQ(error.Message().substr(error.NameOffset(), error.NameLength()), name);
  EXPECT_EQ(error.NameOffset(), 9u);  // "ファイル " is 9 bytes
}

TEST(ErrorsTest, FullStopRule) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "abc."}, {"ends.", "ends."},
      {"(x)", "(x)"},  // ")" sorts before "."
      {"a-", "a-"},    // "-" sorts before "."
      {"a/", "a/."},   // "/" sorts after "."
      {"", ""},        {ERangeError().Message(), ERangeError().Message() + "."},  // last byte 0x5B
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(WithFullStop(message), shown) << message;
}

TEST(ErrorsTest, ErrorBoxShowsTextAndContextLine) {
  const ErrorBox box = MakeErrorBox("vantrel2sgf", ERangeError(), "game.sgf");
  EXPECT_EQ(box.Title, "vantrel2sgf");
  EXPECT_EQ(box.Text, ERangeError().Message() + ".\ngame.sgf");
  EXPECT_EQ(box.DisplayText, "範囲チェックエラー.\ngame.sgf");

  // The file system's own bytes: UTF-8 here, WTF-8 from the wide functions
  // on Windows.
  const char* name = "\xe6\xa3\x8b.sgf";
  const ErrorBox open = MakeErrorBox("t", EFOpenError(name), "");
  EXPECT_EQ(open.DisplayText, "ファイル 棋.sgf は開けません.");
}

}  // namespace
