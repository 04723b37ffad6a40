#include "app/FolderArgument.h"

#include <string_view>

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
  const std::string* folder = nullptr;
  std::string problem;
  for (const std::string& argument : arguments) {
    if (argument == "--utf8") {
      read.utf8 = true;
    } else if (argument.size() > 2 && argument.starts_with("--")) {
      problem.append("Unknown option \"").append(FileNameForDisplay(argument)).append("\".");
      break;
    } else if (folder != nullptr) {
      problem.append("One folder at a time: \"")
          .append(FileNameForDisplay(*folder))
          .append("\" and \"")
          .append(FileNameForDisplay(argument))
          .append("\" were given.");
      break;
    } else {
      folder = &argument;
    }
  }
  if (problem.empty() && folder != nullptr) {
    if (auto reason = EnterFolder(*folder)) {
      problem.append("\"")
          .append(FileNameForDisplay(*folder))
          .append("\" is not a folder that can be opened (")
          .append(*reason)
          .append(").");
    }
  }
  if (problem.empty()) return std::nullopt;
  return problem.append("\n\n").append(kFolderWanted);
}

ErrorBox FolderErrorBox(std::string_view title, const std::string& text) {
  return ErrorBox{std::string(title), text, text};
}
