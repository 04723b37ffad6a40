// The window program: started in a folder of record files, or given one on its
// command line (as a file manager's "Open With" on a folder does), or asking
// for one with --choose-folder (as the desktop's menu starts it), it shows the
// main window there and converts them on a click. Qt is handed its own options
// (such as -platform) from the command line, and nothing else.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/CommandLine.h"
#include "app/FolderArgument.h"
#include "app/RunMainWindow.h"
#include "platform/files/CurrentFolder.h"
#include "platform/forms/Application.h"
#include "platform/forms/qt/QtBackend.h"

namespace {

constexpr const char* kUsage =
    "Usage: vantrel2sgf [--utf8] [--choose-folder] [QT-OPTION...] [--] [FOLDER]\n"
    "\n"
    "Opens the window in FOLDER, the current folder by default, as if started\n"
    "there. It counts the record files (*.sgf, at most 500); its one button\n"
    "converts them from the Vantrel record layout into SGF tree notation, writing\n"
    "each under the same name into FOLDER/NewFile. Files already in tree notation\n"
    "are copied as they are.\n"
    "\n"
    "Options:\n"
    "  --utf8     every output saved as UTF-8, each game read from the charset\n"
    "             its root declares (CA[Big5], CA[EUC-KR], ...; with none, a\n"
    "             record in UTF-8 keeps its bytes, any other is Shift-JIS),\n"
    "             with CA[UTF-8] in each game's root node, for SGF readers that\n"
    "             do not guess; an output not in its charset is saved in its\n"
    "             own bytes\n"
    "  --choose-folder\n"
    "             without FOLDER, a folder chooser opens first, in the home\n"
    "             folder, and the window opens in the folder chosen; Cancel\n"
    "             ends the program (the desktop's menu starts it so)\n"
    "  --help     this text\n"
    "  --version  the program's version\n"
    "  --         the end of the options: a FOLDER named \"-x\" is given as \"-- -x\"\n"
    "Qt's own options (such as -platform NAME, -style NAME, -display DISPLAY) are\n"
    "handed to Qt; any other argument beginning with \"-\" is a usage error.\n"
    "\n"
    "Exit status: 0 when the window closes or the folder chooser is cancelled,\n"
    "1 when there is no display to open the window on, 2 for a usage error or a\n"
    "folder that cannot be entered (no window opens then).\n";

const ProgramDescription kProgram{"vantrel2sgf", kUsage, /*takes_verbose=*/false,
                                  /*takes_choose_folder=*/true, QtOptions()};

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

// Qt ends the program with abort() when it cannot reach a display, which
// reads as a crash. While it starts, its fatal message is passed on to
// standard error as Qt would print it, and the program ends with status 1.
void EndOnFatalStartMessage(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
  std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
  if (type != QtFatalMsg) return;
  std::fputs(
      "vantrel2sgf: no display to open the window on; vantrel2sgf-batch converts a folder "
      "without one\n",
      stderr);
  std::fflush(stderr);
  std::_Exit(kExitError);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Everything is read before Qt starts, so that --help, --version and
  // mistakes need no display; Qt is given its own options alone.
  ProgramArguments arguments;
  if (auto status = ReadCommandLine(kProgram, ArgumentsOf(argc, argv), arguments)) return *status;
  char name[] = "vantrel2sgf";
  std::vector<char*> qt_arguments{argc > 0 && argv[0] != nullptr ? argv[0] : name};
  qt_arguments.insert(qt_arguments.end(), arguments.toolkit_arguments.begin(),
                      arguments.toolkit_arguments.end());
  int qt_count = static_cast<int>(qt_arguments.size());
  qt_arguments.push_back(nullptr);
  // The folder given is entered before Qt starts, so that a wrong one is told
  // without a display too; where Qt has options, after it, so that a file
  // they name (-stylesheet FILE) is found from where the program started.
  const bool options_for_qt = !arguments.toolkit_arguments.empty();
  const auto enter_given = [&]() -> std::optional<int> {
    if (arguments.folder == nullptr) return std::nullopt;
    return EnterGivenFolder(kProgram, arguments.folder);
  };
  if (!options_for_qt) {
    if (auto status = enter_given()) return *status;
  }
  const QtMessageHandler qt_handler = qInstallMessageHandler(EndOnFatalStartMessage);
  QApplication qt(qt_count, qt_arguments.data());
  qInstallMessageHandler(qt_handler);
  if (options_for_qt) {
    if (auto status = enter_given()) return *status;
  }
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON.png")));
  QtBackend backend;
  Application->Initialize(qt_arguments[0]);
  // The folder chosen is entered as a folder given on the command line is; one
  // that cannot be entered (no permission, or removed meanwhile) is told in
  // the error box, and the chooser opens again.
  if (arguments.choose_folder && arguments.folder == nullptr) {
    for (;;) {
      const std::optional<QByteArray> folder = ChooseFolder();
      if (!folder) return kExitDone;
      const auto reason = EnterFolder(folder->constData());
      if (!reason) break;
      backend.ShowErrorBox(FolderErrorBox(
          Application->Title(), FolderNotOpened(folder->constData(), *reason) +
                                    "\n\nChoose a folder of record files (*.sgf) that can "
                                    "be opened, or Cancel."));
    }
  }
  return RunMainWindow(backend, qt_arguments[0], arguments.utf8);
}
