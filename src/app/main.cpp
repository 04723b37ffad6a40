// The window program: started in a folder of record files, or given one on its
// command line (as a file manager's "Open With" on a folder does), it shows the
// main window there and converts them on a click. Qt takes its own options
// (such as -platform) from the command line first.
#include <QApplication>
#include <QIcon>
#include <algorithm>
#include <string_view>

#include "app/CommandLine.h"
#include "app/RunMainWindow.h"
#include "platform/qt/QtBackend.h"

namespace {

constexpr const char* kUsage =
    "Usage: vantrel2sgf [--utf8] [FOLDER]\n"
    "\n"
    "Opens the window in FOLDER, the current folder by default, as if started\n"
    "there. It counts the record files (*.sgf, at most 500); its one button\n"
    "converts them from the Vantrel record layout into SGF tree notation, writing\n"
    "each under the same name into FOLDER/NewFile. Files already in tree notation\n"
    "are copied as they are.\n"
    "\n"
    "Options:\n"
    "  --utf8     every output saved as UTF-8 (a record already in UTF-8 keeps\n"
    "             its bytes, any other is read as Shift-JIS) with CA[UTF-8] in\n"
    "             each game's root node, for SGF readers that do not guess; an\n"
    "             output that is neither is saved in its own bytes\n"
    "  --help     this text\n"
    "  --version  the program's version\n"
    "Qt's own options (such as -platform) are taken as by any Qt program.\n"
    "\n"
    "Exit status: 0 when the window closes, 2 for a usage error or a folder that\n"
    "cannot be entered (no window opens then).\n";

constexpr ProgramDescription kProgram{"vantrel2sgf", kUsage};

}  // namespace

int main(int argc, char* argv[]) {
  // Qt needs a display to start. What needs none is done before it: --help and
  // --version, and, when there are no options for Qt to take out first, the
  // folder, so that a wrong one is told without a display too.
  const auto given = ArgumentsOf(argc, argv);
  if (auto status = AnswerHelpOrVersion(kProgram, given)) return *status;
  const bool options_for_qt = std::any_of(given.begin(), given.end(), [](const char* arg) {
    return arg[0] == '-' && std::string_view(arg) != "--utf8";
  });
  // Read from argc and argv as they stand when it runs: after Qt, without
  // Qt's options.
  ProgramArguments arguments;
  const auto read = [&] { return ReadCommandLine(kProgram, ArgumentsOf(argc, argv), arguments); };
  if (!options_for_qt) {
    if (auto status = read()) return *status;
  }
  QApplication qt(argc, argv);
  if (options_for_qt) {
    if (auto status = read()) return *status;
  }
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON.png")));
  QtBackend backend;
  return RunMainWindow(backend, argc > 0 ? argv[0] : "", arguments.utf8);
}
