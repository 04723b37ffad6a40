// vantrel2sgf-batch: the main window without a display. It starts the same
// TForm1 in a folder, prints what the window shows, and clicks its button once
// through the same handler the window runs, so there is one batch only.
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "app/Unit1.h"
#include "app/Version.h"
#include "conversion/Exception.h"
#include "platform/CodePage.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: vantrel2sgf-batch [FOLDER]\n"
    "\n"
    "Converts every record file (*.sgf, at most 500) in FOLDER, the current folder\n"
    "by default, from the Vantrel record layout into SGF tree notation, writing\n"
    "each under the same name into FOLDER/NewFile. Files already in tree notation\n"
    "are copied as they are. This is the window's one button pressed once, without\n"
    "a display: it prints the window's count line, then its status line. Record\n"
    "files beyond the first 500 found are left out, and standard error says how\n"
    "many.\n"
    "\n"
    "Options: --help shows this text, --version the program's version.\n"
    "\n"
    "Exit status: 0 when the batch finished or there was nothing to convert,\n"
    "1 when an error ended the batch (the error box's text goes to standard error),\n"
    "2 for a usage error.\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "vantrel2sgf-batch: %s\nTry 'vantrel2sgf-batch --help'.\n", message.c_str());
  return kExitUsage;
}

void PrintLine(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fputc('\n', stream);
}

// How many record files the window's file table had no slot for, on one line
// of standard error; nothing when it took them all.
void ReportFilesLeftOut(const TForm1& form) {
  if (form.FilesLeftOut <= 0) return;
  const int slots = RecordWorkspace::kFileSlots;
  std::fprintf(stderr,
               "vantrel2sgf-batch: %d record %s left out: at most %d are taken, the first %d "
               "found\n",
               static_cast<int>(form.FilesLeftOut), form.FilesLeftOut == 1 ? "file" : "files",
               slots, slots);
}

// The error box, as the window would show it, on standard error.
int ReportErrorBox() {
  const auto& box = Application->LastErrorBox();
  if (box) PrintLine(stderr, box->DisplayText);
  return kExitError;
}

int Run(const char* program) {
  Application->Initialize(program);
  TForm1* form = nullptr;
  try {
    form = Application->CreateForm<TForm1>();
  } catch (const Exception& error) {
    Application->ShowException(error);
    return ReportErrorBox();
  }
  PrintLine(stdout, Cp932ToUtf8(form->Label1->Caption()));
  ReportFilesLeftOut(*form);
  const bool finished = form->Button1->Click();
  PrintLine(stdout, Cp932ToUtf8(form->Label2->Caption()));
  Application->DestroyForms();
  return finished ? kExitDone : ReportErrorBox();
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away early (`vantrel2sgf-batch | head -1`) must not end
  // the batch half-way: the lines it would not read are lost, and the exit
  // status still says how the batch went.
#ifdef SIGPIPE  // POSIX only
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const char* folder = nullptr;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return kExitDone;
    }
    if (arg == "--version") {
      std::fputs("vantrel2sgf-batch " VANTREL_VERSION "\n", stdout);
      return kExitDone;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option '" + std::string(arg) + "'");
    }
    if (folder != nullptr) return UsageError("one folder at most");
    folder = argv[k];
  }
  if (folder != nullptr && ::chdir(folder) != 0) {
    return UsageError("cannot enter folder '" + std::string(folder) + "': " + std::strerror(errno));
  }
  try {
    return Run(argv[0]);
  } catch (const std::exception& error) {
    // Only the platform's own errors are shown in the box; anything else
    // (memory exhausted) ends the program here.
    std::fprintf(stderr, "vantrel2sgf-batch: %s\n", error.what());
    return kExitError;
  }
}
