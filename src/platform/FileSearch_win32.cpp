#include <windows.h>

#include <shlwapi.h>  // after windows.h, which it needs

#include "platform/FileSearch.h"

struct FileSearch::State {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::string wildcard;  // the pattern after its folder
  int attributes = 0;
};

namespace {

// Whether the search yields an entry. Windows matches a wildcard against the
// short 8.3 name as well, so "*.sgf" would also find "game.sgfx" through its
// short name "GAME~1.SGF"; the long name is matched again here (without regard
// to case, as the search itself does) to keep to the names the user sees.
bool Wanted(const WIN32_FIND_DATAA& found, const std::string& wildcard, int attributes) {
  const DWORD attr = found.dwFileAttributes;
  const bool is_folder = (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (is_folder && (attributes & faDirectory) == 0) return false;
  if (!is_folder && (attr & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) return false;
  if ((attr & FILE_ATTRIBUTE_DEVICE) != 0) return false;
  return PathMatchSpecA(found.cFileName, wildcard.c_str()) != FALSE;
}

}  // namespace

FileSearch::FileSearch() = default;
FileSearch::~FileSearch() { FindClose(); }

int FileSearch::FindFirst(std::string_view pattern, int attributes, TSearchRec& entry) {
  FindClose();
  const std::string path(pattern);
  WIN32_FIND_DATAA found{};
  const HANDLE handle = FindFirstFileA(path.c_str(), &found);
  if (handle == INVALID_HANDLE_VALUE) return 1;
  state_ = std::make_unique<State>();
  state_->handle = handle;
  // The wildcard after the folder, found as the system finds it: in code page
  // 932 the second byte of a double-byte character can be a backslash.
  state_->wildcard = PathFindFileNameA(path.c_str());
  state_->attributes = attributes;
  if (Wanted(found, state_->wildcard, attributes)) {
    entry.Name.assign(found.cFileName);
    entry.Attr = static_cast<int>(found.dwFileAttributes);
    return 0;
  }
  return FindNext(entry);
}

int FileSearch::FindNext(TSearchRec& entry) {
  if (!state_) return 1;
  WIN32_FIND_DATAA found{};
  while (FindNextFileA(state_->handle, &found)) {
    if (!Wanted(found, state_->wildcard, state_->attributes)) continue;
    entry.Name.assign(found.cFileName);
    entry.Attr = static_cast<int>(found.dwFileAttributes);
    return 0;
  }
  return 1;
}

void FileSearch::FindClose() {
  if (state_ && state_->handle != INVALID_HANDLE_VALUE) ::FindClose(state_->handle);
  state_.reset();
}

void CreateFolder(std::string_view path) { CreateDirectoryA(std::string(path).c_str(), nullptr); }
