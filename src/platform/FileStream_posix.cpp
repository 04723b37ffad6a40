#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Errors.h"
#include "platform/FileStream.h"

namespace {

// Closes a descriptor on every way out of a read.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

 private:
  int fd_;
};

// A temporary file's name: "." and the target's name, cut to fit, and this
// suffix for mkostemp to fill in.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";
constexpr std::size_t kTemporaryNameRoom = NAME_MAX - 1 - kTemporarySuffix.size();

// The permissions an ordinary create would give: 0666 less the umask. mkstemp
// gives 0600, which would hide the output files from everybody else.
mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

class PosixFileWriter final : public FileWriter {
 public:
  PosixFileWriter(std::string target, std::string temporary, int fd)
      : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}
  ~PosixFileWriter() override { Discard(); }
  PosixFileWriter(const PosixFileWriter&) = delete;
  PosixFileWriter& operator=(const PosixFileWriter&) = delete;

  std::size_t Write(std::string_view bytes) override {
    for (;;) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written >= 0) return static_cast<std::size_t>(written);
      if (errno != EINTR) return 0;
    }
  }

  void Commit() override {
    const int fd = std::exchange(fd_, -1);
    // A close can report a write that failed late (a full disk on a network
    // file system): the bytes are not all there.
    if (::close(fd) != 0) {
      Discard();
      throw EWriteError();
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      Discard();
      throw EFCreateError(target_);
    }
    committed_ = true;
  }

 private:
  void Discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!committed_) ::unlink(temporary_.c_str());
  }

  std::string target_;
  std::string temporary_;
  int fd_;
  bool committed_ = false;
};

}  // namespace

std::string ReadFileBytes(std::string_view path, std::size_t limit) {
  const std::string name(path);
  // O_NONBLOCK: a FIFO put in a record file's place opens at once, instead of
  // waiting for a writer, and is then refused as not a plain file.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw EFOpenError(path);
  const Descriptor file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) throw EFOpenError(path);

  const std::size_t size = std::min(static_cast<std::size_t>(info.st_size), limit);
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, bytes.data() + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EFOpenError(path);
    }
    if (got == 0) break;  // the file got shorter after its size was taken
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

std::unique_ptr<FileWriter> NewSystemFileWriter(std::string_view path) {
  std::string target(path);
  // What an ordinary create refuses stays refused: a folder or a read-only
  // file at the name. A symbolic link there is replaced, so where it points
  // does not matter.
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) throw EFCreateError(path);
    if (S_ISREG(info.st_mode) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EROFS || errno == ETXTBSY)) {
      throw EFCreateError(path);
    }
  }

  // The temporary file stands beside the target, so the rename never crosses
  // a file system; its name begins with "." so no search for records finds it.
  // It repeats as much of the target's name as leaves room for the "." and
  // the suffix within a name's 255 bytes, cut before a UTF-8 continuation
  // byte so that a UTF-8 name gives a UTF-8 name.
  const std::size_t slash = target.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::size_t kept = std::min(target.size() - base, kTemporaryNameRoom);
  if (kept < target.size() - base) {
    while (kept > 0 && (static_cast<unsigned char>(target[base + kept]) & 0xC0) == 0x80) --kept;
  }
  std::string temporary =
      target.substr(0, base) + "." + target.substr(base, kept) + std::string(kTemporarySuffix);
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw EFCreateError(path);
  auto writer = std::make_unique<PosixFileWriter>(std::move(target), std::move(temporary), fd);
  if (::fchmod(fd, CreationMode()) != 0) throw EFCreateError(path);
  return writer;
}
