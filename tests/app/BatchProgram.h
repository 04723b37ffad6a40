// The headless batch runner as a program (VANTREL_BATCH_PROGRAM), run through
// a POSIX shell from the current folder with its output caught.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace testing_support {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with `arguments` (already quoted for the shell) from the
// current folder, after `prefix` (a command that runs it); its output is
// caught in files outside that folder.
inline Outcome RunBatch(const std::string& arguments, const std::string& prefix = "") {
  namespace fs = std::filesystem;
  std::string capture = (fs::temp_directory_path() / "vantrel-runner-XXXXXX").string();
  if (mkdtemp(capture.data()) == nullptr) std::abort();
  const fs::path out = fs::path(capture) / "out";
  const fs::path err = fs::path(capture) / "err";
  const std::string command = prefix + "'" VANTREL_BATCH_PROGRAM "' " + arguments + " >'" +
                              out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = ReadFile(out);
  outcome.err = ReadFile(err);
  fs::remove_all(capture);
  return outcome;
}

}  // namespace testing_support
