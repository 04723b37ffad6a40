// The command line of the batch runner and of the Linux window program: an
// optional FOLDER to work in, --utf8, --help, --version, and options of the
// program's own (the batch runner's --verbose, the window program's
// --choose-folder). The window program reads it after Qt has taken its own
// options out where there are any; --help and --version are answered before
// Qt starts, so that they work without a display.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

struct ProgramDescription {
  std::string_view name;   // as it prints itself: "vantrel2sgf-batch"
  std::string_view usage;  // the --help text
  bool takes_verbose = false;
  bool takes_choose_folder = false;
};

struct ProgramArguments {
  const char* folder = nullptr;  // none: the current folder
  bool verbose = false;
  bool utf8 = false;  // --utf8: every output saved as UTF-8 where it can be
  // --choose-folder: without a folder, the user chooses one before the window
  // shows (the folder is then entered with EnterGivenFolder).
  bool choose_folder = false;
};

// Where the answers and complaints go: standard output and error, or a test's
// files.
struct ProgramStreams {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// Exit statuses both programs share.
inline constexpr int kExitDone = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

// The arguments after the program's name (none when even the name is
// missing, as a program started with an empty argument list sees it).
inline std::span<char* const> ArgumentsOf(int argc, char* const* argv) {
  if (argc < 2) return {};
  return {argv + 1, static_cast<std::size_t>(argc - 1)};
}

// Whether `argument` is one of the program's own options (--utf8 and those
// its description says it takes), which a toolkit must leave to it.
bool IsOwnOption(const ProgramDescription& program, std::string_view argument);

// --help or --version anywhere among `arguments` (the program's name left
// out): prints the usage or "NAME VERSION" and returns kExitDone; otherwise
// nothing.
std::optional<int> AnswerHelpOrVersion(const ProgramDescription& program,
                                       std::span<char* const> arguments,
                                       const ProgramStreams& streams = {});

// Reads the arguments and enters the folder they name, so that the program
// then works as if started there. Returns nothing to go on, or the exit
// status to end with: after --help or --version, or kExitUsage after a usage
// error or a folder that cannot be entered, which it explains on `err`.
std::optional<int> ReadCommandLine(const ProgramDescription& program,
                                   std::span<char* const> arguments, ProgramArguments& read,
                                   const ProgramStreams& streams = {});

// Enters `folder` as ReadCommandLine enters the folder it is given: returns
// nothing once in it, or kExitUsage after explaining on `err` why it cannot
// be entered.
std::optional<int> EnterGivenFolder(const ProgramDescription& program, const char* folder,
                                    const ProgramStreams& streams = {});
