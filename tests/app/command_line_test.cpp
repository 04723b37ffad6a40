// The programs' command line: what each takes, what it answers and how it
// complains, and the folder it works in afterwards.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

constexpr ProgramDescription kWindow{"vantrel2sgf", "window usage\n", /*takes_verbose=*/false,
                                     /*takes_choose_folder=*/true};
constexpr ProgramDescription kBatch{"vantrel2sgf-batch", "batch usage\n", true};

// What a stream caught.
std::string Caught(std::FILE* stream) {
  std::string text;
  std::rewind(stream);
  for (int c; (c = std::fgetc(stream)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(stream);
  return text;
}

TEST(CommandLineTest, ReadsAndAnswers) {
  const std::string version = VANTREL_EXPECTED_VERSION;
  const struct {
    const ProgramDescription& program;
    std::vector<std::string> arguments;
    std::optional<int> status;  // none: the program goes on
    const char* folder;         // the folder it works in then, under the test's
    bool verbose;
    bool utf8;
    bool choose_folder;
    std::string out;
    std::string err;
  } cases[] = {
      {kWindow, {}, std::nullopt, ".", false, false, false, "", ""},
      {kWindow, {"records"}, std::nullopt, "records", false, false, false, "", ""},
      {kWindow, {"records/"}, std::nullopt, "records", false, false, false, "", ""},
      // "--" ends the options: a folder named "-" or "--utf8" follows it.
      {kWindow, {"--", "-"}, std::nullopt, "-", false, false, false, "", ""},
      {kBatch, {"--utf8", "--", "--utf8"}, std::nullopt, "--utf8", false, true, false, "", ""},
      {kWindow, {"--"}, std::nullopt, ".", false, false, false, "", ""},
      {kBatch,
       {"--", "--help"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf-batch: cannot enter folder '--help': No such file or directory\n"
       "Try 'vantrel2sgf-batch --help'.\n"},
      // Anything else that begins with "-" is no folder; shown as names are.
      {kWindow,
       {"-"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf: unknown option '-'\nTry 'vantrel2sgf --help'.\n"},
      {kBatch,
       {"-x", "records"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf-batch: unknown option '-x'\nTry 'vantrel2sgf-batch --help'.\n"},
      {kWindow,
       {"--\x1b]0;owned\x07"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf: unknown option '--\\x1B]0;owned\\x07'\nTry 'vantrel2sgf --help'.\n"},
      {kBatch,
       {"-platform", "offscreen"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf-batch: unknown option '-platform'\nTry 'vantrel2sgf-batch --help'.\n"},
      // --help answers whatever else is wrong, but not after "--".
      {kBatch, {"-x", "--help"}, 0, ".", false, false, false, "batch usage\n", ""},
      {kBatch, {"--verbose", "records"}, std::nullopt, "records", true, false, false, "", ""},
      {kBatch, {"records", "--verbose"}, std::nullopt, "records", true, false, false, "", ""},
      {kBatch, {"--utf8", "records"}, std::nullopt, "records", false, true, false, "", ""},
      {kWindow, {"records", "--utf8"}, std::nullopt, "records", false, true, false, "", ""},
      {kWindow, {"--utf8"}, std::nullopt, ".", false, true, false, "", ""},
      {kWindow, {"--help"}, 0, ".", false, false, false, "window usage\n", ""},
      {kBatch, {"-h"}, 0, ".", false, false, false, "batch usage\n", ""},
      {kWindow, {"--version"}, 0, ".", false, false, false, "vantrel2sgf " + version + "\n", ""},
      {kBatch,
       {"missing", "--version"},
       0,
       ".",
       false,
       false,
       false,
       "vantrel2sgf-batch " + version + "\n",
       ""},
      {kWindow,
       {"--verbose"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf: unknown option '--verbose'\nTry 'vantrel2sgf --help'.\n"},
      {kBatch,
       {"records", "records"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf-batch: one folder at most\nTry 'vantrel2sgf-batch --help'.\n"},
      {kWindow,
       {"missing"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf: cannot enter folder 'missing': No such file or directory\n"
       "Try 'vantrel2sgf --help'.\n"},
      {kWindow,
       {"r.sgf"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf: cannot enter folder 'r.sgf': Not a directory\n"
       "Try 'vantrel2sgf --help'.\n"},
      {kBatch,
       {"\xFF.sgf"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf-batch: cannot enter folder '\\xFF.sgf': No such file or directory\n"
       "Try 'vantrel2sgf-batch --help'.\n"},
      // --choose-folder: the window's own; a folder given is entered as ever.
      {kWindow, {"--choose-folder"}, std::nullopt, ".", false, false, true, "", ""},
      {kWindow,
       {"--choose-folder", "records"},
       std::nullopt,
       "records",
       false,
       false,
       true,
       "",
       ""},
      {kWindow,
       {"records", "--utf8", "--choose-folder"},
       std::nullopt,
       "records",
       false,
       true,
       true,
       "",
       ""},
      {kWindow,
       {"--choose-folder", "missing"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf: cannot enter folder 'missing': No such file or directory\n"
       "Try 'vantrel2sgf --help'.\n"},
      {kBatch,
       {"--choose-folder"},
       2,
       ".",
       false,
       false,
       false,
       "",
       "vantrel2sgf-batch: unknown option '--choose-folder'\n"
       "Try 'vantrel2sgf-batch --help'.\n"},
  };
  for (const auto& c : cases) {
    std::string command(c.program.name);
    for (const std::string& argument : c.arguments) command += " " + argument;
    SCOPED_TRACE(command);
    TempFolder folder;
    fs::create_directory("records");
    fs::create_directory("-");
    fs::create_directory("--utf8");
    testing_support::WriteFile("r.sgf", "(;B[aa])");
    std::vector<char*> argv;
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    const ProgramStreams streams{std::tmpfile(), std::tmpfile()};
    ASSERT_NE(streams.out, nullptr);
    ASSERT_NE(streams.err, nullptr);
    ProgramArguments read;
    std::optional<int> status = ReadCommandLine(c.program, argv, read, streams);
    if (!status && read.folder != nullptr)
      status = EnterGivenFolder(c.program, read.folder, streams);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(Caught(streams.out), c.out);
    EXPECT_EQ(Caught(streams.err), c.err);
    EXPECT_EQ(fs::current_path(), fs::canonical(folder.Path() / c.folder));
    if (!c.status) {
      EXPECT_EQ(read.verbose, c.verbose);
      EXPECT_EQ(read.utf8, c.utf8);
      EXPECT_EQ(read.choose_folder, c.choose_folder);
    }
  }
}

// The folder chosen in the window program's folder chooser, a full path, is
// entered as a folder given on the command line is.
TEST(CommandLineTest, EntersAFolder) {
  const struct {
    const char* folder;  // under the test's
    const char* error;   // none: entered
  } cases[] = {
      {"records", nullptr},
      {"chosen records", nullptr},
      {"missing", "No such file or directory"},
      {"r.sgf", "Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    TempFolder folder;
    fs::create_directory("records");
    fs::create_directory("chosen records");
    testing_support::WriteFile("r.sgf", "(;B[aa])");
    const std::string path = (folder.Path() / c.folder).string();
    const ProgramStreams streams{stdout, std::tmpfile()};
    ASSERT_NE(streams.err, nullptr);
    if (c.error == nullptr) {
      EXPECT_EQ(EnterGivenFolder(kWindow, path.c_str(), streams), std::nullopt);
      EXPECT_EQ(Caught(streams.err), "");
      EXPECT_EQ(fs::current_path(), fs::canonical(path));
    } else {
      EXPECT_EQ(EnterGivenFolder(kWindow, path.c_str(), streams), kExitUsage);
      EXPECT_EQ(Caught(streams.err), "vantrel2sgf: cannot enter folder '" + path + "': " + c.error +
                                         "\nTry 'vantrel2sgf --help'.\n");
      EXPECT_EQ(fs::current_path(), folder.Path());
    }
  }
}

TEST(CommandLineTest, ArgumentsAfterTheProgramsName) {
  char name[] = "vantrel2sgf";
  char folder[] = "records";
  char* argv[] = {name, folder, nullptr};
  EXPECT_EQ(ArgumentsOf(2, argv).size(), 1u);
  EXPECT_EQ(ArgumentsOf(2, argv)[0], folder);
  EXPECT_TRUE(ArgumentsOf(1, argv).empty());
  char* no_name[] = {nullptr};
  EXPECT_TRUE(ArgumentsOf(0, no_name).empty());
}

}  // namespace
