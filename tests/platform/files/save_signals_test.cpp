// A save that a signal ends half-way leaves no file behind, and the earlier
// output stays as it was: a child process starts a save, writes part of it
// and waits, and the test sends it the signal. Only SIGKILL, which no program
// can catch, leaves the temporary file of a save that had to name it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "platform/files/FileStream.h"
#include "support/Bytes.h"
#include "support/TempFolder.h"

namespace {

using testing_support::FolderListing;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// In a child: starts a save to NewFile/r.sgf the chosen way, writes a
// megabyte, reports on `ready` and waits for the signal.
[[noreturn]] void SaveAndWait(bool unnamed, int ready) {
  AllowUnnamedTemporaryFiles(unnamed);
  const auto writer = NewSystemFileWriter("./NewFile/r.sgf");
  const std::string part(1 << 20, 'x');
  if (writer->Write(part) != part.size()) ::_exit(2);
  if (::write(ready, "x", 1) != 1) ::_exit(2);
  for (;;) ::pause();
}

TEST(SaveSignalsTest, ASignalDuringASaveLeavesNothingBehind) {
  const struct {
    int signal_number;
    bool unnamed;
    std::size_t leftovers;
  } cases[] = {
      {SIGTERM, true, 0},  {SIGINT, true, 0},  {SIGHUP, true, 0},  {SIGKILL, true, 0},
      {SIGTERM, false, 0}, {SIGINT, false, 0}, {SIGHUP, false, 0}, {SIGKILL, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal_number)) + (c.unnamed ? ", unnamed" : ", named"));
    const TempFolder folder;
    fs::create_directory("NewFile");
    WriteFile("NewFile/r.sgf", "the earlier output");
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_ends[0]);
      SaveAndWait(c.unnamed, pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    char byte = 0;
    const bool started = ::read(pipe_ends[0], &byte, 1) == 1;
    ::close(pipe_ends[0]);
    // Half-way: a named temporary file shows beside the output, an unnamed
    // one does not.
    if (started) {
      EXPECT_EQ(FolderListing("NewFile").size(), c.unnamed ? 1u : 2u);
    }
    ::kill(child, c.signal_number);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the child's save did not start: status " << status;
    // The program ends as the signal ends it, not with a status of its own.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << status;
    EXPECT_BYTES(ReadFile("NewFile/r.sgf"), "the earlier output");
    EXPECT_EQ(FolderListing("NewFile").size(), 1 + c.leftovers);
  }
}

}  // namespace
