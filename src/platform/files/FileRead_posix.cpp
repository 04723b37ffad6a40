// A record file read whole (ReadFileBytes) on Linux.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "conversion/marks/Text.h"
#include "platform/files/Descriptor_posix.h"
#include "platform/files/Errors.h"
#include "platform/files/FileIdentity_posix.h"
#include "platform/files/FileStream.h"
#include "platform/text/LargeBuffers.h"

namespace {

// How much of a large record one read takes (ReadFileBytes).
constexpr std::size_t kReadPiece = std::size_t{64} << 10;

}  // namespace

std::string ReadFileBytes(std::string_view path, std::size_t limit, FileIdentity* read_from,
                          const PieceAppender& append) {
  const std::string name(path);
  // O_NONBLOCK: a FIFO put in a record file's place opens at once, instead of
  // waiting for a writer, and is then refused as not a plain file.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw EFOpenError(path);
  const Descriptor file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) throw EFOpenError(path);
  if (read_from != nullptr) *read_from = IdentityOf(info);

  const std::size_t size = std::min(static_cast<std::size_t>(info.st_size), limit);
  std::string bytes = NewRecordText(size);
  bool failed = false;
  // Reads `count` bytes to `data`, or as many as the file still has (it got
  // shorter after its size was taken), or up to an error.
  const auto read_to = [fd, &failed](char* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
      const ssize_t got = ::read(fd, data + done, count - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed = true;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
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
        append(bytes, std::string_view(piece.get(), got), size);
      } else {
        bytes.append(piece.get(), got);
      }
      if (got < wanted) break;
      done += got;
    }
  }
  if (failed) throw EFOpenError(path);
  return bytes;
}
