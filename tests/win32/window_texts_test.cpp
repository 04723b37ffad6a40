// The window's texts as Windows shows them: read back with GetWindowTextW and
// compared with the UTF-16 the code page 932 texts stand for. The test runs
// under several ANSI code pages (932, 1252, 65001); the texts must read the
// same under each.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Unit1.h"
#include "platform/Application.h"
#include "platform/win32/Win32Backend.h"
#include "support/TempFolder.h"
#include "support/WindowsNames.h"

#include <windows.h>  // last: its macros (near, far) must not reach our headers

namespace {

using testing_support::MakeNamedFile;
using testing_support::TempFolder;

std::wstring TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

HWND WindowOf(const TControl& control) { return static_cast<HWND>(control.Peer()); }

std::wstring FaceNameOf(HWND window) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  LOGFONTW description{};
  if (font == nullptr || GetObjectW(font, sizeof description, &description) == 0) return {};
  return description.lfFaceName;
}

// The error box, read while it is up (from a timer that its modal loop runs)
// and then closed with OK.
struct SeenBox {
  bool seen = false;
  std::wstring title;
  std::wstring text;
};
SeenBox seen_box;
int box_tries = 0;

BOOL CALLBACK ReadBox(HWND window, LPARAM /*unused*/) {
  wchar_t class_name[16] = {};
  GetClassNameW(window, class_name, 16);
  if (std::wstring_view(class_name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  seen_box.seen = true;
  seen_box.title = TextOf(window);
  seen_box.text = TextOf(GetDlgItem(window, 0xFFFF));  // the box's text
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK LookForBox(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
  EnumThreadWindows(GetCurrentThreadId(), ReadBox, 0);
  if (seen_box.seen) {
    KillTimer(nullptr, timer);
  } else if (++box_tries > 200) {  // ten seconds: the box cannot be read
    std::fprintf(stderr, "window_texts_test: an error box that cannot be read\n");
    ExitProcess(3);
  }
}

class WindowTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { Application->SetBackend(&backend_); }
  void TearDown() override {
    Application->DestroyForms();
    Application->SetBackend(nullptr);
  }

  // The window over the current folder, for a program named `program`
  // (code page 932 bytes).
  TForm1& Start(const char* program) {
    Application->Initialize(program);
    return *Application->CreateForm<TForm1>();
  }

  TempFolder folder_;
  Win32Backend backend_{GetModuleHandleW(nullptr)};
};

// The code page the run was arranged for, when the caller names one.
TEST(WindowTextsCodePageTest, AsArranged) {
  const char* expected = std::getenv("VANTREL_EXPECTED_CODE_PAGE");
  if (expected == nullptr) GTEST_SKIP() << "no code page named";
  EXPECT_EQ(std::to_string(GetACP()), expected);
}

TEST_F(WindowTextsTest, TitleLabelsButtonAndFont) {
  ASSERT_TRUE(MakeNamedFile(L"\u68cb\u8b5c.sgf", "(;GM[1])"));
  TForm1& form = Start("vantrel2sgf.exe");
  EXPECT_EQ(TextOf(WindowOf(form)),
            L" \u300cVantrel\u300d\u5f62\u5f0f\u306e\u68cb\u8b5c\u30c7\u30fc\u30bf \u3092 "
            L"SGF\u30d5\u30a1\u30a4\u30eb \u306b\u5909\u63db");  // 「Vantrel」形式の棋譜データ を
                                                                 // SGFファイル に変換
  EXPECT_EQ(TextOf(WindowOf(*form.Label1)), L"SGF File Count : 1");
  EXPECT_EQ(TextOf(WindowOf(*form.Button1)), L"Make  New  File");
  // The memo shows in the form's font, asked for by its Unicode name.
  EXPECT_EQ(FaceNameOf(WindowOf(*form.Memo1)),
            L"\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af");  // ＭＳ Ｐゴシック
}

// A record that cannot be opened (another program holds it): the box names
// it as the file system spells it, under the program's own title.
TEST_F(WindowTextsTest, ErrorBoxNamesTheRecord) {
  ASSERT_TRUE(MakeNamedFile(L"\u68cb\u8b5c.sgf", "(;GM[1])"));
  const HANDLE holder =
      CreateFileW(testing_support::LongForm(L"\u68cb\u8b5c.sgf").c_str(), GENERIC_READ, 0, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  TForm1& form = Start("\x8a\xfb\x95\x88\x95\x5c.exe");  // 棋譜表.exe: 表 ends in 0x5C

  seen_box = SeenBox{};
  box_tries = 0;
  SetTimer(nullptr, 0, 50, LookForBox);
  SendMessageW(WindowOf(*form.Button1), BM_CLICK, 0, 0);
  CloseHandle(holder);

  ASSERT_TRUE(seen_box.seen);
  EXPECT_EQ(seen_box.title, L"\u68cb\u8b5c\u8868");
  EXPECT_EQ(seen_box.text,
            L"\u30d5\u30a1\u30a4\u30eb \u68cb\u8b5c.sgf \u306f\u958b\u3051\u307e\u305b\u3093.");
  // The window stands as the batch left it.
  EXPECT_EQ(TextOf(WindowOf(*form.Label2)), L"Plaese wait a moment ~~ ");
}

}  // namespace
