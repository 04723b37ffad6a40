#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/files/FileSearch.h"

struct FileSearch::State {
  DIR* folder = nullptr;
  std::string wildcard;
  int attributes = 0;
};

namespace {

// Whether `found` is a plain file or a folder, and which: the entry's own type
// where the folder listing gives it (most file systems do), else a look at
// what the name leads to, through links. False for anything else, and for a
// name that vanished or a broken link.
bool KindOf(int folder_fd, const dirent& found, bool& is_folder) {
  switch (found.d_type) {
    case DT_REG:
      is_folder = false;
      return true;
    case DT_DIR:
      is_folder = true;
      return true;
    case DT_LNK:
    case DT_UNKNOWN:
      break;
    default:
      return false;  // a FIFO, a socket, a device
  }
  struct stat info {};
  if (fstatat(folder_fd, found.d_name, &info, 0) != 0) return false;
  is_folder = S_ISDIR(info.st_mode);
  return is_folder || S_ISREG(info.st_mode);
}

}  // namespace

FileSearch::FileSearch() = default;
FileSearch::~FileSearch() { FindClose(); }

int FileSearch::FindFirst(std::string_view pattern, int attributes, TSearchRec& entry) {
  FindClose();
  const std::size_t slash = pattern.find_last_of('/');
  const bool has_folder = slash != std::string_view::npos;
  const std::string folder = !has_folder  ? std::string(".")
                             : slash == 0 ? std::string("/")
                                          : std::string(pattern.substr(0, slash));
  const std::string_view wildcard = has_folder ? pattern.substr(slash + 1) : pattern;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return errno != 0 ? errno : EIO;
  state_ = std::make_unique<State>();
  state_->folder = dir;
  state_->wildcard.assign(wildcard);
  state_->attributes = attributes;
  return FindNext(entry);
}

int FileSearch::FindNext(TSearchRec& entry) {
  if (!state_) return kNoMoreEntries;
  const int folder_fd = dirfd(state_->folder);
  for (;;) {
    errno = 0;
    const dirent* found = readdir(state_->folder);
    if (found == nullptr) return errno != 0 ? errno : kNoMoreEntries;
    const char* name = found->d_name;
    if (fnmatch(state_->wildcard.c_str(), name, FNM_CASEFOLD) != 0) continue;
    bool is_folder = false;
    if (!KindOf(folder_fd, *found, is_folder)) continue;
    if (is_folder && (state_->attributes & faDirectory) == 0) continue;
    if (name[0] == '.' && !is_folder) continue;  // a hidden file
    entry.Name.assign(name);
    entry.Attr = is_folder ? faDirectory : faArchive;
    return 0;
  }
}

void FileSearch::FindClose() {
  if (state_ && state_->folder != nullptr) closedir(state_->folder);
  state_.reset();
}

std::string SearchFailure(int code) { return std::strerror(code); }

void CreateFolder(std::string_view path) { ::mkdir(std::string(path).c_str(), 0777); }
