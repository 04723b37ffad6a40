// The memo's load and save on real files in a temporary folder: the bytes that
// reach the memo and the file, the errors with their exact messages, and a save
// that fails part-way (through the file stream's writer seam).
#include "platform/forms/MemoFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/files/Errors.h"
#include "platform/files/FileStream.h"
#include "platform/files/RecordFile.h"
#include "platform/forms/Controls.h"
#include "platform/text/LineBreaks.h"
#include "support/Bytes.h"
#include "support/FailingWriter.h"
#include "support/TempFolder.h"

namespace {

using namespace std::string_literals;
using testing_support::FailingWriter;
using testing_support::FolderListing;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// Every byte value but zero, in `order`, with line feeds and carriage returns
// as a load gives them back; then a zero and a tail that the load cuts off.
struct EveryByte {
  std::string file;
  std::string text;
};
EveryByte EveryByteValue(bool descending) {
  EveryByte every;
  for (int k = 1; k < 256; ++k) {
    const char byte = static_cast<char>(descending ? 256 - k : k);
    every.file += byte;
    // No lead byte here is followed by CR or LF, so each of them stands alone.
    every.text += (byte == '\r' || byte == '\n') ? "\r\n"s : std::string(1, byte);
  }
  every.file += "\0tail"s;
  return every;
}

std::string Message(std::string_view message_template, std::string_view path) {
  std::string message(message_template);
  message.replace(message.find("%s"), 2, path);
  return message;
}

class MemoFilesTest : public ::testing::Test {
 protected:
  void TearDown() override { SetFileWriterFactory(nullptr); }
  TempFolder folder_;
  TMemo memo_{nullptr, "Memo1"};
};

// Every save twice: beginning in an unnamed file, as this file system allows,
// and in a named temporary file, as on file systems that do not.
class SaveTest : public MemoFilesTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { AllowUnnamedTemporaryFiles(GetParam()); }
  void TearDown() override {
    AllowUnnamedTemporaryFiles(true);
    MemoFilesTest::TearDown();
  }
};
INSTANTIATE_TEST_SUITE_P(BothWays, SaveTest, ::testing::Values(true, false),
                         [](const auto& param_info) {
                           return param_info.param ? "Unnamed" : "Named";
                         });

TEST_F(MemoFilesTest, LoadGivesTheBytesUpToTheFirstZeroWithLineBreaksNormalised) {
  const EveryByte ascending = EveryByteValue(false);
  const EveryByte descending = EveryByteValue(true);
  const struct {
    std::string file;
    std::string text;
  } cases[] = {
      {""s, ""s},
      {"(;GM[1];B[aa])"s, "(;GM[1];B[aa])"s},
      {"a\nb\rc\r\nd\r\r\ne\n\r"s, "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\n"s},
      {"ab\0cd\n"s, "ab"s},
      {"\0abc"s, ""s},
      {"a\r\0\n"s, "a\r\n"s},
      {"\x82\n\x82\r\n\x82"s, "\x82\n\x82\r\r\n\x82"s},
      {"\x82\0\n"s, "\x82"s},
      {"C[\x83\x5C\x95\x5D]"s, "C[\x83\x5C\x95\x5D]"s},
      {ascending.file, ascending.text},
      {descending.file, descending.text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing_support::Escaped(c.file.substr(0, 40)));
    WriteFile("r.sgf", c.file);
    memo_.SetText("earlier text"s);
    memo_.LoadFromFile("r.sgf");
    EXPECT_BYTES(memo_.Text(), c.text);
  }
}

TEST_F(MemoFilesTest, LoadErrors) {
  fs::create_directory("folder.sgf");
  ASSERT_EQ(mkfifo("fifo.sgf", 0600), 0);  // must not hang waiting for a writer
  fs::create_symlink("missing", "broken.sgf");
  for (const std::string_view path : {"missing.sgf", "folder.sgf", "fifo.sgf", "broken.sgf"}) {
    SCOPED_TRACE(path);
    try {
      memo_.LoadFromFile(path);
      ADD_FAILURE() << "no error";
    } catch (const EFOpenError& error) {
      EXPECT_BYTES(error.Message(), Message(EFOpenError::kTemplate, path));
    }
  }
}

// The capacity is given small here; the memo's own is far beyond any record.
TEST_F(MemoFilesTest, LoadAboveTheCapacity) {
  constexpr std::size_t kCapacity = 8;
  const struct {
    std::string file;
    bool fits;
  } cases[] = {
      {"12345678"s, true},     {"123456789"s, false},
      {"12345678\0"s, true},   {"12345678\0 and more after the zero"s, true},
      {"123456789\0"s, false}, {"12\n\n\n"s, true},  // 8 bytes once normalised
      {"12\n\n\n\n"s, false},                        // 6 bytes, 10 once normalised
      {"\n\n\n\n"s, true},     {"\n\n\n\n\n"s, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing_support::Escaped(c.file));
    WriteFile("r.sgf", c.file);
    if (c.fits) {
      EXPECT_NO_THROW(LoadRecordText(RecordFile("r.sgf"), kCapacity));
    } else {
      try {
        LoadRecordText(RecordFile("r.sgf"), kCapacity);
        ADD_FAILURE() << "no error";
      } catch (const EInvalidOperation& error) {
        EXPECT_BYTES(error.Message(), EInvalidOperation::kMessage);
      }
    }
  }
  // Only the text before the first zero counts, however long the file.
  WriteFile("long.sgf", "abc\0"s + std::string(1 << 20, 'x'));
  EXPECT_BYTES(LoadRecordText(RecordFile("long.sgf"), kCapacity), "abc");
}

// A large file is read a piece of 64 KiB at a time: every byte arrives, in
// order, up to the limit, whether the file or the limit ends in a piece or at
// its edge.
TEST_F(MemoFilesTest, ReadsLargeFilesWholeUpToTheLimit) {
  constexpr std::size_t kPiece = 64 << 10;
  std::string pattern;
  for (std::size_t k = 0; pattern.size() < 3 * kPiece + 10; ++k) {
    pattern += static_cast<char>('!' + (k * 7 + k / 251) % 90);
  }
  const struct {
    std::size_t size;
    std::size_t limit;
  } cases[] = {
      {kPiece - 1, kPiece},         {kPiece, kPiece},          {kPiece + 1, kPiece + 1},
      {kPiece + 1, kPiece},         {3 * kPiece + 5, 1 << 30}, {3 * kPiece + 5, 2 * kPiece + 3},
      {3 * kPiece + 5, 2 * kPiece},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
    WriteFile("big.sgf", pattern.substr(0, c.size));
    const RecordFile file("big.sgf");
    const FileIdentity identity = file.Identity();
    const std::string bytes = file.Read(c.limit);
    EXPECT_EQ(bytes.size(), std::min(c.size, c.limit));
    EXPECT_TRUE(bytes == pattern.substr(0, std::min(c.size, c.limit)));
    EXPECT_TRUE(identity.Matches(IdentityAt("big.sgf")));
  }
}

// A large file's line breaks are normalised as its pieces are read: breaks
// and double-byte characters cut by a piece's edge come out as the whole text
// normalised at once, and so does a file with more lone breaks than the text
// has room for as they come.
TEST_F(MemoFilesTest, LoadsLargeFilesWithBreaksAtThePiecesEdges) {
  constexpr std::size_t kPiece = 64 << 10;
  const std::string kEdges[] = {"\r|\n"s,       "\r|\r"s,     "\x82|\n"s, "\x82|\r\n"s,
                                "\x82\x82|\n"s, "\x82\r|\n"s, "\n|\n"s,   "\r|x"s};
  for (const std::string& edge : kEdges) {
    const std::size_t cut = edge.find('|');
    for (const std::string& filler : {"ab"s, "\n"s, "\x82\r"s}) {
      SCOPED_TRACE(testing_support::Escaped(edge) + " at the edges, filled with " +
                   testing_support::Escaped(filler));
      std::string file;
      for (std::size_t piece = 1; piece <= 3; ++piece) {
        while (file.size() < piece * kPiece - cut) file += filler;
        file.resize(piece * kPiece - cut);
        file += edge.substr(0, cut) + edge.substr(cut + 1);
      }
      file += "\r";
      WriteFile("big.sgf", file);
      EXPECT_TRUE(LoadRecordText(RecordFile("big.sgf"), TMemo::kCapacity) ==
                  NormaliseLineBreaks(file));
    }
  }
}

// A file holding a zero byte is taken whole wherever its first zero stands:
// in its first bytes (UTF-16), further in, or pieces in; one without is
// loaded as ever, and a plain load cuts at the zero wherever it stands.
TEST_F(MemoFilesTest, LoadWholeTakesAFileHoldingAZeroWhereverItStands) {
  // `size` bytes of lines with LF breaks, a zero at `zero` if it is within.
  const auto file_of = [](std::size_t size, std::size_t zero) {
    std::string file;
    while (file.size() < size) file += "a line\n";
    file.resize(size);
    if (zero < size) file[zero] = '\0';
    return file;
  };
  constexpr std::size_t kNone = std::string::npos;
  const struct {
    std::size_t size;
    std::size_t zero;
  } cases[] = {
      {100, 1},       {100, kNone},    {200000, 1},      {200000, 4095},
      {200000, 4096}, {200000, 70000}, {200000, 199999}, {200000, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size << " bytes, zero at " << c.zero);
    const std::string file = file_of(c.size, c.zero);
    WriteFile("r.sgf", file);
    const std::string cut = NormaliseLineBreaks(file.substr(0, file.find('\0')));
    EXPECT_EQ(memo_.LoadWholeFromFile("r.sgf"), c.zero != kNone);
    EXPECT_TRUE(memo_.Text() == (c.zero != kNone ? file : cut));
    memo_.LoadFromFile("r.sgf");
    EXPECT_TRUE(memo_.Text() == cut);
  }
}

TEST_P(SaveTest, SaveWritesTheTextByteForByte) {
  fs::create_directory("NewFile");
  const std::string texts[] = {
      ""s,
      "(;GM[1];B[aa])"s,
      "no final line break\r\n\tand trailing blanks  "s,
      "\n\r lone breaks stay as the memo holds them \r"s,
      "C[\x83\x5C\x95\x5D\x82\xA0]"s,
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing_support::Escaped(text));
    memo_.SetText(text);
    memo_.SaveToFile("./NewFile/r.sgf");
    EXPECT_BYTES(ReadFile("NewFile/r.sgf"), text);
    EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{"r.sgf"}));
  }
}

// The system's writer, telling how many bytes its copies from a file took.
class CopyCountingWriter : public FileWriter {
 public:
  CopyCountingWriter(std::unique_ptr<FileWriter> inner, std::size_t& copied)
      : inner_(std::move(inner)), copied_(copied) {}
  std::size_t Write(std::string_view bytes) override { return inner_->Write(bytes); }
  std::size_t CopyFrom(const RecordFile& file, std::size_t count) override {
    const std::size_t copied = inner_->CopyFrom(file, count);
    copied_ += copied;
    return copied;
  }
  void Commit() override { inner_->Commit(); }

 private:
  std::unique_ptr<FileWriter> inner_;
  std::size_t& copied_;
};

// Whether the kernel copies between files in the current folder, as the
// save's copy asks (a file system of a FUSE daemon or an old kernel may not).
bool KernelCopiesHere() {
  WriteFile("probe-from", "probe");
  const int from = ::open("probe-from", O_RDONLY | O_CLOEXEC);
  const int to = ::open("probe-to", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const bool copies =
      from >= 0 && to >= 0 && ::copy_file_range(from, nullptr, to, nullptr, 5, 0) > 0;
  ::close(from);
  ::close(to);
  fs::remove("probe-from");
  fs::remove("probe-to");
  return copies;
}

// A save writes the memo's text byte for byte whichever way it goes; it is
// copied from the file only while the text is that file's bytes as they
// stand, and the file unchanged since the load. A file whose text the load
// changed is never copied, not even where the text is as long as the file.
TEST_P(SaveTest, SaveCopiesTheLoadedFileOnlyWhileTheTextIsItsBytes) {
  const bool kernel_copies = KernelCopiesHere();
  fs::create_directory("NewFile");
  const std::string long_text =
      "(;GM[1]C[" + std::string(100, 'x') + "];B[aa]\r\n(;W[bb])(;W[cc]))";
  // Writes over the loaded file in place: as long as it was, other bytes, and
  // a time of change long past, so that the change shows whatever the
  // fineness of the file system's clock.
  const auto change_in_place = [] {
    std::string bytes = ReadFile("r.sgf");
    std::fill(bytes.begin(), bytes.end(), '!');
    WriteFile("r.sgf", bytes);
    const timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "r.sgf", long_ago, 0), 0);
  };
  const struct {
    const char* what;
    std::string file;
    bool whole;                  // LoadWholeFromFile
    std::function<void()> then;  // after the load, before the save
    bool copied;
  } cases[] = {
      {"as loaded", long_text, false, nullptr, true},
      {"LF line breaks, normalised", "(;B[aa]\n(;W[bb])(;W[cc]))\n", false, nullptr, false},
      {"cut at a zero, normalised to the file's length", "a\nb\0"s, false, nullptr, false},
      {"loaded whole, holding a zero", "\xFF\xFE(\0;\0"s, true, nullptr, true},
      {"loaded whole, normalised breaks before the zero", "a\nb\0"s, true, nullptr, true},
      {"set again to its own text", long_text, false, [this] { memo_.SetText(memo_.Text()); },
       false},
      {"lent and given back", long_text, false, [this] { memo_.GiveBackText(memo_.TakeText()); },
       true},
      {"lent, and a copy given back", long_text, false,
       [this] {
         const std::string copy = memo_.TakeText();
         memo_.GiveBackText(std::string(copy));
       },
       false},
      {"the file changed in place since", long_text, false, change_in_place, false},
      // The loaded file lost its name: its time of change moved.
      {"the file replaced since", long_text, false,
       [] {
         WriteFile("other.sgf", "another file");
         fs::rename("other.sgf", "r.sgf");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("r.sgf", c.file);
    if (c.whole) {
      ASSERT_TRUE(memo_.LoadWholeFromFile("r.sgf"));
    } else {
      memo_.LoadFromFile("r.sgf");
    }
    const std::string text = memo_.Text();
    if (c.then) c.then();
    std::size_t copied = 0;
    SetFileWriterFactory([&copied](std::string_view path) {
      return std::make_unique<CopyCountingWriter>(NewSystemFileWriter(path), copied);
    });
    memo_.SaveToFile("./NewFile/r.sgf");
    EXPECT_BYTES(ReadFile("NewFile/r.sgf"), text);
    EXPECT_EQ(copied, c.copied && kernel_copies ? text.size() : 0u);
    EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{"r.sgf"}));
    memo_.Clear();
  }
}

// Names up to the file system's 255 bytes save too, though the temporary file
// beside each has a longer name to fit in, and leave no temporary file behind.
TEST_P(SaveTest, SaveUnderNamesOfEveryLength) {
  fs::create_directory("NewFile");
  // "--" and 83 characters of "名人戦名人戦...": 247 bytes end inside a character.
  const std::string_view kanji[] = {"\xE5\x90\x8D", "\xE4\xBA\xBA", "\xE6\x88\xA6"};
  std::string utf8_255 = "--";
  for (int k = 0; k < 83; ++k) utf8_255 += kanji[k % 3];
  utf8_255 += ".sgf";
  const std::string names[] = {
      std::string(243, 'a') + ".sgf",  // 247 bytes: the whole name fits beside the suffix
      std::string(244, 'b') + ".sgf",  // 248 bytes: the first that does not
      std::string(251, 'c') + ".sgf",  // 255 bytes
      utf8_255,
      std::string(125, '\x95') + "\x5C" + std::string(125, '\x8A') + ".sgf",  // code page 932
  };
  std::set<std::string> saved;
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    ASSERT_LE(name.size(), 255u);
    memo_.SetText(name);
    memo_.SaveToFile("./NewFile/" + name);
    EXPECT_BYTES(ReadFile(fs::path("NewFile") / name), name);
    saved.insert(name);
    EXPECT_EQ(FolderListing("NewFile"), saved);
  }
}

TEST_P(SaveTest, SaveReplacesAnExistingFileAndALinkWithoutFollowingIt) {
  fs::create_directory("NewFile");
  WriteFile("NewFile/old.sgf", "an older and longer output");
  WriteFile("elsewhere.sgf", "not to be touched");
  fs::create_symlink("../elsewhere.sgf", "NewFile/link.sgf");
  memo_.SetText("new"s);
  memo_.SaveToFile("./NewFile/old.sgf");
  memo_.SaveToFile("./NewFile/link.sgf");
  EXPECT_BYTES(ReadFile("NewFile/old.sgf"), "new");
  EXPECT_FALSE(fs::is_symlink("NewFile/link.sgf"));
  EXPECT_BYTES(ReadFile("NewFile/link.sgf"), "new");
  EXPECT_BYTES(ReadFile("elsewhere.sgf"), "not to be touched");
  EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{"old.sgf", "link.sgf"}));
}

TEST_P(SaveTest, SaveGivesTheUsualPermissions) {
  fs::create_directory("NewFile");
  memo_.SetText("x"s);
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}}) {
    const mode_t previous = ::umask(mask);
    memo_.SaveToFile("./NewFile/r.sgf");
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat("NewFile/r.sgf", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
  }
}

TEST_P(SaveTest, SaveErrorsQuoteThePathAsPassed) {
  WriteFile("plain", "a plain file where a folder should be");
  fs::create_directory("NewFile");
  fs::create_directory("NewFile/folder.sgf");
  memo_.SetText("x"s);
  for (const std::string_view path :
       {"./Missing/r.sgf", "./plain/r.sgf", "./NewFile/folder.sgf", "./NewFile/"}) {
    SCOPED_TRACE(path);
    try {
      memo_.SaveToFile(path);
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
      EXPECT_BYTES(error.Message(), Message(EFCreateError::kTemplate, path));
    }
  }
  EXPECT_BYTES(ReadFile("plain"), "a plain file where a folder should be");
  EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{"folder.sgf"}));
}

// What comes to stand at the name while a save is written, where nothing
// stood when it began, is replaced as an earlier file would be, a link
// without following it; a name still free is taken. Nothing else is left.
TEST_P(SaveTest, SaveReplacesWhatAppearedAtTheNameMeanwhile) {
  const struct {
    const char* name;
    void (*appear)();
  } cases[] = {
      {"nothing", [] {}},
      {"a file", [] { WriteFile("NewFile/r.sgf", "made meanwhile"); }},
      {"a link", [] { fs::create_symlink("../elsewhere.sgf", "NewFile/r.sgf"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder folder;
    fs::create_directory("NewFile");
    WriteFile("elsewhere.sgf", "not to be touched");
    const auto writer = NewSystemFileWriter("./NewFile/r.sgf");
    ASSERT_EQ(writer->Write("the output"), 10u);
    c.appear();
    writer->Commit();
    EXPECT_FALSE(fs::is_symlink("NewFile/r.sgf"));
    EXPECT_BYTES(ReadFile("NewFile/r.sgf"), "the output");
    EXPECT_BYTES(ReadFile("elsewhere.sgf"), "not to be touched");
    EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{"r.sgf"}));
  }
}

// A save looks its folder up once, when it begins: whatever another process
// does to the folder's name while the output is written (the folder swapped
// for a link to the records' own folder, the file the output is made from
// linked in at the output's name), the record stays as it was and nothing
// else is left behind. The output goes to the folder it was begun in, or the
// save fails.
TEST_P(SaveTest, SaveStaysInItsFolderWhateverHappensMeanwhile) {
  const struct {
    const char* name;
    bool earlier_output;
    void (*meanwhile)();
    const char* output_in;  // nullptr: the save fails
  } cases[] = {
      {"NewFile swapped for a link to the records' folder", false,
       [] {
         fs::rename("NewFile", "Away");
         fs::create_directory_symlink(".", "NewFile");
       },
       "Away/r.sgf"},
      {"the same, over an earlier output", true,
       [] {
         fs::rename("NewFile", "Away");
         fs::create_directory_symlink(".", "NewFile");
       },
       "Away/r.sgf"},
      {"the record linked in at the output's name", false,
       [] { fs::create_hard_link("r.sgf", "NewFile/r.sgf"); }, nullptr},
      {"the record linked in over an earlier output", true,
       [] {
         fs::remove("NewFile/r.sgf");
         fs::create_hard_link("r.sgf", "NewFile/r.sgf");
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder folder;
    fs::create_directory("NewFile");
    WriteFile("r.sgf", "the record");
    if (c.earlier_output) WriteFile("NewFile/r.sgf", "the earlier output");
    FileIdentity record;
    memo_.LoadFromFile("r.sgf", &record);
    const auto writer = NewSystemFileWriter("./NewFile/r.sgf", record);
    ASSERT_EQ(writer->Write("the output"), 10u);
    c.meanwhile();
    if (c.output_in == nullptr) {
      EXPECT_THROW(writer->Commit(), EFCreateError);
    } else {
      writer->Commit();
      EXPECT_BYTES(ReadFile(c.output_in), "the output");
    }
    EXPECT_BYTES(ReadFile("r.sgf"), "the record");
    std::set<std::string> expected = {"r.sgf", "NewFile"};
    if (c.output_in != nullptr) expected.insert("Away");
    EXPECT_EQ(FolderListing("."), expected);
    if (c.output_in != nullptr) {
      EXPECT_EQ(FolderListing("Away"), (std::set<std::string>{"r.sgf"}));
    }
  }
}

// A file without any write permission is refused to every user, root
// included; a file that its owner may not write is refused to its owner, even
// where others may write it; a file of another user's that only its owner may
// write is refused to the others. The old output stays.
struct ReadOnlyCase {
  const char* name;
  fs::perms perms;
};

// Who saves over the file.
enum class Saver {
  kSelf,   // this process's user, the file's owner (root, in CI)
  kOwner,  // the file's owner, not root: the file made nobody's, saved by nobody (needs root)
  kOther,  // another user than the file's owner (needs root)
};

// Saves over NewFile/r.sgf, made with `perms`, as `saver`: the save must be
// refused. Another user saves in a child that has become that user.
void ExpectSaveRefused(TMemo& memo, const ReadOnlyCase& c, Saver saver) {
  SCOPED_TRACE(c.name);
  const uid_t nobody = 65534;
  fs::permissions(".", fs::perms::all);  // another user may make files here
  fs::create_directories("NewFile");
  fs::permissions("NewFile", fs::perms::all);
  WriteFile("NewFile/r.sgf", "kept");
  fs::permissions("NewFile/r.sgf", c.perms);
  memo.SetText("x"s);
  if (saver != Saver::kSelf) {
    if (saver == Saver::kOwner) {
      ASSERT_EQ(::chown("NewFile/r.sgf", nobody, nobody), 0);
    }
    // This process saves over a file of its own first, so that what it has
    // learnt of its user cannot stand for the child's.
    WriteFile("own.sgf", "own");
    memo.SaveToFile("./own.sgf");
    // The child's exit status says whether the save was refused.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(3);
      try {
        memo.SaveToFile("./NewFile/r.sgf");
      } catch (const EFCreateError&) {
        ::_exit(0);
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  } else {
    EXPECT_THROW(memo.SaveToFile("./NewFile/r.sgf"), EFCreateError);
  }
  // Readable by its owner again, and this process's once more.
  ASSERT_EQ(::chown("NewFile/r.sgf", ::geteuid(), ::getegid()), 0);
  fs::permissions("NewFile/r.sgf", fs::perms::owner_all);
  EXPECT_BYTES(ReadFile("NewFile/r.sgf"), "kept");
  EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{"r.sgf"}));
}

TEST_P(SaveTest, SaveRefusesAReadOnlyFileToItsOwner) {
  const ReadOnlyCase cases[] = {
      {"read-only", fs::perms::owner_read | fs::perms::others_read},
      {"no permissions at all", fs::perms::none},
  };
  for (const auto& c : cases) ExpectSaveRefused(memo_, c, Saver::kSelf);
  // Root may write such a file, so its owner must be another user there.
  ExpectSaveRefused(memo_,
                    {"writable by others but not its owner",
                     fs::perms::owner_read | fs::perms::group_write | fs::perms::others_write},
                    ::geteuid() == 0 ? Saver::kOwner : Saver::kSelf);
}

TEST_P(SaveTest, SaveRefusesAnotherUsersFileThatOnlyItsOwnerMayWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can save as another user";
  const ReadOnlyCase cases[] = {
      {"read-only", fs::perms::owner_read | fs::perms::others_read},
      {"writable by its owner only",
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read},
  };
  for (const auto& c : cases) ExpectSaveRefused(memo_, c, Saver::kOther);
}

// A save refuses to replace the file it was made from, whichever writer is
// installed: the file itself at the output's name, through a hard link or a
// folder link. A link at the output's name to that file is replaced, not
// followed, and so is an unrelated file.
TEST_P(SaveTest, SaveSparesTheFileItWasMadeFrom) {
  const struct {
    const char* name;
    const char* output;
    void (*arrange)();
    bool refused;
  } cases[] = {
      {"the file itself", "./r.sgf", [] {}, true},
      {"a hard link of it", "./NewFile/r.sgf",
       [] { fs::create_hard_link("r.sgf", "NewFile/r.sgf"); }, true},
      {"through a link to its folder", "./Back/r.sgf",
       [] { fs::create_directory_symlink(".", "Back"); }, true},
      {"a link to it at the output's name", "./NewFile/r.sgf",
       [] { fs::create_symlink("../r.sgf", "NewFile/r.sgf"); }, false},
      {"another file", "./NewFile/r.sgf", [] { WriteFile("NewFile/r.sgf", "other"); }, false},
  };
  for (const bool through_factory : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (through_factory ? ", a test writer" : ""));
      const TempFolder folder;
      fs::create_directory("NewFile");
      WriteFile("r.sgf", "the record");
      c.arrange();
      if (through_factory) {
        SetFileWriterFactory([](std::string_view path) { return NewSystemFileWriter(path); });
      }
      FileIdentity record;
      memo_.LoadFromFile("r.sgf", &record);
      EXPECT_TRUE(record.known);
      memo_.SetText("the output"s);
      if (c.refused) {
        try {
          memo_.SaveToFile(c.output, record);
          ADD_FAILURE() << "no error";
        } catch (const EFCreateError& error) {
          EXPECT_BYTES(error.Message(), Message(EFCreateError::kTemplate, c.output));
        }
        EXPECT_BYTES(ReadFile("r.sgf"), "the record");
      } else {
        memo_.SaveToFile(c.output, record);
        EXPECT_BYTES(ReadFile("r.sgf"), "the record");
        EXPECT_BYTES(ReadFile(c.output), "the output");
      }
      SetFileWriterFactory(nullptr);
    }
  }
}

TEST_P(SaveTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  fs::create_directory("NewFile");
  WriteFile("NewFile/r.sgf", "the earlier output");
  memo_.SetText("a new text that does not fit"s);
  for (const std::size_t budget : {0, 1, 27}) {
    SCOPED_TRACE(budget);
    SetFileWriterFactory([budget](std::string_view path) {
      return std::make_unique<FailingWriter>(NewSystemFileWriter(path), budget);
    });
    try {
      memo_.SaveToFile("./NewFile/r.sgf");
      ADD_FAILURE() << "no error";
    } catch (const EWriteError& error) {
      EXPECT_BYTES(error.Message(), EWriteError::kMessage);
    }
    EXPECT_BYTES(ReadFile("NewFile/r.sgf"), "the earlier output");
    EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{"r.sgf"}));
  }
  // With room for every byte the same writer saves.
  SetFileWriterFactory([](std::string_view path) {
    return std::make_unique<FailingWriter>(NewSystemFileWriter(path), 28);
  });
  memo_.SaveToFile("./NewFile/r.sgf");
  EXPECT_BYTES(ReadFile("NewFile/r.sgf"), "a new text that does not fit");
}

// A writer that takes part of a text at a time is given the rest until the
// whole text is written, whatever the size of the parts; where the room runs
// out part-way, the save fails as above.
TEST_P(SaveTest, WritesThatTakePartOfTheTextAreCarriedOn) {
  fs::create_directory("NewFile");
  WriteFile("NewFile/r.sgf", "the earlier output");
  const std::string text = "(;GM[1]C[\x83\x5C\x95\x5D];B[aa];W[bb])\r\n";
  memo_.SetText(text);
  const struct {
    std::size_t budget;
    std::size_t piece;
    std::size_t requests;  // 0: the save fails
  } cases[] = {
      {text.size(), 1, text.size()},
      {text.size(), 7, (text.size() + 6) / 7},
      {text.size(), text.size() - 1, 2},
      {text.size() - 1, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "piece " << c.piece << ", budget " << c.budget);
    std::size_t requests = 0;
    SetFileWriterFactory([&c, &requests](std::string_view path) {
      return std::make_unique<FailingWriter>(NewSystemFileWriter(path), c.budget, c.piece,
                                             &requests);
    });
    if (c.requests == 0) {
      EXPECT_THROW(memo_.SaveToFile("./NewFile/r.sgf"), EWriteError);
      EXPECT_BYTES(ReadFile("NewFile/r.sgf"), "the earlier output");
    } else {
      memo_.SaveToFile("./NewFile/r.sgf");
      EXPECT_EQ(requests, c.requests);
      EXPECT_BYTES(ReadFile("NewFile/r.sgf"), text);
      WriteFile("NewFile/r.sgf", "the earlier output");
    }
    EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{"r.sgf"}));
  }
}

}  // namespace
