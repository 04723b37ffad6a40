// The window program: started in a folder of record files, or given one on its
// command line (as a file manager's "Open With" on a folder does), or asking
// for one with --choose-folder (as the desktop's menu starts it), it shows the
// main window there and converts them on a click. Qt takes its own options
// (such as -platform) from the command line first.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QString>
#include <algorithm>
#include <optional>
#include <string_view>

#include "app/CommandLine.h"
#include "app/RunMainWindow.h"
#include "platform/forms/qt/QtBackend.h"

namespace {

constexpr const char* kUsage =
    "Usage: vantrel2sgf [--utf8] [--choose-folder] [FOLDER]\n"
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
    "  --choose-folder\n"
    "             without FOLDER, a folder chooser opens first, in the home\n"
    "             folder, and the window opens in the folder chosen; Cancel\n"
    "             ends the program (the desktop's menu starts it so)\n"
    "  --help     this text\n"
    "  --version  the program's version\n"
    "Qt's own options (such as -platform) are taken as by any Qt program.\n"
    "\n"
    "Exit status: 0 when the window closes or the folder chooser is cancelled,\n"
    "2 for a usage error or a folder that cannot be entered (no window opens\n"
    "then).\n";

constexpr ProgramDescription kProgram{"vantrel2sgf", kUsage, /*takes_verbose=*/false,
                                      /*takes_choose_folder=*/true};

// --choose-folder without a folder: the folder the user chooses, starting in
// the home folder, in the desktop's own dialog where its platform theme has
// one and in Qt's otherwise, as the file name the system takes; nothing when
// the user cancels.
std::optional<QByteArray> ChooseFolder() {
  const QString folder = QFileDialog::getExistingDirectory(
      nullptr, QStringLiteral("Choose the folder of records to convert"), QDir::homePath());
  if (folder.isEmpty()) return std::nullopt;
  return QFile::encodeName(folder);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Qt needs a display to start. What needs none is done before it: --help and
  // --version, and, when there are no options for Qt to take out first, the
  // folder given, so that a wrong one is told without a display too.
  const auto given = ArgumentsOf(argc, argv);
  if (auto status = AnswerHelpOrVersion(kProgram, given)) return *status;
  const bool options_for_qt = std::ranges::any_of(given, [](std::string_view arg) {
    return arg.starts_with('-') && !IsOwnOption(kProgram, arg);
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
  // The folder chosen is entered as a folder given on the command line is.
  if (arguments.choose_folder && arguments.folder == nullptr) {
    const std::optional<QByteArray> folder = ChooseFolder();
    if (!folder) return kExitDone;
    if (auto status = EnterGivenFolder(kProgram, folder->constData())) return *status;
  }
  QtBackend backend;
  return RunMainWindow(backend, argc > 0 ? argv[0] : "", arguments.utf8);
}
