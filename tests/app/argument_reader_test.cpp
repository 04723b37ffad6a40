// The rules the three programs read their arguments by: each row the
// arguments beside what is read from them.
#include "app/ArgumentReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Outcome = ArgumentsRead::Outcome;
constexpr std::size_t kNone = kNoArgument;

constexpr ArgumentRules kWindowRules{/*takes_verbose=*/false, /*takes_choose_folder=*/true,
                                     /*takes_help_and_version=*/true};
constexpr ArgumentRules kBatchRules{/*takes_verbose=*/true, /*takes_choose_folder=*/false,
                                    /*takes_help_and_version=*/true};
constexpr ArgumentRules kWindowsRules{};  // --utf8 alone

ArgumentRules WithQt(ArgumentRules rules) {
  rules.toolkit_options = QtOptions();
  return rules;
}

TEST(ArgumentReaderTest, ReadsByTheSameRulesEverywhere) {
  const ArgumentRules window_qt = WithQt(kWindowRules);
  const struct {
    const ArgumentRules& rules;
    std::vector<std::string_view> arguments;
    Outcome outcome;
    std::size_t at;
    std::size_t folder;
    bool utf8;
    bool verbose;
    bool choose_folder;
    std::vector<std::size_t> toolkit;
  } cases[] = {
      {kBatchRules, {}, Outcome::kGoOn, kNone, kNone, false, false, false, {}},
      {kBatchRules, {"r"}, Outcome::kGoOn, kNone, 0, false, false, false, {}},
      {kBatchRules, {"--verbose", "r", "--utf8"}, Outcome::kGoOn, kNone, 1, true, true, false, {}},
      {window_qt, {"--choose-folder"}, Outcome::kGoOn, kNone, kNone, false, false, true, {}},
      // "--" ends the options, in every program.
      {kBatchRules, {"--", "--utf8"}, Outcome::kGoOn, kNone, 1, false, false, false, {}},
      {kWindowsRules, {"--utf8", "--", "-x"}, Outcome::kGoOn, kNone, 2, true, false, false, {}},
      {window_qt, {"--", "-platform"}, Outcome::kGoOn, kNone, 1, false, false, false, {}},
      {kBatchRules, {"--", "--", "x"}, Outcome::kSecondFolder, 2, 1, false, false, false, {}},
      {kBatchRules, {"--", "--help"}, Outcome::kGoOn, kNone, 1, false, false, false, {}},
      // Anything else beginning with "-" is an unknown option, "-" alone too.
      {kBatchRules, {"-"}, Outcome::kUnknownOption, 0, kNone, false, false, false, {}},
      {window_qt, {"-x"}, Outcome::kUnknownOption, 0, kNone, false, false, false, {}},
      {kWindowsRules, {"r", "-x"}, Outcome::kUnknownOption, 1, 0, false, false, false, {}},
      {kBatchRules,
       {"--choose-folder"},
       Outcome::kUnknownOption,
       0,
       kNone,
       false,
       false,
       false,
       {}},
      {kWindowRules, {"--verbose"}, Outcome::kUnknownOption, 0, kNone, false, false, false, {}},
      {kWindowsRules, {"--help"}, Outcome::kUnknownOption, 0, kNone, false, false, false, {}},
      {kBatchRules, {"-platform", "xcb"}, Outcome::kUnknownOption, 0, 1, false, false, false, {}},
      {kBatchRules, {"a", "b"}, Outcome::kSecondFolder, 1, 0, false, false, false, {}},
      // The first mistake is the one told.
      {kBatchRules, {"-x", "a", "b"}, Outcome::kUnknownOption, 0, 1, false, false, false, {}},
      {kBatchRules, {"a", "b", "-x"}, Outcome::kSecondFolder, 1, 0, false, false, false, {}},
      // --help and --version answer whatever else is wrong; the first wins.
      {kBatchRules,
       {"-x", "--version", "-h"},
       Outcome::kVersion,
       kNone,
       kNone,
       false,
       false,
       false,
       {}},
      {kWindowRules, {"a", "b", "--help"}, Outcome::kHelp, kNone, 0, false, false, false, {}},
      // Qt's options and their values are set aside for Qt, "--name" as
      // "-name", "-style=NAME" in one argument.
      {window_qt,
       {"-platform", "offscreen", "r", "--utf8", "-reverse"},
       Outcome::kGoOn,
       kNone,
       2,
       true,
       false,
       false,
       {0, 1, 4}},
      {window_qt,
       {"--display", ":1", "-style=Fusion", "-stylesheet", "s.qss", "r"},
       Outcome::kGoOn,
       kNone,
       5,
       false,
       false,
       false,
       {0, 1, 2, 3, 4}},
      // A value that looks like an option or a folder is the option's.
      {window_qt, {"-title", "--utf8"}, Outcome::kGoOn, kNone, kNone, false, false, false, {0, 1}},
      {window_qt,
       {"-platform", "--help"},
       Outcome::kGoOn,
       kNone,
       kNone,
       false,
       false,
       false,
       {0, 1}},
      {window_qt, {"r", "-platform"}, Outcome::kMissingValue, 1, 0, false, false, false, {1}},
      {window_qt, {"-platformx"}, Outcome::kUnknownOption, 0, kNone, false, false, false, {}},
      {window_qt, {"---platform", "x"}, Outcome::kUnknownOption, 0, 1, false, false, false, {}},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string_view argument : c.arguments) shown.append(" [").append(argument) += "]";
    SCOPED_TRACE(shown);
    const ArgumentsRead read = ReadArguments(c.rules, c.arguments);
    EXPECT_EQ(read.outcome, c.outcome);
    EXPECT_EQ(read.at, c.at);
    EXPECT_EQ(read.folder, c.folder);
    EXPECT_EQ(read.utf8, c.utf8);
    EXPECT_EQ(read.verbose, c.verbose);
    EXPECT_EQ(read.choose_folder, c.choose_folder);
    EXPECT_EQ(read.toolkit_arguments, c.toolkit);
  }
}

}  // namespace
