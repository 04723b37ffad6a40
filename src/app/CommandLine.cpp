#include "app/CommandLine.h"

#include <string>

#include "app/Version.h"
#include "platform/files/CurrentFolder.h"
#include "platform/text/CodePage.h"

namespace {

int UsageError(const ProgramDescription& program, const ProgramStreams& streams,
               const std::string& message) {
  const std::string name(program.name);
  std::fprintf(streams.err, "%s: %s\nTry '%s --help'.\n", name.c_str(), message.c_str(),
               name.c_str());
  return kExitUsage;
}

}  // namespace

bool IsOwnOption(const ProgramDescription& program, std::string_view argument) {
  return argument == "--utf8" || (argument == "--verbose" && program.takes_verbose) ||
         (argument == "--choose-folder" && program.takes_choose_folder);
}

std::optional<int> AnswerHelpOrVersion(const ProgramDescription& program,
                                       std::span<char* const> arguments,
                                       const ProgramStreams& streams) {
  for (const char* argument : arguments) {
    const std::string_view arg = argument;
    if (arg == "--help" || arg == "-h") {
      std::fwrite(program.usage.data(), 1, program.usage.size(), streams.out);
      return kExitDone;
    }
    if (arg == "--version") {
      std::fprintf(streams.out, "%.*s %s\n", static_cast<int>(program.name.size()),
                   program.name.data(), VANTREL_VERSION);
      return kExitDone;
    }
  }
  return std::nullopt;
}

std::optional<int> ReadCommandLine(const ProgramDescription& program,
                                   std::span<char* const> arguments, ProgramArguments& read,
                                   const ProgramStreams& streams) {
  if (auto answered = AnswerHelpOrVersion(program, arguments, streams)) return answered;
  read = {};
  for (const char* argument : arguments) {
    const std::string_view arg = argument;
    if (IsOwnOption(program, arg)) {
      read.verbose |= arg == "--verbose";
      read.choose_folder |= arg == "--choose-folder";
      read.utf8 |= arg == "--utf8";
    } else if (arg.size() > 1 && arg[0] == '-') {
      return UsageError(program, streams, "unknown option '" + std::string(arg) + "'");
    } else if (read.folder != nullptr) {
      return UsageError(program, streams, "one folder at most");
    } else {
      read.folder = argument;
    }
  }
  if (read.folder != nullptr) return EnterGivenFolder(program, read.folder, streams);
  return std::nullopt;
}

std::optional<int> EnterGivenFolder(const ProgramDescription& program, const char* folder,
                                    const ProgramStreams& streams) {
  if (auto reason = EnterFolder(folder)) {
    return UsageError(program, streams,
                      "cannot enter folder '" + FileNameForDisplay(folder) + "': " + *reason);
  }
  return std::nullopt;
}
