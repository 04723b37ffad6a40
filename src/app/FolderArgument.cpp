#include "app/FolderArgument.h"

#include <string_view>
#include <vector>

#include "app/ArgumentReader.h"
#include "platform/files/CurrentFolder.h"
#include "platform/text/CodePage.h"

namespace {

constexpr std::string_view kFolderWanted =
    "The program works on a folder of record files (*.sgf): drop the folder itself on "
    "it, or start it in that folder.";

}  // namespace

std::optional<std::string> ReadFolderArguments(std::span<const std::string> arguments,
                                               FolderArguments& read) {
  read = {};
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  const ArgumentsRead got = ReadArguments(ArgumentRules{}, words);
  const auto quoted = [&words](std::size_t at) { return QuotedFileName(words[at], '"'); };
  std::string problem;
  switch (got.outcome) {
    case ArgumentsRead::Outcome::kGoOn:
      break;
    case ArgumentsRead::Outcome::kSecondFolder:
      problem =
          "One folder at a time: " + quoted(got.folder) + " and " + quoted(got.at) + " were given.";
      break;
    default:  // no option of the toolkit's, --help or --version here
      problem = "Unknown option " + quoted(got.at) + ".";
      break;
  }
  read.utf8 = got.utf8;
  if (problem.empty() && got.folder != kNoArgument) {
    if (auto reason = EnterFolder(words[got.folder])) {
      problem = FolderNotOpened(words[got.folder], *reason);
    }
  }
  if (problem.empty()) return std::nullopt;
  return problem.append("\n\n").append(kFolderWanted);
}

std::string FolderNotOpened(std::string_view folder, std::string_view reason) {
  return QuotedFileName(folder, '"')
      .append(" is not a folder that can be opened (")
      .append(reason)
      .append(").");
}

std::string FolderNotRead(std::string_view folder, std::string_view reason) {
  return std::string("The folder ")
      .append(QuotedFileName(folder, '"'))
      .append(" cannot be read (")
      .append(reason)
      .append("): no record file in it can be counted.");
}

ErrorBox FolderErrorBox(std::string_view title, const std::string& text) {
  return ErrorBox{std::string(title), text, text};
}
