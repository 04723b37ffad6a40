// The wildcard search on Windows: what the attribute mask lets through, the
// hidden and system attributes, letter case, and names beyond any code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/files/FileSearch.h"
#include "support/TempFolder.h"
#include "support/WindowsNames.h"

namespace {

using testing_support::LoneSurrogateName;
using testing_support::MakeNamedFile;
using testing_support::RecordNames;
using testing_support::TempFolder;
using testing_support::WindowsName;

void MakeFile(const std::string& name, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
  const HANDLE file =
      CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
  CloseHandle(file);
}

std::set<std::string> Search(std::string_view pattern, int attributes) {
  std::set<std::string> names;
  FileSearch search;
  TSearchRec entry;
  for (int rc = search.FindFirst(pattern, attributes, entry); rc == 0;
       rc = search.FindNext(entry)) {
    names.insert(entry.Name + ((entry.Attr & faDirectory) != 0 ? "/" : ""));
  }
  return names;
}

TEST(FileSearchWin32Test, MaskHiddenSystemAndCase) {
  TempFolder folder;
  MakeFile("a.sgf");
  MakeFile("B.SGF");
  MakeFile("c.Sgf");
  MakeFile("d.txt");
  MakeFile("game.sgfx");  // its short name GAME~1.SGF matches "*.sgf" too
  MakeFile("h.sgf", FILE_ATTRIBUTE_HIDDEN);
  MakeFile("s.sgf", FILE_ATTRIBUTE_SYSTEM);
  MakeFile("r.sgf", FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(CreateDirectoryA("x.sgf", nullptr));
  ASSERT_TRUE(CreateDirectoryA("hd.sgf", nullptr));
  ASSERT_TRUE(SetFileAttributesA("hd.sgf", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));

  EXPECT_EQ(Search("*.sgf", faDirectory),
            (std::set<std::string>{"a.sgf", "B.SGF", "c.Sgf", "r.sgf", "x.sgf/", "hd.sgf/"}));
  EXPECT_EQ(Search("*.sgf", 0), (std::set<std::string>{"a.sgf", "B.SGF", "c.Sgf", "r.sgf"}));
  SetFileAttributesA("r.sgf", FILE_ATTRIBUTE_NORMAL);  // so the folder can be removed
}

TEST(FileSearchWin32Test, AttributeWordIsTheFileSystems) {
  TempFolder folder;
  MakeFile("r.sgf", FILE_ATTRIBUTE_READONLY);
  FileSearch search;
  TSearchRec entry;
  ASSERT_EQ(search.FindFirst("*.sgf", faDirectory, entry), 0);
  EXPECT_EQ(entry.Name, "r.sgf");
  EXPECT_NE(entry.Attr & FILE_ATTRIBUTE_READONLY, 0);
  EXPECT_EQ(entry.Attr & faDirectory, 0);
  EXPECT_NE(search.FindNext(entry), 0);
  search.FindClose();
  SetFileAttributesA("r.sgf", FILE_ATTRIBUTE_NORMAL);
}

TEST(FileSearchWin32Test, OutputFolderSearchAndCreation) {
  TempFolder folder;
  EXPECT_TRUE(Search(".\\NewFile\\*.*", faDirectory).empty());  // no such folder
  {
    // Nothing found is told apart from a folder that cannot be listed.
    FileSearch search;
    TSearchRec entry;
    EXPECT_EQ(search.FindFirst("*.sgf", faDirectory, entry), kNoMoreEntries);
    const int missing = search.FindFirst(".\\NewFile\\*.*", faDirectory, entry);
    EXPECT_EQ(missing, ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(SearchFailure(missing).empty());
  }
  CreateFolder(".\\NewFile");
  EXPECT_EQ(Search(".\\NewFile\\*.*", faDirectory), (std::set<std::string>{"./", "../"}));
  CreateFolder(".\\NewFile");  // already there: nothing happens, nothing is said
  EXPECT_TRUE(std::filesystem::is_directory("NewFile"));
}

// Every name is found under its own spelling, as WTF-8, whatever the system's
// code page: café.sgf beside cafe.sgf is two files, not cafe.sgf twice.
TEST(FileSearchWin32Test, UnicodeNamesUnderTheirOwnSpelling) {
  TempFolder folder;
  std::set<std::string> expected;
  for (const auto& name : RecordNames()) {
    ASSERT_TRUE(MakeNamedFile(name.units)) << name.bytes;
    expected.insert(name.bytes);
  }
  ASSERT_TRUE(CreateDirectoryW(L"\u8868", nullptr));  // 表: its second byte in code page 932 is "\"
  ASSERT_TRUE(MakeNamedFile(L"\u8868\\inner.sgf"));
  EXPECT_EQ(Search("*.sgf", 0), expected);
  EXPECT_EQ(Search("\xe8\xa1\xa8\\*.sgf", 0), (std::set<std::string>{"inner.sgf"}));
}

TEST(FileSearchWin32Test, LoneSurrogateSurvives) {
  TempFolder folder;
  const WindowsName name = LoneSurrogateName();
  if (!MakeNamedFile(name.units)) GTEST_SKIP() << "this file system refuses lone surrogates";
  EXPECT_EQ(Search("*.sgf", 0), (std::set<std::string>{name.bytes}));
}

}  // namespace
