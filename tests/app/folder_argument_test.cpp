// The Windows program's command line: a folder dropped on it is entered, and
// anything else is told in the error box's text (the system's reason in the
// middle), the current folder left as it was.
#include "app/FolderArgument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

constexpr const char* kFolderWanted =
    "\n\nThe program works on a folder of record files (*.sgf): drop the folder itself on it, "
    "or start it in that folder.";

TEST(FolderArgumentTest, EntersTheFolderOrTellsWhyNot) {
  const struct {
    std::vector<std::string> arguments;
    const char8_t* folder;  // the folder it works in then, under the test's
    bool utf8;
    // The error box's text, the system's reason left out between the two
    // parts; none when it goes on.
    std::optional<std::string> before_reason;
    std::string after_reason;
  } cases[] = {
      {{}, u8".", false, std::nullopt, ""},
      {{"records"}, u8"records", false, std::nullopt, ""},
      {{"--utf8"}, u8".", true, std::nullopt, ""},
      {{"records", "--utf8"}, u8"records", true, std::nullopt, ""},
      // After "--", a folder named as an option.
      {{"--", "-"}, u8"-", false, std::nullopt, ""},
      {{"--utf8", "--", "--utf8"}, u8"--utf8", true, std::nullopt, ""},
      // Spelt in UTF-8 (WTF-8 on Windows): entered by its UTF-16 name there,
      // whatever the ANSI code page.
      {{"\xe6\xa3\x8b\xe8\xad\x9c"}, u8"\u68cb\u8b5c", false, std::nullopt, ""},
      {{"missing"},
       u8".",
       false,
       "\"missing\" is not a folder that can be opened (",
       std::string(").") + kFolderWanted},
      // A record file dropped by mistake.
      {{"a.sgf"},
       u8".",
       false,
       "\"a.sgf\" is not a folder that can be opened (",
       std::string(").") + kFolderWanted},
      {{"--utf8", "a.sgf"},
       u8".",
       true,
       "\"a.sgf\" is not a folder that can be opened (",
       std::string(").") + kFolderWanted},
      {{"records", "--", "-"},
       u8".",
       false,
       std::string("One folder at a time: \"records\" and \"-\" were given.") + kFolderWanted,
       ""},
      {{"-"}, u8".", false, std::string("Unknown option \"-\".") + kFolderWanted, ""},
      {{"records", "-x"}, u8".", false, std::string("Unknown option \"-x\".") + kFolderWanted, ""},
      {{"--verbose", "records"},
       u8".",
       false,
       std::string("Unknown option \"--verbose\".") + kFolderWanted,
       ""},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
    SCOPED_TRACE(shown);
    const TempFolder folder;
    fs::create_directory("records");
    fs::create_directory("-");
    fs::create_directory("--utf8");
    fs::create_directory(fs::path(u8"\u68cb\u8b5c"));
    WriteFile("a.sgf", "(;GM[1])");

    FolderArguments read;
    read.utf8 = !c.utf8;  // each run starts afresh
    const std::optional<std::string> problem = ReadFolderArguments(c.arguments, read);

    EXPECT_EQ(fs::current_path(), fs::canonical(folder.Path() / fs::path(c.folder)));
    if (!c.before_reason) {
      EXPECT_EQ(problem, std::nullopt);
      EXPECT_EQ(read.utf8, c.utf8);
      continue;
    }
    ASSERT_TRUE(problem.has_value());
    const std::string& before = *c.before_reason;
    ASSERT_GE(problem->size(), before.size() + c.after_reason.size());
    EXPECT_EQ(problem->substr(0, before.size()), before);
    EXPECT_EQ(problem->substr(problem->size() - c.after_reason.size()), c.after_reason);
    if (!c.after_reason.empty()) {  // the system's reason stands between them
      EXPECT_GT(problem->size(), before.size() + c.after_reason.size());
    }
  }
}

TEST(FolderArgumentTest, BoxUnderTheApplicationsTitle) {
  const ErrorBox box = FolderErrorBox("Vantrel2sgf", "\"x\" is not a folder.");
  EXPECT_EQ(box.Title, "Vantrel2sgf");
  EXPECT_EQ(box.Text, "\"x\" is not a folder.");
  EXPECT_EQ(box.DisplayText, "\"x\" is not a folder.");
}

}  // namespace
