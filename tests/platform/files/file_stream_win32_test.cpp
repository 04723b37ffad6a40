// File streams on Windows: the sharing rules towards other openers, the save
// through a temporary file, and names and paths beyond any code page or length.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/files/Errors.h"
#include "platform/files/FileStream.h"
#include "platform/files/FileStream_win32.h"
#include "platform/files/RecordFile.h"
#include "support/Bytes.h"
#include "support/TempFolder.h"
#include "support/WindowsNames.h"

namespace {

using testing_support::LoneSurrogateName;
using testing_support::LongForm;
using testing_support::MakeNamedFile;
using testing_support::ReadFile;
using testing_support::ReadNamedFile;
using testing_support::RecordNames;
using testing_support::TempFolder;
using testing_support::WindowsName;
using testing_support::WriteFile;

class OpenFile {
 public:
  OpenFile(const char* path, DWORD access, DWORD share)
      : handle_(CreateFileA(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {}
  ~OpenFile() {
    if (Ok()) CloseHandle(handle_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  bool Ok() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

std::size_t EntriesIn(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

void Save(std::string_view path, std::string_view bytes) {
  auto writer = NewSystemFileWriter(path);
  ASSERT_EQ(writer->Write(bytes), bytes.size());
  writer->Commit();
}

TEST(FileStreamWin32Test, ReadSharesWithReadersOnly) {
  TempFolder folder;
  WriteFile("a.sgf", "(;B[aa])\r\n");
  {
    const OpenFile reader("a.sgf", GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.Ok());
    EXPECT_BYTES(RecordFile("a.sgf").Read(1000), "(;B[aa])\r\n");
    EXPECT_BYTES(RecordFile("a.sgf").Read(3), "(;B");
  }
  {
    const OpenFile writer("a.sgf", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer.Ok());
    EXPECT_THROW(RecordFile("a.sgf").Read(1000), EFOpenError);
  }
}

TEST(FileStreamWin32Test, ReadFailuresQuoteThePath) {
  TempFolder folder;
  CreateDirectoryA("x.sgf", nullptr);
  for (const char* path : {"missing.sgf", "x.sgf"}) {
    try {
      RecordFile file(path);
      ADD_FAILURE() << path;
    } catch (const EFOpenError& error) {
      EXPECT_EQ(error.Message(), EFOpenError(path).Message());
    }
  }
}

TEST(FileStreamWin32Test, SaveReplacesAndLeavesNothingBeside) {
  TempFolder folder;
  CreateDirectoryA("NewFile", nullptr);
  Save(".\\NewFile\\a.sgf", "old text that is longer");
  Save(".\\NewFile\\a.sgf", "new\r\n");
  EXPECT_BYTES(ReadFile("NewFile/a.sgf"), "new\r\n");
  Save(".\\NewFile\\empty.sgf", "");
  EXPECT_BYTES(ReadFile("NewFile/empty.sgf"), "");
  EXPECT_EQ(EntriesIn("NewFile"), 2u);
}

TEST(FileStreamWin32Test, NobodyOpensTheFileBeingSaved) {
  TempFolder folder;
  CreateDirectoryA("NewFile", nullptr);
  auto writer = NewSystemFileWriter(".\\NewFile\\a.sgf");
  ASSERT_EQ(writer->Write("abc"), 3u);
  ASSERT_EQ(EntriesIn("NewFile"), 1u);
  const std::string temporary = std::filesystem::directory_iterator("NewFile")->path().string();
  EXPECT_FALSE(OpenFile(temporary.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE).Ok());
  EXPECT_FALSE(DeleteFileA(temporary.c_str()));  // which keeps it from another save's clean-up
  writer->Commit();
  EXPECT_BYTES(ReadFile("NewFile/a.sgf"), "abc");
}

TEST(FileStreamWin32Test, AFailedSaveLeavesTheOldOutput) {
  TempFolder folder;
  CreateDirectoryA("NewFile", nullptr);
  WriteFile("NewFile/a.sgf", "old");
  {
    auto writer = NewSystemFileWriter(".\\NewFile\\a.sgf");
    writer->Write("partial");
  }  // given up without Commit, as after a short write
  EXPECT_BYTES(ReadFile("NewFile/a.sgf"), "old");
  EXPECT_EQ(EntriesIn("NewFile"), 1u);
}

// While a save is under way its folder keeps its name: nobody can move it
// away to put a link to the records' folder in its place. And the file the
// output is made from, linked in at the output's name meanwhile, is not
// replaced: the save fails and the record stays.
TEST(FileStreamWin32Test, ASaveKeepsToItsFolderAndSparesItsRecord) {
  TempFolder folder;
  CreateDirectoryA("NewFile", nullptr);
  WriteFile("a.sgf", "the record");
  const FileIdentity record = RecordFile("a.sgf").Identity();
  {
    auto writer = NewSystemFileWriter(".\\NewFile\\a.sgf", record);
    ASSERT_EQ(writer->Write("the output"), 10u);
    EXPECT_FALSE(MoveFileA("NewFile", "Away"));
    writer->Commit();
  }
  EXPECT_TRUE(MoveFileA("NewFile", "Away"));  // free again once the save is done
  EXPECT_BYTES(ReadFile("Away/a.sgf"), "the output");
  CreateDirectoryA("NewFile", nullptr);
  auto writer = NewSystemFileWriter(".\\NewFile\\a.sgf", record);
  ASSERT_EQ(writer->Write("the output"), 10u);
  ASSERT_TRUE(CreateHardLinkA("NewFile\\a.sgf", "a.sgf", nullptr));
  EXPECT_THROW(writer->Commit(), EFCreateError);
  EXPECT_BYTES(ReadFile("a.sgf"), "the record");
  EXPECT_EQ(EntriesIn("NewFile"), 1u);
}

bool Exists(std::wstring_view name) {
  return GetFileAttributesW(LongForm(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// What saves of a name left behind when their program was killed goes with
// the next save of that name in that folder. A temporary file that a running
// save holds stays, and so does every file not named exactly as a save of
// that name names its temporary file.
TEST(FileStreamWin32Test, ASaveRemovesTheLeftoversOfItsName) {
  TempFolder folder;
  CreateDirectoryW(L"NewFile", nullptr);
  const std::wstring own = TemporaryFileName(L"a.sgf", 0x1234, 1);
  ASSERT_EQ(own.size(), 26u);
  const std::wstring tag = own.substr(0, 10);  // "~TTTTTTTT."
  ASSERT_TRUE(IsTemporaryFileName(own, L"a.sgf"));
  struct Leftover {
    std::wstring name;
    bool removed;
  };
  const Leftover leftovers[] = {
      {L"NewFile\\" + own, true},
      {L"NewFile\\" + TemporaryFileName(L"a.sgf", 0xFFFFFFFF, 0x1FFFF), true},
      {L"NewFile\\" + TemporaryFileName(L"b.sgf", 0x1234, 1), false},  // another name's
      {own, false},                                                    // another folder's
      {L"NewFile\\" + tag + L"00001234001.tmp", false},                // a digit short
      {L"NewFile\\" + tag + L"0000123400001.tmp", false},              // a digit over
      {L"NewFile\\" + tag + L"00001234000g.tmp", false},               // not hex
      {L"NewFile\\" + tag + L"00001234ABCD.tmp", false},               // not as written
      {L"NewFile\\" + tag + L"000012340001.tmp.bak", false},
      {L"NewFile\\" + tag + L"tmp", false},
      {L"NewFile\\" + own.substr(1), false},
  };
  for (const Leftover& leftover : leftovers) {
    ASSERT_TRUE(MakeNamedFile(leftover.name, "left")) << testing::PrintToString(leftover.name);
  }
  // A folder of such a name is no file of ours.
  const std::wstring folder_name = L"NewFile\\" + TemporaryFileName(L"a.sgf", 0x1234, 2);
  ASSERT_TRUE(CreateDirectoryW(LongForm(folder_name).c_str(), nullptr));

  auto running = NewSystemFileWriter(".\\NewFile\\a.sgf");
  ASSERT_EQ(running->Write("first"), 5u);
  Save(".\\NewFile\\a.sgf", "second");
  EXPECT_BYTES(ReadFile("NewFile/a.sgf"), "second");
  for (const Leftover& leftover : leftovers) {
    EXPECT_EQ(Exists(leftover.name), !leftover.removed) << testing::PrintToString(leftover.name);
  }
  EXPECT_TRUE(Exists(folder_name));
  // The running save's own file was left alone: it still completes.
  running->Commit();
  EXPECT_BYTES(ReadFile("NewFile/a.sgf"), "first");
  EXPECT_EQ(EntriesIn("NewFile"), std::size(leftovers) - 3 + 2);  // + a.sgf and the folder
}

// An output copied from its record by the system is the record's bytes, and
// otherwise a file newly written, as a written output is: not read-only where
// the record is, and with the time of its save. While the record is held
// open, nobody writes, renames or removes it, so that its name leads to the
// bytes loaded.
TEST(FileStreamWin32Test, ACopiedOutputIsTheRecordsBytesInANewFile) {
  TempFolder folder;
  const std::string bytes = "\xFF\xFE(\0;\0" + std::string(100000, 'x') + "\r\n";
  WriteFile("a.sgf", bytes);
  FILETIME long_ago{};
  SYSTEMTIME then{2001, 1, 1, 1, 0, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToFileTime(&then, &long_ago));
  const HANDLE record = CreateFileA("a.sgf", FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(record, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFileTime(record, nullptr, nullptr, &long_ago));
  CloseHandle(record);
  ASSERT_TRUE(SetFileAttributesA("a.sgf", FILE_ATTRIBUTE_READONLY));
  std::filesystem::create_directory("NewFile");
  {
    const RecordFile file("a.sgf");
    EXPECT_FALSE(OpenFile("a.sgf", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).Ok());
    EXPECT_FALSE(MoveFileA("a.sgf", "b.sgf"));
    auto writer = NewSystemFileWriter("NewFile/a.sgf");
    EXPECT_EQ(writer->CopyFrom(file, bytes.size()), bytes.size());
    writer->Commit();
  }
  EXPECT_BYTES(ReadFile("NewFile/a.sgf"), bytes);
  EXPECT_EQ(GetFileAttributesA("NewFile/a.sgf") & FILE_ATTRIBUTE_READONLY, 0u);
  WIN32_FILE_ATTRIBUTE_DATA output{};
  ASSERT_TRUE(GetFileAttributesExA("NewFile/a.sgf", GetFileExInfoStandard, &output));
  EXPECT_GT(CompareFileTime(&output.ftLastWriteTime, &long_ago), 0);
  EXPECT_EQ(EntriesIn("NewFile"), 1u);
  SetFileAttributesA("a.sgf", FILE_ATTRIBUTE_NORMAL);
}

TEST(FileStreamWin32Test, CreateRefusals) {
  TempFolder folder;
  CreateDirectoryA("NewFile", nullptr);
  CreateDirectoryA("NewFile\\dir.sgf", nullptr);
  WriteFile("NewFile/ro.sgf", "kept");
  SetFileAttributesA("NewFile\\ro.sgf", FILE_ATTRIBUTE_READONLY);
  WriteFile("NewFile/held.sgf", "held");
  const OpenFile holder("NewFile\\held.sgf", GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(holder.Ok());

  for (const char* path :
       {".\\Nowhere\\a.sgf", ".\\NewFile\\dir.sgf", ".\\NewFile\\ro.sgf", ".\\NewFile\\held.sgf"}) {
    try {
      NewSystemFileWriter(path);
      ADD_FAILURE() << path;
    } catch (const EFCreateError& error) {
      EXPECT_EQ(error.Message(), EFCreateError(path).Message());
    }
  }
  EXPECT_BYTES(ReadFile("NewFile/ro.sgf"), "kept");
  EXPECT_BYTES(ReadFile("NewFile/held.sgf"), "held");
  EXPECT_EQ(EntriesIn("NewFile"), 3u);
  SetFileAttributesA("NewFile\\ro.sgf", FILE_ATTRIBUTE_NORMAL);
}

// Each record name is read and saved under its own spelling, whatever the
// system's code page, and the save's temporary file takes no room of its own
// in the name.
TEST(FileStreamWin32Test, UnicodeNamesReadAndSaved) {
  TempFolder folder;
  CreateDirectoryW(L"NewFile", nullptr);
  auto names = RecordNames();
  const WindowsName lone = LoneSurrogateName();
  if (MakeNamedFile(lone.units, "in " + lone.bytes)) names.push_back(lone);
  for (const auto& name : names) {
    if (name.bytes == lone.bytes) continue;  // made above
    ASSERT_TRUE(MakeNamedFile(name.units, "in " + name.bytes));
  }
  for (const auto& name : names) {
    EXPECT_BYTES(RecordFile(name.bytes).Read(1000), "in " + name.bytes);
    Save(".\\NewFile\\" + name.bytes, "out " + name.bytes);
    EXPECT_BYTES(ReadNamedFile(L"NewFile\\" + name.units), "out " + name.bytes);
  }
  EXPECT_EQ(EntriesIn("NewFile"), names.size());
}

// Paths longer than MAX_PATH, and an output path just within it whose
// temporary file would not be: both are read and saved.
TEST(FileStreamWin32Test, LongPaths) {
  TempFolder folder;
  const std::size_t here = std::filesystem::current_path().wstring().size();
  ASSERT_LT(here, 200u);
  wchar_t letter = L'a';
  for (const std::size_t total : {MAX_PATH - 1, 2 * MAX_PATH + 7}) {
    // Folders of at most 100 units, then a name, to `total` units in all.
    std::wstring path = std::filesystem::current_path().wstring();
    std::string relative = ".";
    while (path.size() + 1 + 10 + 1 < total) {
      const std::size_t room = total - path.size() - 1 - 10 - 1;
      const std::wstring part(std::min<std::size_t>(room, 100), letter++);
      path += L"\\" + part;
      relative += "\\" + std::string(part.begin(), part.end());
      ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr));
    }
    const std::size_t name_length = total - path.size() - 1;
    const std::string name = std::string(name_length - 4, 'n') + ".sgf";
    const std::string target = relative + "\\" + name;
    ASSERT_EQ(path.size() + 1 + name.size(), total);
    Save(target, "long");
    EXPECT_BYTES(RecordFile(target).Read(100), "long");
    Save(target, "longer");  // over an existing file
    EXPECT_BYTES(RecordFile(target).Read(100), "longer");
  }
}

}  // namespace
