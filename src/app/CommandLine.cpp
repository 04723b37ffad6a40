#include "app/CommandLine.h"

#include <string>
#include <vector>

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

// An argument as a name is shown: its bytes where they are UTF-8, escapes for
// the rest, so that what the program received cannot steer the terminal.
std::string Quoted(std::string_view argument) { return QuotedFileName(argument, '\''); }

}  // namespace

std::optional<int> ReadCommandLine(const ProgramDescription& program,
                                   std::span<char* const> arguments, ProgramArguments& read,
                                   const ProgramStreams& streams) {
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  const ArgumentsRead got =
      ReadArguments(ArgumentRules{program.takes_verbose, program.takes_choose_folder,
                                  /*takes_help_and_version=*/true, program.toolkit_options},
                    words);
  using Outcome = ArgumentsRead::Outcome;
  switch (got.outcome) {
    case Outcome::kGoOn:
      break;
    case Outcome::kHelp:
      std::fwrite(program.usage.data(), 1, program.usage.size(), streams.out);
      return kExitDone;
    case Outcome::kVersion:
      std::fprintf(streams.out, "%.*s %s\n", static_cast<int>(program.name.size()),
                   program.name.data(), VANTREL_VERSION);
      return kExitDone;
    case Outcome::kUnknownOption:
      return UsageError(program, streams, "unknown option " + Quoted(words[got.at]));
    case Outcome::kMissingValue:
      return UsageError(program, streams, "option " + Quoted(words[got.at]) + " needs a value");
    case Outcome::kSecondFolder:
      return UsageError(program, streams, "one folder at most");
  }
  read = {};
  read.folder = got.folder == kNoArgument ? nullptr : arguments[got.folder];
  read.verbose = got.verbose;
  read.utf8 = got.utf8;
  read.choose_folder = got.choose_folder;
  for (const std::size_t at : got.toolkit_arguments)
    read.toolkit_arguments.push_back(arguments[at]);
  return std::nullopt;
}

std::optional<int> EnterGivenFolder(const ProgramDescription& program, const char* folder,
                                    const ProgramStreams& streams) {
  if (auto reason = EnterFolder(folder)) {
    return UsageError(program, streams, "cannot enter folder " + Quoted(folder) + ": " + *reason);
  }
  return std::nullopt;
}
