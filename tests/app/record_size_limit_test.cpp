// The largest record text the program takes, 512 MiB, at the batch runner's
// level: a text at the limit is converted, one byte over it is refused with
// the memo's size error naming the record file, and nothing of it is saved.
//
// A text is what counts, not a file: a record ends at its first zero byte, and
// each lone line feed counts as the CR LF it becomes. So each record here is
// a short head and then lone line feeds, 256 MiB of them, written a mebibyte
// at a time, so that neither this test nor the disk holds 512 MiB (the program
// under test does hold the text at the limit). The record at the limit goes on
// after a zero byte into a hole to 768 MiB (a sparse file): a file beyond the
// limit whose text is not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "BatchProgram.h"
#include "support/TempFolder.h"

namespace {

using testing_support::Outcome;
using testing_support::ReadFile;
using testing_support::RunBatch;
using testing_support::TempFolder;
namespace fs = std::filesystem;

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kLimit = 512 * kMiB;

// Writes `head`, then `line_feeds` lone line feeds, then, when `file_size` is
// larger, a zero byte and a hole up to `file_size`.
void WriteRecord(const char* path, std::string_view head, std::size_t line_feeds,
                 std::size_t file_size) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  const std::string chunk(kMiB, '\n');
  for (std::size_t left = line_feeds; left > 0;) {
    const std::size_t count = left < chunk.size() ? left : chunk.size();
    ASSERT_EQ(::write(fd, chunk.data(), count), static_cast<ssize_t>(count));
    left -= count;
  }
  if (file_size > head.size() + line_feeds) {
    ASSERT_EQ(::write(fd, "", 1), 1);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(file_size)), 0);
  }
  ASSERT_EQ(::close(fd), 0);
}

TEST(RecordSizeLimitTest, ATextAtTheLimitIsConverted) {
  TempFolder folder;
  // 26 bytes and twice 268435443: 536870912 bytes once the line feeds are
  // CR LF, which the conversion leaves out after the game.
  const std::string_view head = "(;GM[1];B[aa];W[bb];B[cc])";
  const std::size_t line_feeds = (kLimit - head.size()) / 2;
  ASSERT_EQ(head.size() + 2 * line_feeds, kLimit);
  WriteRecord("big.sgf", head, line_feeds, 768 * kMiB);
  ASSERT_EQ(fs::file_size("big.sgf"), 768 * kMiB);

  const Outcome run = RunBatch("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "SGF File Count : 1\nConvert OK.  bye-bye.\n");
  EXPECT_EQ(ReadFile("NewFile/big.sgf"), "(;GM[1];B[aa];W[bb];B[cc])");
}

TEST(RecordSizeLimitTest, ATextOneByteOverTheLimitIsRefused) {
  TempFolder folder;
  // 27 bytes and twice 268435443: 536870913 bytes once the line feeds are
  // CR LF.
  const std::string_view head = "(;GM[1];B[aa];W[bb];B[cc]) ";
  const std::size_t line_feeds = (kLimit + 1 - head.size()) / 2;
  ASSERT_EQ(head.size() + 2 * line_feeds, kLimit + 1);
  WriteRecord("big.sgf", head, line_feeds, 0);

  const Outcome run = RunBatch("");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "SGF File Count : 1\nPlaese wait a moment ~~ \n");
  EXPECT_EQ(run.err, "文字列の大きさが メモ の制限を越えました.\nbig.sgf\n");
  EXPECT_FALSE(fs::exists("NewFile/big.sgf"));
}

}  // namespace
