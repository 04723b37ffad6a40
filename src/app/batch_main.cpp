// vantrel2sgf-batch: the main window without a display. It starts the same
// TForm1 in a folder, prints what the window shows, and clicks its button once
// through the same handler the window runs, so there is one batch only.
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Unit1.h"
#include "conversion/marks/Exception.h"
#include "platform/files/CurrentFolder.h"
#include "platform/files/Errors.h"
#include "platform/text/CodePage.h"
#ifdef _WIN32
#include "platform/text/WideStrings.h"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: vantrel2sgf-batch [--verbose] [--utf8] [--] [FOLDER]\n"
    "\n"
    "Converts every record file (*.sgf, at most 500) in FOLDER, the current folder\n"
    "by default, from the Vantrel record layout into SGF tree notation, writing\n"
    "each under the same name into FOLDER/NewFile. Files already in tree notation\n"
    "are copied as they are. This is the window's one button pressed once, without\n"
    "a display: it prints the window's count line, then its status line. Record\n"
    "files beyond the first 500 found are left out, and standard error says how\n"
    "many.\n"
    "\n"
    "Options:\n"
    "  --verbose  one line per record file, in the order the batch takes them:\n"
    "             \"converted: NAME\", \"copied as already in tree notation: NAME\",\n"
    "             for a record that cannot be read as SGF \"converted by its marks\n"
    "             alone, ...: NAME\" or \"copied as loaded, ...: NAME\", for one\n"
    "             holding a zero byte \"saved whole, ...: NAME\", or\n"
    "             \"error: NAME: MESSAGE\" for the error that ended the batch\n"
    "  --utf8     every output saved as UTF-8, each game read from the charset\n"
    "             its root declares (CA[Big5], CA[EUC-KR], ...; with none, a\n"
    "             record in UTF-8 keeps its bytes, any other is Shift-JIS),\n"
    "             with CA[UTF-8] in each game's root node, for SGF readers that\n"
    "             do not guess; an output not in its charset is saved in its\n"
    "             own bytes, and standard error names it\n"
    "  --help     this text\n"
    "  --version  the program's version\n"
    "  --         the end of the options: a FOLDER named \"-x\" is given as \"-- -x\"\n"
    "\n"
    "Exit status: 0 when the batch finished or there was nothing to convert,\n"
    "1 when an error ended the batch (the error box's text goes to standard error),\n"
    "2 for a usage error or a folder that cannot be entered or read.\n";

constexpr ProgramDescription kProgram{"vantrel2sgf-batch", kUsage, /*takes_verbose=*/true};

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

// Memory that ran out outside the click, which shows it itself (while the
// window was made, or a line printed): the error box's text all the same, as
// the window would show it; should even that find no memory, a line in its
// stead.
int ReportOutOfMemory() {
  try {
    Application->ShowException(EOutOfMemory());
    return ReportErrorBox();
  } catch (const std::bad_alloc&) {
    std::fputs("vantrel2sgf-batch: out of memory\n", stderr);
    return kExitError;
  }
}

const char* VerboseLabel(TForm1::RecordSaved how) {
  switch (how) {
    case TForm1::RecordSaved::kConverted:
      return "converted: ";
    case TForm1::RecordSaved::kCopiedAsLoaded:
      return "copied as already in tree notation: ";
    case TForm1::RecordSaved::kConvertedNotSgf:
      return "converted by its marks alone, as it cannot be read as SGF: ";
    case TForm1::RecordSaved::kCopiedNotSgf:
      return "copied as loaded, as it cannot be read as SGF: ";
    case TForm1::RecordSaved::kSavedWhole:
      return "saved whole, as it holds a zero byte: ";
  }
  return "";
}

// --verbose: a line per record file as the batch saves it.
void ReportEachRecord(TForm1& form) {
  form.OnRecordSaved = [](std::string_view name, TForm1::RecordSaved how) {
    std::fputs(VerboseLabel(how), stdout);
    PrintLine(stdout, FileNameForDisplay(name));
  };
}

// --utf8: an output saved in its own bytes, on a line of standard error.
void ReportSavedInOwnBytes(TForm1& form) {
  form.OnSavedInOwnBytes = [](std::string_view name, const NotReadAsUtf8& why) {
    std::fprintf(stderr,
                 "vantrel2sgf-batch: %s: byte %zu of the output begins no %.*s character; "
                 "saved as it is, not as UTF-8\n",
                 FileNameForDisplay(name).c_str(), why.unread_at,
                 static_cast<int>(why.charset.size()), why.charset.data());
  };
}

// --verbose: the record file an error stopped the batch on, with the error
// box's first line, its message.
void ReportStoppedRecord(const TForm1& form) {
  const auto& box = Application->LastErrorBox();
  if (form.WorkingRecord().empty() || !box) return;
  const std::string_view text = box->DisplayText;
  PrintLine(stdout, "error: " + FileNameForDisplay(form.WorkingRecord()) + ": " +
                        std::string(text.substr(0, text.find('\n'))));
}

int Run(const char* program, const ProgramArguments& arguments) {
  Application->Initialize(program);
  TForm1* form = nullptr;
  try {
    form = Application->CreateForm<TForm1>();
  } catch (const Exception& error) {
    Application->ShowException(error);
    return ReportErrorBox();
  }
  if (form->FolderReadError) {
    // As for a folder that cannot be entered: nothing to count, and no count.
    std::fprintf(stderr, "vantrel2sgf-batch: cannot read folder '%s': %s\n",
                 FileNameForDisplay(CurrentFolderName()).c_str(), form->FolderReadError->c_str());
    Application->DestroyForms();
    return kExitUsage;
  }
  PrintLine(stdout, Cp932ToUtf8(form->Label1->Caption()));
  ReportFilesLeftOut(*form);
  if (arguments.verbose) ReportEachRecord(*form);
  form->SaveAsUtf8 = arguments.utf8;
  ReportSavedInOwnBytes(*form);
  const bool finished = form->Button1->Click();
  if (arguments.verbose && !finished) ReportStoppedRecord(*form);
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
#ifdef _WIN32
  // A folder is taken by its UTF-16 name, whatever the ANSI code page.
  std::vector<std::string> wide = WideCommandLineArguments();
  std::vector<char*> pointers{argc > 0 ? argv[0] : nullptr};
  for (std::string& argument : wide) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  argc = static_cast<int>(pointers.size() - 1);
  argv = pointers.data();
#endif
  ProgramArguments arguments;
  if (auto status = ReadCommandLine(kProgram, ArgumentsOf(argc, argv), arguments)) return *status;
  if (arguments.folder != nullptr) {
    if (auto status = EnterGivenFolder(kProgram, arguments.folder)) return *status;
  }
  try {
    return Run(argv[0], arguments);
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  } catch (const std::exception& error) {
    // Only the platform's own errors are shown in the box; anything else
    // ends the program here.
    std::fprintf(stderr, "vantrel2sgf-batch: %s\n", error.what());
    return kExitError;
  }
}
