#include "app/FolderArgument.h"

#include <string_view>

#include "platform/CodePage.h"
#include "platform/CurrentFolder.h"

namespace {

constexpr std::string_view kFolderWanted =
    "The program works on a folder of record files (*.sgf): drop the folder itself on "
    "it, or start it in that folder.";

}  // namespace

std::optional<std::string> ReadFolderArguments(std::span<const std::string> arguments,
                                               FolderArguments& read) {
  read = {};
  const std::string* folder = nullptr;
  for (const std::string& argument : arguments) {
    if (argument == "--utf8") {
      read.utf8 = true;
    } else if (argument.size() > 2 && argument.starts_with("--")) {
      return "Unknown option \"" + FileNameForDisplay(argument) + "\".\n\n" +
             std::string(kFolderWanted);
    } else if (folder != nullptr) {
      return "One folder at a time: \"" + FileNameForDisplay(*folder) + "\" and \"" +
             FileNameForDisplay(argument) + "\" were given.\n\n" + std::string(kFolderWanted);
    } else {
      folder = &argument;
    }
  }
  if (folder == nullptr) return std::nullopt;
  if (auto reason = EnterFolder(*folder)) {
    return "\"" + FileNameForDisplay(*folder) + "\" is not a folder that can be opened (" +
           *reason + ").\n\n" + std::string(kFolderWanted);
  }
  return std::nullopt;
}

ErrorBox FolderErrorBox(std::string_view title, const std::string& text) {
  return ErrorBox{std::string(title), text, text};
}
