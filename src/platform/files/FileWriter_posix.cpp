// The system's writer for a save on Linux (NewSystemFileWriter): a temporary
// file beside the target (TemporaryFiles_posix.h), renamed into place once
// complete.
#include <fcntl.h>
#include <linux/fs.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files/Descriptor_posix.h"
#include "platform/files/Errors.h"
#include "platform/files/FileIdentity_posix.h"
#include "platform/files/FileStream.h"
#include "platform/files/RemovedOnSignal_posix.h"
#include "platform/files/TemporaryFiles_posix.h"

namespace {

// The most one write request asks: Linux writes at most just under 2 GiB at a
// time, so a larger output goes in pieces.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

// How a save's folder is opened: for looking names up in it, not for reading.
#ifdef O_PATH
constexpr int kFolderAccess = O_PATH;
#else
constexpr int kFolderAccess = O_RDONLY;
#endif

// The folder part of `path`: "." for a bare name.
std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

// The last part of `path`, the name within its folder.
std::string NameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The effective user, asked once: the program never changes its user. A
// child forked from the process asks again, since it may change its own.
std::atomic<bool> effective_user_known{false};
std::atomic<uid_t> effective_user{0};
extern "C" void ForgetEffectiveUser() { effective_user_known.store(false); }

uid_t EffectiveUser() {
  static const bool forgotten_in_children =
      ::pthread_atfork(nullptr, nullptr, ForgetEffectiveUser) == 0;
  if (!forgotten_in_children) return ::geteuid();
  if (!effective_user_known.load()) {
    effective_user.store(::geteuid());
    effective_user_known.store(true);
  }
  return effective_user.load();
}

// Whether the file that `info` describes, at `name` in `folder`, is read-only
// to the caller, as an ordinary create would find it. A file without any
// write permission is read-only for every user, root included, as Windows has
// it for its administrators. The caller's own file that its owner may write,
// and that nobody may run (so it cannot be busy as a running program), is
// not: that much the look already taken answers. Anything else is asked of the
// system, which weighs groups, access lists and read-only mounts.
bool IsReadOnly(int folder, const std::string& name, const struct stat& info) {
  if ((info.st_mode & 0222) == 0) return true;
  if (info.st_uid == EffectiveUser() && (info.st_mode & S_IWUSR) != 0 &&
      (info.st_mode & 0111) == 0) {
    return false;
  }
  return ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0 &&
         (errno == EACCES || errno == EROFS || errno == ETXTBSY);
}

// What a save may not replace at its target's name: a folder, or the file it
// was made from.
bool MayNotReplace(const struct stat& info, const FileIdentity& spared) {
  return S_ISDIR(info.st_mode) || IdentityOf(info).Matches(spared);
}

// The save's folder, opened once: every name of the save is looked up, made,
// renamed and removed in it through this descriptor, so that a folder put in
// its place by another process meanwhile (a link to the records' own folder)
// cannot turn the save elsewhere.
std::unique_ptr<Descriptor> OpenFolder(const std::string& path) {
  return std::make_unique<Descriptor>(
      ::open(path.c_str(), kFolderAccess | O_DIRECTORY | O_CLOEXEC));
}

class PosixFileWriter final : public FileWriter {
 public:
  // `fd` is the file written, unnamed or bearing the temporary name
  // `temporary` in `folder`; `target_absent` says that nothing stood at the
  // target's name when the save began.
  PosixFileWriter(std::string_view path, std::unique_ptr<Descriptor> folder, std::string name,
                  std::string temporary, int fd, bool target_absent, const FileIdentity& spared)
      : path_(path),
        folder_(std::move(folder)),
        name_(std::move(name)),
        temporary_(std::move(temporary)),
        fd_(fd),
        target_absent_(target_absent),
        spared_(spared) {
    if (!temporary_.empty()) removed_on_signal_.Register(folder_->Get(), temporary_);
  }
  ~PosixFileWriter() override { Discard(); }
  PosixFileWriter(const PosixFileWriter&) = delete;
  PosixFileWriter& operator=(const PosixFileWriter&) = delete;

  std::size_t Write(std::string_view bytes) override {
    if (failed_) return 0;
    written_any_ = true;
    std::size_t done = 0;
    while (done < bytes.size()) {
      const std::size_t piece = std::min(bytes.size() - done, kLargestWrite);
      const ssize_t written = ::write(fd_, bytes.data() + done, piece);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    return done;
  }

  // A shared copy of the file's blocks where the file system has them (btrfs,
  // XFS), otherwise a copy within the kernel, in requests of whatever counts
  // it takes; either way none of the bytes pass through the program. The
  // file is looked at before and after: a change since it was opened, even
  // one made during the copy, leaves the output empty again for the loaded
  // bytes to be written, so that a newer file's bytes are never saved.
  std::size_t CopyFrom(const RecordFile& file, std::size_t count) override {
    if (written_any_ || count == 0 || !file.Unchanged()) return 0;
    const int source = static_cast<int>(file.Handle());
    std::size_t done = 0;
    if (count == file.Size() && ::ioctl(fd_, FICLONE, source) == 0) {
      done = count;
    } else {
      loff_t from = 0;
      while (done < count) {
        const ssize_t copied = ::copy_file_range(source, &from, fd_, nullptr,
                                                 std::min(count - done, kLargestWrite), 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied <= 0) break;  // EXDEV, ENOSYS, EINVAL, EOPNOTSUPP, a full disk, or the end
        done += static_cast<std::size_t>(copied);
      }
    }
    if (done > 0 && !file.Unchanged()) {
      // Copied while the file changed: taken back, for the loaded bytes.
      if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) failed_ = true;
      return 0;
    }
    // A shared copy leaves the output's position where it was.
    if (done > 0 && ::lseek(fd_, static_cast<off_t>(done), SEEK_SET) < 0) failed_ = true;
    written_any_ = done > 0;
    return failed_ ? 0 : done;
  }

  void Commit() override {
    if (temporary_.empty() && target_absent_ && TakeTargetName()) return;
    // The file bears a name only from here to the rename, with the signals
    // that would end the program held back; another thread that takes one
    // meanwhile removes the name through the registration.
    const TerminatingSignalsHeld held;
    if (temporary_.empty() && !LinkUnnamedFile()) {
      Discard();
      throw EFCreateError(path_);
    }
    // A close can report a write that failed late (a full disk on a network
    // file system): the bytes are not all there.
    if (::close(std::exchange(fd_, -1)) != 0) {
      Discard();
      throw EWriteError();
    }
    // What stands at the name now is looked at once more, right before it is
    // replaced: the file the output was made from may have come there since.
    struct stat info {};
    if ((::fstatat(folder_->Get(), name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         MayNotReplace(info, spared_)) ||
        ::renameat(folder_->Get(), temporary_.c_str(), folder_->Get(), name_.c_str()) != 0) {
      Discard();
      throw EFCreateError(path_);
    }
    // The name is the target's now: nothing is left to remove.
    removed_on_signal_.Release();
    temporary_.clear();
  }

 private:
  // Where nothing stood at the target's name, the unnamed file takes that
  // name at once and never bears another: a signal can leave nothing behind
  // but the whole output, and there is no earlier file to keep. A link never
  // replaces what stands at its name. False, with the file as it was, when
  // the name cannot be taken so (something has come to stand there since),
  // for the usual way to go on.
  bool TakeTargetName() {
    if (::linkat(AT_FDCWD, DescriptorPath().c_str(), folder_->Get(), name_.c_str(),
                 AT_SYMLINK_FOLLOW) != 0) {
      return false;
    }
    // A close can report a write that failed late (see Commit). Unnamed files
    // live on local file systems, which report none there, but should one
    // come all the same, the name is given up again: it stood empty before.
    if (::close(std::exchange(fd_, -1)) != 0) {
      ::unlinkat(folder_->Get(), name_.c_str(), 0);
      throw EWriteError();
    }
    return true;
  }

  // The unnamed file as a path that linkat takes.
  std::string DescriptorPath() const {
    std::string path = "/proc/self/fd/";
    path.append(std::to_string(fd_));
    return path;
  }

  // Gives the unnamed file a fresh temporary name beside the target.
  bool LinkUnnamedFile() {
    const std::string descriptor = DescriptorPath();
    std::string name = TemporaryPattern(name_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      FillSuffix(name);
      if (::linkat(AT_FDCWD, descriptor.c_str(), folder_->Get(), name.c_str(), AT_SYMLINK_FOLLOW) ==
          0) {
        temporary_ = std::move(name);
        removed_on_signal_.Register(folder_->Get(), temporary_);
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  // Closes the file and removes its temporary name, if it has one. Removing
  // the name and its registration is one step for the signals, so that a
  // signal between them cannot remove a name that another file has taken
  // since. After a commit there is nothing left to do.
  void Discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (temporary_.empty()) return;
    const TerminatingSignalsHeld held;
    ::unlinkat(folder_->Get(), temporary_.c_str(), 0);
    removed_on_signal_.Release();
    temporary_.clear();
  }

  std::string path_;  // as the caller spelled it, for the error messages
  std::unique_ptr<Descriptor> folder_;
  std::string name_;       // the target's name in the folder
  std::string temporary_;  // empty while the file has no name, and once it bears the target's
  int fd_;
  bool written_any_ = false;  // whether the output holds bytes already
  bool failed_ = false;       // a copy taken back left the output unusable
  bool target_absent_;
  FileIdentity spared_;
  RemovedOnSignal removed_on_signal_;
};

}  // namespace

std::unique_ptr<FileWriter> NewSystemFileWriter(std::string_view path, const FileIdentity& spared) {
  std::string name = NameOf(path);
  std::unique_ptr<Descriptor> folder = OpenFolder(FolderOf(path));
  if (name.empty() || folder->Get() < 0) throw EFCreateError(path);
  // What an ordinary create refuses stays refused: a folder or a read-only
  // file at the name (IsReadOnly). A symbolic link there is replaced, so where
  // it points does not matter. One look at the name answers these and whether
  // the file there is the one to be spared.
  struct stat info {};
  const bool found = ::fstatat(folder->Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  const bool target_absent = !found && errno == ENOENT;
  if (found && (MayNotReplace(info, spared) ||
                (S_ISREG(info.st_mode) && IsReadOnly(folder->Get(), name, info)))) {
    throw EFCreateError(path);
  }

  // The temporary file stands beside the target, so the rename never crosses
  // a file system. Where it can, it has no name until every byte is written.
  if (const int fd = OpenUnnamedFile(folder->Get()); fd >= 0) {
    return std::make_unique<PosixFileWriter>(path, std::move(folder), std::move(name),
                                             std::string(), fd, target_absent, spared);
  }
  const TerminatingSignalsHeld held;  // from creation to registration
  std::string temporary;
  const int fd = CreateTemporaryFile(folder->Get(), name, temporary);
  if (fd < 0) throw EFCreateError(path);
  return std::make_unique<PosixFileWriter>(path, std::move(folder), std::move(name),
                                           std::move(temporary), fd, false, spared);
}
