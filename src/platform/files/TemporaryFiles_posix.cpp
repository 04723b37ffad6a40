#include "platform/files/TemporaryFiles_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "platform/files/FileStream.h"

namespace {

// A temporary name: "." and the target's name, cut to fit, and a suffix of
// six characters, so that no search for records finds it.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";
constexpr std::size_t kTemporaryNameRoom = NAME_MAX - 1 - kTemporarySuffix.size();

// Whether saves may begin in an unnamed file; tests turn it off to take the
// named way on a file system that has unnamed files.
std::atomic<bool> unnamed_files_allowed{true};

// Whether /proc is mounted, through which an unnamed file is given a name:
// asked once per process.
bool ProcessFilesVisible() {
  static const bool visible = ::access("/proc/self/fd", X_OK) == 0;
  return visible;
}

}  // namespace

std::string TemporaryPattern(const std::string& name) {
  std::size_t kept = std::min(name.size(), kTemporaryNameRoom);
  if (kept < name.size()) {
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  }
  std::string pattern(1, '.');
  pattern.append(name, 0, kept).append(kTemporarySuffix);
  return pattern;
}

void FillSuffix(std::string& name) {
  static constexpr std::string_view kAlphabet =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static const std::uint64_t seed =
      (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(::clock());
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t bits = seed ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
  for (std::size_t k = name.size() - 6; k < name.size(); ++k) {
    name[k] = kAlphabet[bits % kAlphabet.size()];
    bits /= kAlphabet.size();
  }
}

int OpenUnnamedFile(int folder) {
#ifdef O_TMPFILE
  if (!unnamed_files_allowed.load() || !ProcessFilesVisible()) return -1;
  return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  (void)folder;
  return -1;
#endif
}

int CreateTemporaryFile(int folder, const std::string& name, std::string& temporary) {
  temporary = TemporaryPattern(name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    FillSuffix(temporary);
    const int fd = ::openat(folder, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void AllowUnnamedTemporaryFiles(bool allowed) { unnamed_files_allowed.store(allowed); }
