// A record file held open on Linux: read whole from its start (with pread, so
// that a second read needs no second open), and asked whether it is still as
// it was opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "conversion/marks/Text.h"
#include "platform/files/Errors.h"
#include "platform/files/FileIdentity_posix.h"
#include "platform/files/RecordFile.h"
#include "platform/text/LargeBuffers.h"

namespace {

// How much of a large record one read takes.
constexpr std::size_t kReadPiece = std::size_t{64} << 10;

FileState StateOf(const struct stat& info) {
  return {IdentityOf(info),    static_cast<std::uint64_t>(info.st_size),
          info.st_mtim.tv_sec, info.st_mtim.tv_nsec,
          info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
}

}  // namespace

RecordFile::RecordFile(std::string_view path) : path_(path), handle_(-1) {
  // O_NONBLOCK: a FIFO put in a record file's place opens at once, instead of
  // waiting for a writer, and is then refused as not a plain file.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw EFOpenError(path);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw EFOpenError(path);
  }
  handle_ = fd;
  opened_ = StateOf(info);
}

RecordFile::~RecordFile() { ::close(static_cast<int>(handle_)); }

bool RecordFile::Unchanged() const {
  struct stat info {};
  return ::fstat(static_cast<int>(handle_), &info) == 0 && StateOf(info) == opened_;
}

std::string RecordFile::Read(std::size_t limit, const PieceAppender& append) const {
  const int fd = static_cast<int>(handle_);
  const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(opened_.size, limit));
  std::string bytes = NewRecordText(size);
  bool failed = false;
  off_t offset = 0;
  // Reads `count` bytes to `data`, or as many as the file still has (it got
  // shorter after its size was taken), or up to an error.
  const auto read_to = [fd, &failed, &offset](char* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
      const ssize_t got = ::pread(fd, data + done, count - done, offset);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed = true;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
      offset += got;
    }
    return done;
  };
  if (size <= kReadPiece) {
    OverwriteText(bytes, size, read_to);
  } else {
    // A large file goes through a piece of memory that stays in the
    // processor's cache, each piece appended to the text: OverwriteText
    // would zero the whole text before the read wrote over it, where the
    // library has no way round that, and write its memory twice.
    const auto piece = std::make_unique_for_overwrite<char[]>(kReadPiece);
    for (std::size_t done = 0; done < size;) {
      const std::size_t wanted = std::min(kReadPiece, size - done);
      const std::size_t got = read_to(piece.get(), wanted);
      if (append) {
        if (!append(bytes, std::string_view(piece.get(), got), size)) break;
      } else {
        bytes.append(piece.get(), got);
      }
      if (got < wanted) break;
      done += got;
    }
  }
  if (failed) throw EFOpenError(path_);
  return bytes;
}
