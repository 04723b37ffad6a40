// The one reader of the three programs' arguments (the window program, the
// batch runner and the Windows window), so that what counts as an option, a
// folder or a mistake is the same in each. It only reads: each program says
// what it read in its own way (standard error, or the error box) and enters
// the folder itself.
//
// The rules:
//   - "--" ends the options: every argument after it is a folder, so that a
//     folder named "--utf8" or "-x" can be given ("-- --utf8");
//   - --utf8, and where the program takes them --verbose, --choose-folder,
//     --help (or -h) and --version, are the program's own options;
//   - a toolkit's own options (Qt's -platform NAME, -style NAME, ...), where
//     the program shows its window with one, are set aside for the toolkit,
//     with their values;
//   - any other argument that begins with "-", "-" alone included, is an
//     unknown option;
//   - any other argument is the folder, one at most.
// --help and --version answer whatever else is wrong; otherwise the first
// mistake is the one told.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

// An option a toolkit takes from the command line: its name with one leading
// "-" ("-platform"; "--platform" is read as the same, as the toolkit reads
// it), and whether the next argument is its value. A name ending in "=" takes
// its value in the same argument ("-style=Fusion").
struct ToolkitOption {
  std::string_view name;
  bool takes_value = false;
};

// What a program takes beyond --utf8.
struct ArgumentRules {
  bool takes_verbose = false;
  bool takes_choose_folder = false;
  bool takes_help_and_version = false;  // --help, -h and --version
  std::span<const ToolkitOption> toolkit_options = {};
};

inline constexpr std::size_t kNoArgument = static_cast<std::size_t>(-1);

struct ArgumentsRead {
  enum class Outcome {
    kGoOn,           // work in the folder read (or the current one)
    kHelp,           // --help or -h: the usage
    kVersion,        // --version
    kUnknownOption,  // `at` begins with "-" and is no option the program takes
    kMissingValue,   // `at` is a toolkit option with no value after it
    kSecondFolder,   // `at` is a second folder after `folder`
  };
  Outcome outcome = Outcome::kGoOn;
  std::size_t at = kNoArgument;      // the argument at fault, by its index
  std::size_t folder = kNoArgument;  // the folder's index; none: the current one
  bool utf8 = false;
  bool verbose = false;
  bool choose_folder = false;
  // The toolkit's options and their values, by index, in their order.
  std::vector<std::size_t> toolkit_arguments;
};

// Reads `arguments` (those after the program's name) by `rules`.
ArgumentsRead ReadArguments(const ArgumentRules& rules,
                            std::span<const std::string_view> arguments);

// Qt's own options, as a Qt window program on Linux takes them: QGuiApplication's,
// QApplication's and the X11 platform's.
std::span<const ToolkitOption> QtOptions();
