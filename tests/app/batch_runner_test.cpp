// The headless batch runner as a program: its command line, its output and
// exit status, and a run over the real SGF records of the shared corpus.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BatchProgram.h"
#include "support/TempFolder.h"
#include "support/WithoutReadRights.h"

namespace {

using testing_support::FolderListing;
using testing_support::Outcome;
using testing_support::ReadFile;
using testing_support::RunBatch;
using testing_support::TempFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// Starts the program on `folder` with its standard output on `out` and its
// standard error and input on /dev/null.
pid_t SpawnBatch(const std::string& folder, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = VANTREL_BATCH_PROGRAM;
  std::string argument = folder;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Whether the process holds SIGTERM back, as a save does while it commits
// (it then finishes the save before the signal ends it).
bool HoldsTerminatingSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigBlk:", 0) == 0) {
      return ((std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
    }
  }
  return false;
}

// Whether the process has a file of a "NewFile" folder open: it is saving.
bool SavingIntoNewFile(pid_t pid) {
  std::error_code error;
  fs::directory_iterator descriptors("/proc/" + std::to_string(pid) + "/fd", error);
  for (; !error && descriptors != fs::directory_iterator(); descriptors.increment(error)) {
    std::error_code unreadable;
    const fs::path target = fs::read_symlink(descriptors->path(), unreadable);
    if (!unreadable && target.string().find("/NewFile/") != std::string::npos) return true;
  }
  return false;
}

TEST(BatchRunnerTest, Help) {
  TempFolder folder;
  for (const char* option : {"--help", "-h"}) {
    const Outcome run = RunBatch(option);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: vantrel2sgf-batch [--verbose] [--utf8] [--] [FOLDER]"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Exit status: 0"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
  EXPECT_FALSE(fs::exists("NewFile"));
}

TEST(BatchRunnerTest, Version) {
  const Outcome run = RunBatch("--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "vantrel2sgf-batch " VANTREL_EXPECTED_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

TEST(BatchRunnerTest, UsageErrors) {
  TempFolder folder;
  WriteFile("r.sgf", "(;GM[1];B[aa];W[bb])");
  for (const char* arguments :
       {"--frobnicate", ". .", "no-such-folder", "r.sgf", "-", "-x", "-- --utf8", "-- . ."}) {
    SCOPED_TRACE(arguments);
    const Outcome run = RunBatch(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("vantrel2sgf-batch: ", 0), 0u) << run.err;
  }
  EXPECT_NE(RunBatch("no-such-folder").err.find("cannot enter folder 'no-such-folder'"),
            std::string::npos);
  EXPECT_FALSE(fs::exists("NewFile"));
}

// A folder whose record files cannot be listed (no read right, as another
// user meets it) is no folder with nothing to convert: the folder and the
// system's reason on standard error, status 2, nothing counted.
TEST(BatchRunnerTest, AFolderThatCannotBeReadEndsItWithStatus2) {
  TempFolder folder;
  fs::create_directory("locked");
  WriteFile("locked/r.sgf", "(;GM[1];B[aa];W[bb])");
  ASSERT_EQ(chmod("locked", 0311), 0);
  const std::string locked = (folder.Path() / "locked").string();
  for (const std::string arguments : {"locked", "-- locked", "--utf8 --verbose locked"}) {
    SCOPED_TRACE(arguments);
    const Outcome run = RunBatch(arguments, testing_support::kWithoutReadRights);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "vantrel2sgf-batch: cannot read folder '" + locked + "': Permission denied\n");
  }
  ASSERT_EQ(chmod("locked", 0755), 0);
  EXPECT_FALSE(fs::exists("locked/NewFile"));
}

TEST(BatchRunnerTest, NothingToConvert) {
  TempFolder folder;
  const Outcome run = RunBatch("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "SGF File Count : 0\nNo SGF File To Convert !\n");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(fs::exists("NewFile"));
}

// The bundled samples, converted byte for byte as tests/samples/NewFile holds
// them, into the folder named on the command line.
TEST(BatchRunnerTest, TheBundledSamplesInAnotherFolder) {
  const struct {
    const char* option;
    const char* outputs;  // what NewFile must hold, file for file
  } cases[] = {
      {"", VANTREL_SAMPLE_OUTPUTS_DIR},
      {"--utf8 ", VANTREL_SAMPLE_OUTPUTS_DIR "-utf8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    TempFolder folder;
    fs::create_directory("records");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(VANTREL_SAMPLES_DIR)) {
      if (entry.path().extension() != ".sgf") continue;
      fs::copy_file(entry.path(), fs::path("records") / entry.path().filename());
      names.insert(entry.path().filename());
    }
    ASSERT_FALSE(names.empty());
    const Outcome run = RunBatch(std::string(c.option) + "records");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "SGF File Count : " + std::to_string(names.size()) + "\nConvert OK.  bye-bye.\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(FolderListing("records/NewFile"), names);
    for (const std::string& name : names) {
      EXPECT_EQ(ReadFile(fs::path("records/NewFile") / name), ReadFile(fs::path(c.outputs) / name))
          << name;
    }
    EXPECT_FALSE(fs::exists("NewFile"));
  }
}

// --utf8: an output that is no code page 932 is saved in its own bytes, and
// standard error names it readably with the offset of the byte not read; the
// batch goes on and ends as usual.
TEST(BatchRunnerTest, Utf8TellsOfAnOutputSavedInItsOwnBytes) {
  TempFolder folder;
  WriteFile("\x95\x5C.sgf", "(;GM[1]C[\x80];B[aa];W[bb])");  // 表.sgf in code page 932
  WriteFile("fine.sgf", "(;GM[1]C[\x95\x5C];B[aa];W[bb])");
  const Outcome run = RunBatch("--utf8");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "SGF File Count : 2\nConvert OK.  bye-bye.\n");
  EXPECT_EQ(run.err,
            "vantrel2sgf-batch: 表.sgf: byte 9 of the output begins no Shift-JIS character; "
            "saved as it is, not as UTF-8\n");
  EXPECT_EQ(ReadFile("NewFile/\x95\x5C.sgf"), "(;GM[1]C[\x80];B[aa];W[bb])");
  EXPECT_EQ(ReadFile("NewFile/fine.sgf"), "(;CA[UTF-8]GM[1]C[表];B[aa];W[bb])");
}

// --utf8 reads a record from the charset it declares: one that declares Big5
// but holds a byte no Big5 character begins with is saved in its own bytes,
// named with that charset; the batch ends as usual.
TEST(BatchRunnerTest, Utf8TellsOfARecordNotInTheCharsetItDeclares) {
  TempFolder folder;
  WriteFile("big5.sgf", "(;CA[Big5]C[ok\xFF];B[aa];W[bb])");
  WriteFile("latin.sgf", "(;CA[ISO-8859-1]C[Tr\xE8s];B[aa];W[bb])");
  const Outcome run = RunBatch("--utf8");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "SGF File Count : 2\nConvert OK.  bye-bye.\n");
  EXPECT_EQ(run.err,
            "vantrel2sgf-batch: big5.sgf: byte 14 of the output begins no Big5 character; "
            "saved as it is, not as UTF-8\n");
  EXPECT_EQ(ReadFile("NewFile/big5.sgf"), "(;CA[Big5]C[ok\xFF];B[aa];W[bb])");
  EXPECT_EQ(ReadFile("NewFile/latin.sgf"), "(;CA[UTF-8]C[Très];B[aa];W[bb])");
}

TEST(BatchRunnerTest, AnErrorGoesToStandardErrorInUtf8) {
  TempFolder folder;
  WriteFile("r.sgf", "(;GM[1];B[aa];W[bb])");
  WriteFile("NewFile", "a plain file");
  const Outcome run = RunBatch("");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "SGF File Count : 1\nPlaese wait a moment ~~ \n");
  EXPECT_EQ(run.err, "ファイル ./NewFile/r.sgf を作成できません.\n");
}

// The record files of the current folder in the order the system lists them,
// which is the order the window's search finds them in.
std::vector<std::string> ListedRecordFiles() {
  std::vector<std::string> names;
  DIR* folder = ::opendir(".");
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.ends_with(".sgf")) names.push_back(name);
  }
  ::closedir(folder);
  return names;
}

// --verbose: a line per record file between the count and the status line,
// in the order the batch takes them (from the last record file the folder
// lists to the first); without it, none.
TEST(BatchRunnerTest, VerboseTellsWhatBecameOfEachRecordFileInTheBatchsOrder) {
  TempFolder folder;
  const struct {
    const char* name;
    std::string record;
    const char* line;  // what --verbose says of it
  } records[] = {
      {"vantrel.sgf", "(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])", "converted: vantrel.sgf"},
      {"tree.sgf", "(;GM[1];B[pd](;W[dd])(;W[dp]))",
       "copied as already in tree notation: tree.sgf"},
      {"\x8A\xFB\x95\x88.sgf", "(;GM[1];B[aa])", "converted: 棋譜.sgf"},  // 棋譜 in code page 932
      {"a.sgf", "(;GM[1];B[aa];W[bb])", "converted: a.sgf"},
      {"z.sgf", "(;GM[1]\r\n(;B[aa])\r\n(;B[bb])\r\n)",
       "copied as already in tree notation: z.sgf"},
      // No SGF: a word outside any value, converted or saved by the marks.
      {"word.sgf", "(;GM[1];B[aa]word!;W[bb])",
       "converted by its marks alone, as it cannot be read as SGF: word.sgf"},
      {"note.sgf", "(;GM[1]C[x] !)", "copied as loaded, as it cannot be read as SGF: note.sgf"},
      {"utf16.sgf", std::string("(\0;\0B\0[\0a\0a\0]\0)\0", 16),
       "saved whole, as it holds a zero byte: utf16.sgf"},
  };
  std::map<std::string, std::string> line_of;
  for (const auto& r : records) {
    WriteFile(r.name, r.record);
    line_of[r.name] = r.line;
  }
  const std::vector<std::string> listed = ListedRecordFiles();
  ASSERT_EQ(listed.size(), std::size(records));
  std::string expected = "SGF File Count : 8\n";
  for (auto name = listed.rbegin(); name != listed.rend(); ++name) {
    expected += line_of.at(*name) + "\n";
  }
  expected += "Convert OK.  bye-bye.\n";

  const Outcome quiet = RunBatch("");
  EXPECT_EQ(quiet.out, "SGF File Count : 8\nConvert OK.  bye-bye.\n");
  const Outcome run = RunBatch("--verbose");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, expected);
}

// The record file an error stopped on is the last line before the status
// line, with the error box's message; the box itself still goes to standard
// error.
TEST(BatchRunnerTest, VerboseNamesTheRecordFileAnErrorStoppedOn) {
  const struct {
    const char* record;
    std::string line;
    std::string err;
  } cases[] = {
      {"(;GM[1];B[aa];W[)", "error: r.sgf: 範囲チェックエラー.", "範囲チェックエラー.\nr.sgf\n"},
      {nullptr, "error: r.sgf: ファイル ./NewFile/r.sgf を作成できません.",
       "ファイル ./NewFile/r.sgf を作成できません.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TempFolder folder;
    WriteFile("r.sgf", c.record != nullptr ? c.record : "(;GM[1];B[aa];W[bb])");
    if (c.record == nullptr) WriteFile("NewFile", "a plain file");
    const Outcome run = RunBatch("--verbose .");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "SGF File Count : 1\n" + c.line + "\nPlaese wait a moment ~~ \n");
    EXPECT_EQ(run.err, c.err);
  }
}

// A record in the Vantrel layout that names itself by `tag` in its game name,
// beside the bytes its output must hold: a record saved under another record's
// name shows.
struct TaggedRecord {
  std::string in;
  std::string out;
};
TaggedRecord RecordTagged(const std::string& tag) {
  return {"(;GM[1]GN[" + tag + "];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])",
          "(;GM[1]GN[" + tag + "];B[pd];W[dd]\r\n(;B[pp];W[dp])\r\n(;B[dp];W[pp])\r\n)"};
}

// Names that are long, not ASCII, or not UTF-8 at all.
std::vector<std::string> SpecialNames() {
  // "第12期名人戦" eleven times and "第一局": 200 bytes of UTF-8 with ".sgf".
  std::string name_200;
  for (int k = 0; k < 11; ++k) {
    name_200 +=
        "\xE7\xAC\xAC"
        "12\xE6\x9C\x9F\xE5\x90\x8D\xE4\xBA\xBA\xE6\x88\xA6";
  }
  name_200 += "\xE7\xAC\xAC\xE4\xB8\x80\xE5\xB1\x80.sgf";
  // "名人戦" to the brim, then "-": 255 bytes, the most a Linux name holds.
  std::string name_255;
  while (name_255.size() + 9 <= 251) name_255 += "\xE5\x90\x8D\xE4\xBA\xBA\xE6\x88\xA6";
  name_255 += std::string(251 - name_255.size(), '-') + ".sgf";
  // "棋譜表.sgf" in code page 932, the last second byte a backslash.
  const std::string shift_jis = "\x8A\xFB\x95\x88\x95\x5C.sgf";
  return {name_200, name_255, shift_jis};
}

// Writes the special names and numbered ones up to `total` record files into
// `folder`; answers each name with the record it holds.
std::map<std::string, TaggedRecord> WriteRecordFolder(const fs::path& folder, int total) {
  fs::create_directory(folder);
  std::map<std::string, TaggedRecord> records;
  for (const std::string& name : SpecialNames()) {
    records.emplace(name, RecordTagged(std::to_string(records.size())));
  }
  while (static_cast<int>(records.size()) < total) {
    const std::string tag = std::to_string(records.size());
    records.emplace("r" + tag + ".sgf", RecordTagged(tag));
  }
  for (const auto& [name, record] : records) WriteFile(folder / name, record.in);
  return records;
}

// Every output is the converted record of the input file of its name.
void ExpectOutputsOf(const fs::path& folder, const std::map<std::string, TaggedRecord>& records,
                     const std::set<std::string>& outputs) {
  for (const std::string& name : outputs) {
    const auto record = records.find(name);
    ASSERT_NE(record, records.end()) << "an output no record file has: " << name;
    EXPECT_EQ(ReadFile(folder / "NewFile" / name), record->second.out) << name;
  }
}

TEST(BatchRunnerTest, NamesOfAnyLengthAndBytes) {
  TempFolder folder;
  ASSERT_EQ(SpecialNames()[0].size(), 200u);
  ASSERT_EQ(SpecialNames()[1].size(), 255u);
  const auto records = WriteRecordFolder("few", 6);
  const Outcome run = RunBatch("few");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "SGF File Count : 6\nConvert OK.  bye-bye.\n");
  EXPECT_EQ(run.err, "");
  const std::set<std::string> outputs = FolderListing("few/NewFile");
  EXPECT_EQ(outputs.size(), 6u);
  for (const std::string& name : SpecialNames()) EXPECT_TRUE(outputs.count(name)) << name;
  ExpectOutputsOf("few", records, outputs);
}

// The first 500 record files the search finds are converted, whichever they
// are; one line on standard error says how many were left out.
TEST(BatchRunnerTest, RecordFilesBeyond500AreLeftOutAndCounted) {
  const struct {
    int total;
    const char* err;
  } cases[] = {
      {501,
       "vantrel2sgf-batch: 1 record file left out: at most 500 are taken, the first 500 found\n"},
      {512,
       "vantrel2sgf-batch: 12 record files left out: at most 500 are taken, the first 500 "
       "found\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    TempFolder folder;
    const auto records = WriteRecordFolder("many", c.total);
    fs::create_directory("many/folder.sgf");  // neither taken nor counted
    const Outcome run = RunBatch("many");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "SGF File Count : 500\nConvert OK.  bye-bye.\n");
    EXPECT_EQ(run.err, c.err);
    const std::set<std::string> outputs = FolderListing("many/NewFile");
    EXPECT_EQ(outputs.size(), 500u);
    ExpectOutputsOf("many", records, outputs);
  }
}

// The name under an error reads right on standard error, one line whatever
// bytes it holds.
TEST(BatchRunnerTest, AnErrorNamesTheRecordFileReadably) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"\xE6\xA3\x8B\xE8\xAD\x9C.sgf", "棋譜.sgf"},  // UTF-8
      {"\x8A\xFB\x95\x88.sgf", "棋譜.sgf"},          // code page 932
      {"\xFF\xFEx.sgf", "\\xFF\\xFEx.sgf"},          // neither
      {"cut\nshort.sgf", "cut\\x0Ashort.sgf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    TempFolder folder;
    WriteFile(c.name, "(;GM[1];B[aa];W[)");  // a move cut off by the end of the text
    const Outcome run = RunBatch("");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "SGF File Count : 1\nPlaese wait a moment ~~ \n");
    EXPECT_EQ(run.err, "範囲チェックエラー.\n" + c.shown + "\n");
  }
}

// A reader that has gone before the first line (`vantrel2sgf-batch | head -0`)
// does not stop the batch: every output is written and the status is 0.
TEST(BatchRunnerTest, AClosedStandardOutputDoesNotStopTheBatch) {
  TempFolder folder;
  std::set<std::string> names;
  for (int k = 0; k < 20; ++k) {
    names.insert("r" + std::to_string(k) + ".sgf");
    WriteFile("r" + std::to_string(k) + ".sgf", "(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])");
  }
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const pid_t pid = SpawnBatch(".", ends[1]);
  ::close(ends[1]);
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(FolderListing("NewFile"), names);
  for (const std::string& name : names) {
    EXPECT_EQ(ReadFile(fs::path("NewFile") / name),
              "(;GM[1];B[pd];W[dd]\r\n(;B[pp];W[dp])\r\n(;B[dp];W[pp])\r\n)");
  }
}

// The program killed while it saves a large record: nothing is left in
// "NewFile" but the earlier output, whole, and the program ends as the signal
// ends it.
TEST(BatchRunnerTest, KilledDuringASaveLeavesNothingBehind) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempFolder folder;
    fs::create_directory("NewFile");
    WriteFile("NewFile/big.sgf", "the earlier output");
    bool caught = false;
    int status = 0;
    // A record saved as loaded; larger on each try, should a save end before
    // it is seen. Once a save is seen the program is stopped, and the signal
    // is sent only if the save is still writing then: a save of a few
    // milliseconds may well be over by the time a signal could land.
    for (std::size_t size = 16 << 20; !caught && size <= (256u << 20); size *= 2) {
      WriteFile("NewFile/big.sgf", "the earlier output");
      WriteFile("big.sgf", "(;GM[1]C[" + std::string(size, 'x') + "])");
      const int out = ::open("/dev/null", O_WRONLY);
      const pid_t pid = SpawnBatch(".", out);
      ::close(out);
      ASSERT_GT(pid, 0);
      while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (!SavingIntoNewFile(pid)) continue;
        ::kill(pid, SIGSTOP);
        ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
        if (!WIFSTOPPED(status)) break;  // it ended first
        // Still writing: the file open, and not yet committing (the commit
        // holds these signals back until the file is renamed in).
        if (SavingIntoNewFile(pid) && !HoldsTerminatingSignals(pid) &&
            FolderListing("NewFile") == std::set<std::string>{"big.sgf"} &&
            fs::file_size("NewFile/big.sgf") == std::string("the earlier output").size()) {
          ::kill(pid, signal_number);
          caught = true;
        }
        ::kill(pid, SIGCONT);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        break;
      }
    }
    ASSERT_TRUE(caught) << "every save ended before it was seen";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << "status " << status;
    EXPECT_EQ(FolderListing("NewFile"), (std::set<std::string>{"big.sgf"}));
    EXPECT_EQ(ReadFile("NewFile/big.sgf"), "the earlier output");
  }
}

// A record beyond a capacity stops the batch before anything of it is saved,
// and the error box names the record file on a line under the message.
TEST(BatchRunnerTest, ARecordBeyondACapacityStopsTheBatchAndIsNamed) {
  TempFolder folder;
  // 150 variations side by side after Black's first move: with the main line,
  // one line of play more than a record holds.
  std::string record = "(;GM[1];B[pd]";
  for (int k = 0; k < 150; ++k) record += "(;W[dd])";
  WriteFile("wide.sgf", record + ";W[dp])");
  const Outcome run = RunBatch("");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "SGF File Count : 1\nPlaese wait a moment ~~ \n");
  EXPECT_EQ(run.err,
            "Too many lines of play: a record holds at most 150 games and variations.\n"
            "wide.sgf\n");
  EXPECT_FALSE(fs::exists("NewFile/wide.sgf"));
}

// The SHA-256 of `bytes` in lowercase hexadecimal, as sha256sum writes it.
std::string Sha256(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    return "(no SHA-256)";
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int k = 0; k < size; ++k) {
    hex += kDigits[digest[k] >> 4];
    hex += kDigits[digest[k] & 0xF];
  }
  return hex;
}

// The SHA-256 each corpus record's output must have, by record name, from
// corpus-outputs.sha256 (lines "<sha256>  <record name>", sorted by name, as
// scripts/corpus-hashes.sh writes them). A line out of that form, out of order
// or naming a record twice is a failure.
std::map<std::string, std::string> ListedOutputHashes() {
  std::map<std::string, std::string> hashes;
  std::istringstream list(ReadFile(VANTREL_CORPUS_HASHES));
  std::string last;
  int number = 0;
  for (std::string line; std::getline(list, line);) {
    ++number;
    const bool hex = line.size() > 66 && line.find_first_not_of("0123456789abcdef") == 64;
    if (!hex || line.compare(64, 2, "  ") != 0) {
      ADD_FAILURE() << VANTREL_CORPUS_HASHES ":" << number
                    << ": not \"<sha256>  <record name>\": " << line;
      continue;
    }
    const std::string name = line.substr(66);
    if (name <= last) {
      ADD_FAILURE() << VANTREL_CORPUS_HASHES ":" << number << ": " << name
                    << (name == last ? " listed twice" : " out of order");
    }
    hashes[name] = line.substr(0, 64);
    last = name;
  }
  return hashes;
}

// The real SGF records of the corpus, copied flat into one folder, each name
// prefixed with its sub-folder (two names repeat across sub-folders). Without
// the corpus these tests show as skipped, or fail where VANTREL_REQUIRE_CORPUS
// is 1, as the test command sets it.
class CorpusTest : public ::testing::Test {
 protected:
  // The records beyond the capacities, with the first line of the error box
  // each gives.
  static constexpr struct {
    std::string_view name;
    std::string_view message;
  } kOverCapacity[] = {
      {"libsgfcplusplus__deep-game-tree.sgf",
       "Too many moves in one line of play: a game or variation holds at most 499 moves"},
      {"littlego__Illegal_games__too-many-moves.sgf",
       "Too many moves in one line of play: a game or variation holds at most 499 moves"},
  };

  void SetUp() override {
    if (!fs::is_directory(VANTREL_CORPUS_DIR)) {
      const char* required = std::getenv("VANTREL_REQUIRE_CORPUS");
      if (required != nullptr && std::string_view(required) == "1") {
        FAIL() << "no corpus at " VANTREL_CORPUS_DIR " (VANTREL_REQUIRE_CORPUS=1)";
      }
      GTEST_SKIP() << "no corpus at " VANTREL_CORPUS_DIR;
    }
    fs::create_directory(folder_.Path() / "all");
    for (const auto& entry : fs::recursive_directory_iterator(VANTREL_CORPUS_DIR)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".sgf") continue;
      const std::string flat =
          entry.path().parent_path().filename().string() + "__" + entry.path().filename().string();
      fs::copy_file(entry.path(), folder_.Path() / "all" / flat);
    }
  }

  TempFolder folder_;
};

// Every record within the capacities ends in NewFile under its own name, in
// the bytes corpus-outputs.sha256 gives the SHA-256 of. Each record whose
// output differs, each listed record with no output and each output not listed
// is named.
TEST_F(CorpusTest, EveryRecordWithinTheCapacitiesEndsInNewFile) {
  std::set<std::string> names = FolderListing("all");
  for (const auto& record : kOverCapacity) {
    ASSERT_EQ(names.erase(std::string(record.name)), 1u) << record.name;
    fs::remove(fs::path("all") / record.name);
  }
  ASSERT_LE(names.size(), 500u);
  ASSERT_TRUE(fs::is_regular_file(VANTREL_CORPUS_HASHES)) << "no list at " VANTREL_CORPUS_HASHES;
  const std::map<std::string, std::string> listed = ListedOutputHashes();
  const Outcome run = RunBatch("all");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "SGF File Count : " + std::to_string(names.size()) + "\nConvert OK.  bye-bye.\n");
  const std::set<std::string> outputs = FolderListing("all/NewFile");
  EXPECT_EQ(outputs, names);

  int differing = 0;
  for (const std::string& name : outputs) {
    const std::string hash = Sha256(ReadFile(fs::path("all/NewFile") / name));
    const auto want = listed.find(name);
    if (want == listed.end()) {
      ++differing;
      ADD_FAILURE() << name << ": an output the list does not hold (SHA-256 " << hash << ")";
    } else if (hash != want->second) {
      ++differing;
      ADD_FAILURE() << name << ": the output differs from the list (SHA-256 " << hash << ", listed "
                    << want->second << ")";
    }
  }
  for (const auto& [name, hash] : listed) {
    if (outputs.count(name) == 0) {
      ++differing;
      ADD_FAILURE() << name << ": listed, but there is no output of that name";
    }
  }
  EXPECT_EQ(differing, 0)
      << "outputs unlike " VANTREL_CORPUS_HASHES
         "; if a mended fault changes them on purpose, "
         "regenerate it with scripts/corpus-hashes.sh and give the reason in the commit message";
}

TEST_F(CorpusTest, ARecordBeyondTheCapacitiesStopsTheBatchAndIsNamed) {
  for (const auto& record : kOverCapacity) {
    SCOPED_TRACE(record.name);
    const fs::path alone = fs::path("alone") / record.name;
    fs::create_directories(alone);
    fs::copy_file(fs::path("all") / record.name, alone / record.name);
    const Outcome run = RunBatch("'" + alone.string() + "'");
    EXPECT_EQ(run.status, 1);
    // The message, a full stop, and the record file's name on a line of its own.
    EXPECT_EQ(run.err, std::string(record.message) + ".\n" + std::string(record.name) + "\n");
    EXPECT_FALSE(fs::exists(alone / "NewFile" / record.name));
  }
}

}  // namespace
