// The command line of the batch runner and of the Linux window program: an
// optional FOLDER to work in, --utf8, --help, --version, options of the
// program's own (the batch runner's --verbose, the window program's
// --choose-folder) and, for the window program, Qt's own options, which are
// handed to Qt alone. ArgumentReader.h has the rules; this says what was read
// on the program's standard output and error. Everything is read before Qt
// starts, so that --help, --version and mistakes need no display.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/ArgumentReader.h"

struct ProgramDescription {
  std::string_view name;   // as it prints itself: "vantrel2sgf-batch"
  std::string_view usage;  // the --help text
  bool takes_verbose = false;
  bool takes_choose_folder = false;
  std::span<const ToolkitOption> toolkit_options = {};
};

struct ProgramArguments {
  const char* folder = nullptr;  // none: the current folder
  bool verbose = false;
  bool utf8 = false;  // --utf8: every output saved as UTF-8 where it can be
  // --choose-folder: without a folder, the user chooses one before the window
  // shows (the folder is then entered with EnterGivenFolder).
  bool choose_folder = false;
  // The toolkit's own options and their values, in their order.
  std::vector<char*> toolkit_arguments;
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

// Reads the arguments. Returns nothing to go on (the folder not yet
// entered), or the exit status to end with: kExitDone after printing the
// usage or "NAME VERSION" for --help or --version, or kExitUsage after
// explaining a usage error on `err`.
std::optional<int> ReadCommandLine(const ProgramDescription& program,
                                   std::span<char* const> arguments, ProgramArguments& read,
                                   const ProgramStreams& streams = {});

// Enters `folder`, the one read or the one chosen in the window program's
// folder chooser: returns nothing once in it, or kExitUsage after explaining
// on `err` why it cannot be entered.
std::optional<int> EnterGivenFolder(const ProgramDescription& program, const char* folder,
                                    const ProgramStreams& streams = {});
