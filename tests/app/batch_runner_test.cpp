// The headless batch runner as a program: its command line, its output and
// exit status, and a run over the real SGF records of the shared corpus.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "conversion/Capacities.h"
#include "support/TempFolder.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with `arguments` (already quoted for the shell) from the
// current folder; its output is caught in files outside that folder.
Outcome RunBatch(const std::string& arguments) {
  std::string capture = (fs::temp_directory_path() / "vantrel-runner-XXXXXX").string();
  if (mkdtemp(capture.data()) == nullptr) std::abort();
  const fs::path out = fs::path(capture) / "out";
  const fs::path err = fs::path(capture) / "err";
  const std::string command = "'" VANTREL_BATCH_PROGRAM "' " + arguments + " >'" + out.string() +
                              "' 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = ReadFile(out);
  outcome.err = ReadFile(err);
  fs::remove_all(capture);
  return outcome;
}

std::set<std::string> FolderListing(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST(BatchRunnerTest, Help) {
  TempFolder folder;
  for (const char* option : {"--help", "-h"}) {
    const Outcome run = RunBatch(option);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: vantrel2sgf-batch [FOLDER]"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Exit status: 0"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
  EXPECT_FALSE(fs::exists("NewFile"));
}

TEST(BatchRunnerTest, UsageErrors) {
  TempFolder folder;
  WriteFile("r.sgf", "(;GM[1];B[aa];W[bb])");
  for (const char* arguments : {"--frobnicate", ". .", "no-such-folder", "r.sgf"}) {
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

TEST(BatchRunnerTest, NothingToConvert) {
  TempFolder folder;
  const Outcome run = RunBatch("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "SGF File Count : 0\nNo SGF File To Convert !\n");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(fs::exists("NewFile"));
}

TEST(BatchRunnerTest, TheBundledSamplesInAnotherFolder) {
  TempFolder folder;
  fs::create_directory("records");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(VANTREL_SAMPLES_DIR)) {
    if (entry.path().extension() != ".sgf") continue;
    fs::copy_file(entry.path(), fs::path("records") / entry.path().filename());
    names.insert(entry.path().filename());
  }
  ASSERT_FALSE(names.empty());
  const Outcome run = RunBatch("records");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "SGF File Count : " + std::to_string(names.size()) + "\nConvert OK.  bye-bye.\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FolderListing("records/NewFile"), names);
  EXPECT_FALSE(fs::exists("NewFile"));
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

// The real SGF records of the corpus, copied flat into one folder, each name
// prefixed with its sub-folder (two names repeat across sub-folders).
class CorpusTest : public ::testing::Test {
 protected:
  static constexpr std::string_view kOverCapacity[] = {
      "libsgfcplusplus__deep-game-tree.sgf",
      "littlego__Illegal_games__too-many-moves.sgf",
  };

  void SetUp() override {
    if (!fs::is_directory(VANTREL_CORPUS_DIR)) {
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

TEST_F(CorpusTest, EveryRecordWithinTheCapacitiesEndsInNewFile) {
  std::set<std::string> names = FolderListing("all");
  for (std::string_view name : kOverCapacity) {
    ASSERT_EQ(names.erase(std::string(name)), 1u) << name;
    fs::remove(fs::path("all") / name);
  }
  ASSERT_LE(names.size(), 500u);
  const Outcome run = RunBatch("all");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "SGF File Count : " + std::to_string(names.size()) + "\nConvert OK.  bye-bye.\n");
  EXPECT_EQ(FolderListing("all/NewFile"), names);
}

TEST_F(CorpusTest, ARecordBeyondTheCapacitiesStopsTheBatchAndIsNamed) {
  const std::set<std::string_view> capacity_messages = {
      capacity::kTooManyBranches, capacity::kTooManyMoves, capacity::kCommentTooLong,
      capacity::kTooManyCommentBytes, capacity::kMoveNumberTooHigh};
  for (std::string_view name : kOverCapacity) {
    SCOPED_TRACE(name);
    const fs::path alone = fs::path("alone") / name;
    fs::create_directories(alone);
    fs::copy_file(fs::path("all") / name, alone / name);
    const Outcome run = RunBatch("'" + alone.string() + "'");
    EXPECT_EQ(run.status, 1);
    // The message, a full stop, and the record file's name on a line of its own.
    const std::size_t stop = run.err.find(".\n");
    ASSERT_NE(stop, std::string::npos) << run.err;
    EXPECT_TRUE(capacity_messages.count(std::string_view(run.err).substr(0, stop))) << run.err;
    EXPECT_EQ(run.err.substr(stop + 2), std::string(name) + "\n");
    EXPECT_FALSE(fs::exists(alone / "NewFile" / name));
  }
}

}  // namespace
