// The window's start-up in fixture folders: what it finds and what it shows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "app/Unit1.h"
#include "platform/text/CodePage.h"
#include "support/TempFolder.h"
#ifdef _WIN32
#include "support/WindowsNames.h"
#endif

#ifdef _WIN32
#include <windows.h>  // last: its macros (near, far) must not reach our headers
#endif

namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

class StartupTest : public ::testing::Test {
 protected:
  TForm1& Start() {
    Application->Initialize("vantrel2sgf");
    return *Application->CreateForm<TForm1>();
  }
  void TearDown() override { Application->DestroyForms(); }

  static std::set<std::string> Names(const TForm1& form) {
    std::set<std::string> names;
    for (int k = 0; k < form.FileCount; ++k) names.insert(form.FileNames[k]);
    return names;
  }
  TempFolder folder_;
};

TEST_F(StartupTest, NothingToConvert) {
  TForm1& form = Start();
  EXPECT_EQ(form.FileCount, 0);
  EXPECT_EQ(form.Label1->Caption(), "SGF File Count : 0");
  EXPECT_EQ(form.Label2->Caption(), "No SGF File To Convert !");
  EXPECT_TRUE(form.Label2->Visible());
  EXPECT_FALSE(form.Button1->Enabled());
  EXPECT_EQ(form.Button1->Caption(), "Make  New  File");
}

TEST_F(StartupTest, ReadyWithRecordsOnly) {
  WriteFile("one.sgf", "(;GM[1])");
  WriteFile("two.sgf", "");
  WriteFile("three.sgf", "x");
  WriteFile("B.SGF", "x");
  WriteFile(".a.sgf", "x");
  WriteFile("notes.txt", "x");
  std::filesystem::create_directory("x.sgf");
#ifdef _WIN32
  // Hidden by its attribute there, not by its leading full stop.
  ASSERT_TRUE(SetFileAttributesA(".a.sgf", FILE_ATTRIBUTE_HIDDEN));
#else
  ASSERT_EQ(mkfifo("f.sgf", 0600), 0);
#endif

  TForm1& form = Start();
  EXPECT_EQ(Names(form), (std::set<std::string>{"one.sgf", "two.sgf", "three.sgf", "B.SGF"}));
  EXPECT_EQ(form.Label1->Caption(), "SGF File Count : 4");
  EXPECT_FALSE(form.Label2->Visible());
  EXPECT_TRUE(form.Button1->Enabled());
  EXPECT_EQ(form.Button1->Caption(), "Make  New  File");
  EXPECT_EQ(Cp932ToUtf8(form.Caption()), " 「Vantrel」形式の棋譜データ を SGFファイル に変換");
  EXPECT_EQ(form.Caption(),
            "\x20\x81\x75\x56\x61\x6e\x74\x72\x65\x6c\x81\x76\x8c\x60\x8e\xae\x82\xcc\x8a\xfb\x95"
            "\x88\x83\x66\x81\x5b\x83\x5e\x20\x82\xf0\x20\x53\x47\x46\x83\x74\x83\x40\x83\x43\x83"
            "\x8b\x20\x82\xc9\x95\xcf\x8a\xb7");
  EXPECT_STREQ(form.Letters, "tabcdefghijklmnopqrs");
  EXPECT_EQ(form.MoveText.View(), ";5[55]");
  // Unused slots stay zero bytes.
  for (int k = form.FileCount; k < RecordWorkspace::kFileSlots; ++k) {
    ASSERT_EQ(form.FileNames[k][0], 0) << k;
  }
}

// The first 500 record files the search yields are taken; those after them
// are counted, folders and hidden files not.
TEST_F(StartupTest, AtMost500NamesInSearchOrder) {
  const struct {
    int records;
    int left_out;
  } cases[] = {{499, 0}, {500, 0}, {501, 1}, {503, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    TempFolder folder;
    std::set<std::string> all;
    for (int k = 0; k < c.records; ++k) {
      all.insert("r" + std::to_string(k) + ".sgf");
      WriteFile("r" + std::to_string(k) + ".sgf", "");
    }
    std::filesystem::create_directory("folder.sgf");
    WriteFile(".hidden.sgf", "");
#ifdef _WIN32
    ASSERT_TRUE(SetFileAttributesA(".hidden.sgf", FILE_ATTRIBUTE_HIDDEN));
#endif
    TForm1& form = Start();
    const int taken = std::min(c.records, 500);
    EXPECT_EQ(form.FileCount, taken);
    EXPECT_EQ(form.FilesLeftOut, c.left_out);
    EXPECT_EQ(form.Label1->Caption(), "SGF File Count : " + std::to_string(taken));
    const std::set<std::string> found = Names(form);
    EXPECT_EQ(found.size(), static_cast<std::size_t>(taken));
    for (const auto& name : found) EXPECT_TRUE(all.count(name)) << name;
    Application->DestroyForms();
  }
}

// Every name is taken whole, up to the longest a file system gives, and stands
// in its slot with a zero byte after it.
TEST_F(StartupTest, NameLengthsAndBytes) {
  const std::string names[] = {
      std::string(145, 'n') + ".sgf",  // 149 bytes
      std::string(146, 'm') + ".sgf",  // 150 bytes
      std::string(251, 'l') + ".sgf",  // the longest a file system gives
      "\xe6\xa3\x8b\xe8\xad\x9c.sgf",  // UTF-8 as the file system has it
#ifdef _WIN32
      "\xe8\xa1\xa8.sgf",  // 表, whose code page 932 spelling ends in 0x5C
#else
      "\x8a\xfb\x95\x88.sgf",  // code page 932 bytes
#endif
  };
#ifdef _WIN32
  // Made with the wide functions; the program holds the names as WTF-8.
  for (const std::wstring& name :
       {std::wstring(145, L'n') + L".sgf", std::wstring(146, L'm') + L".sgf",
        std::wstring(251, L'l') + L".sgf", std::wstring(L"\u68cb\u8b5c.sgf"),
        std::wstring(L"\u8868.sgf")}) {
    ASSERT_TRUE(testing_support::MakeNamedFile(name));
  }
#else
  for (const auto& name : names) WriteFile(name, "");
#endif

  TForm1& form = Start();
  EXPECT_EQ(Names(form), std::set<std::string>(std::begin(names), std::end(names)));
  EXPECT_EQ(form.FilesLeftOut, 0);
  EXPECT_EQ(form.Label1->Caption(), "SGF File Count : 5");
  for (int k = 0; k < form.FileCount; ++k) {
    const std::size_t length = std::strlen(form.FileNames[k]);
    EXPECT_TRUE(std::all_of(form.FileNames[k] + length,
                            form.FileNames[k] + RecordWorkspace::kFileNameBytes,
                            [](char byte) { return byte == 0; }))
        << form.FileNames[k];
  }
}

TEST_F(StartupTest, ControlsAsDesigned) {
  TForm1& form = Start();
  const std::vector<TControl*> expected = {form.Button1, form.Label1, form.Label2, form.Memo1};
  EXPECT_EQ(form.Controls(), expected);
  EXPECT_EQ(form.Left(), 192);
  EXPECT_EQ(form.Top(), 107);
  EXPECT_EQ(form.Width(), 466);
  EXPECT_EQ(form.Height(), 300);
  EXPECT_EQ(form.Label1->Font(), (TFont{"Times New Roman", ANSI_CHARSET, clGreen, -32, true}));
  EXPECT_EQ(form.Label2->Font().Color, clTeal);
  EXPECT_EQ(form.Button1->Font().Height, -29);
  EXPECT_EQ(form.Font().Charset, SHIFTJIS_CHARSET);
  EXPECT_EQ(Cp932ToUtf8(form.Font().Name), "ＭＳ Ｐゴシック");
  EXPECT_FALSE(form.Memo1->Visible());
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

}  // namespace
