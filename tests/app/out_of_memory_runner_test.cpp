// The batch runner out of memory in a record's load. Under an address-space
// limit (the shell's `ulimit -v`) that leaves the program room enough for a
// small record but not for a large one (a sparse file: no disk, and never
// read, as its storage cannot be had), the batch stops at the large record,
// and the error box on standard error names it exactly as for any other
// error, with exit status 1: never the C++ library's bare std::bad_alloc.
// (tests/app/out_of_memory_test.cpp meets it in a save, through the window's
// batch.)
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BatchProgram.h"
#include "support/TempFolder.h"

namespace {

using testing_support::Outcome;
using testing_support::RunBatch;
using testing_support::TempFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// The program's address space, at most: 128 MiB. A run on a small record
// takes less than 8 MiB; the large record's storage alone is 576 MiB.
constexpr const char* kLimited = "ulimit -v 131072 || exit 99; ";
constexpr std::uintmax_t kLargeRecord = std::uintmax_t{512} << 20;
constexpr const char* kSmallRecord = "(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])";

// Whether the batch takes `name` before `other`: it goes from the last record
// file the folder lists to the first.
bool TakenBefore(const std::string& name, const std::string& other) {
  std::vector<std::string> listed;
  for (const auto& entry : fs::directory_iterator(".")) {
    listed.push_back(entry.path().filename().string());
  }
  for (auto at = listed.rbegin(); at != listed.rend(); ++at) {
    if (*at == name) return true;
    if (*at == other) return false;
  }
  return false;
}

TEST(OutOfMemoryRunnerTest, ARecordTooLargeForTheMemoryLeftIsNamed) {
#if VANTREL_RUNNER_SANITIZED
  GTEST_SKIP() << "the runner is built with AddressSanitizer, which reserves terabytes of "
                  "address space for its shadow memory as it starts: it cannot start under "
                  "an address-space limit";
#endif
  const struct {
    const char* what;
    const char* options;
    bool large;  // the large record beside the small one
  } cases[] = {
      // The limit leaves the program room to convert a small record.
      {"a small record alone", "", false},
      {"a small record alone, --verbose", "--verbose ", false},
      {"a small and a large record", "", true},
      {"a small and a large record, --verbose", "--verbose ", true},
      {"a small and a large record, --utf8", "--utf8 ", true},
      {"a small and a large record, --utf8 --verbose", "--utf8 --verbose ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    WriteFile("small.sgf", kSmallRecord);
    if (c.large) {
      WriteFile("large.sgf", "");
      fs::resize_file("large.sgf", kLargeRecord);
    }
    const bool verbose = std::string(c.options).find("--verbose") != std::string::npos;
    const bool small_first = !c.large || TakenBefore("small.sgf", "large.sgf");
    std::string out = c.large ? "SGF File Count : 2\n" : "SGF File Count : 1\n";
    if (verbose && small_first) out += "converted: small.sgf\n";
    if (verbose && c.large) out += "error: large.sgf: メモリが足りません.\n";
    out += c.large ? "Plaese wait a moment ~~ \n" : "Convert OK.  bye-bye.\n";

    const Outcome run = RunBatch(std::string(c.options) + ".", kLimited);
    EXPECT_EQ(run.status, c.large ? 1 : 0);
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(run.err, c.large ? "メモリが足りません.\nlarge.sgf\n" : "");
    EXPECT_EQ(fs::exists("NewFile/small.sgf"), small_first);
    EXPECT_FALSE(fs::exists("NewFile/large.sgf"));
  }
}

}  // namespace
