#include <windows.h>

#include <shlwapi.h>  // after windows.h, which it needs

#include "platform/files/FileSearch.h"
#include "platform/files/SystemMessage_win32.h"
#include "platform/text/WideStrings.h"

struct FileSearch::State {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring wildcard;  // the pattern after its folder
  int attributes = 0;
};

namespace {

// Whether the search yields an entry. Windows matches a wildcard against the
// short 8.3 name as well, so "*.sgf" would also find "game.sgfx" through its
// short name "GAME~1.SGF"; the long name is matched again here (without regard
// to case, as the search itself does) to keep to the names the user sees.
bool Wanted(const WIN32_FIND_DATAW& found, const std::wstring& wildcard, int attributes) {
  const DWORD attr = found.dwFileAttributes;
  const bool is_folder = (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (is_folder && (attributes & faDirectory) == 0) return false;
  if (!is_folder && (attr & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) return false;
  if ((attr & FILE_ATTRIBUTE_DEVICE) != 0) return false;
  return PathMatchSpecW(found.cFileName, wildcard.c_str()) != FALSE;
}

// The entry as the program holds it: the name exactly as the file system
// spells it, in WTF-8, never a look-alike in some code page.
void Fill(TSearchRec& entry, const WIN32_FIND_DATAW& found) {
  entry.Name = Wtf8FromWide(found.cFileName);
  entry.Attr = static_cast<int>(found.dwFileAttributes);
}

// A search's answer for the system's error: no entry where nothing matches
// (or nothing more does), else the error.
int SearchError(DWORD code) {
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES) return kNoMoreEntries;
  return static_cast<int>(code);
}

}  // namespace

FileSearch::FileSearch() = default;
FileSearch::~FileSearch() { FindClose(); }

int FileSearch::FindFirst(std::string_view pattern, int attributes, TSearchRec& entry) {
  FindClose();
  const std::wstring path = SystemPath(pattern);
  WIN32_FIND_DATAW found{};
  const HANDLE handle = FindFirstFileW(path.c_str(), &found);
  if (handle == INVALID_HANDLE_VALUE) return SearchError(GetLastError());
  state_ = std::make_unique<State>();
  state_->handle = handle;
  state_->wildcard = path.substr(path.find_last_of(L'\\') + 1);
  state_->attributes = attributes;
  if (Wanted(found, state_->wildcard, attributes)) {
    Fill(entry, found);
    return 0;
  }
  return FindNext(entry);
}

int FileSearch::FindNext(TSearchRec& entry) {
  if (!state_) return kNoMoreEntries;
  WIN32_FIND_DATAW found{};
  while (FindNextFileW(state_->handle, &found)) {
    if (!Wanted(found, state_->wildcard, state_->attributes)) continue;
    Fill(entry, found);
    return 0;
  }
  return SearchError(GetLastError());
}

void FileSearch::FindClose() {
  if (state_ && state_->handle != INVALID_HANDLE_VALUE) ::FindClose(state_->handle);
  state_.reset();
}

std::string SearchFailure(int code) { return SystemMessage(static_cast<DWORD>(code)); }

void CreateFolder(std::string_view path) { CreateDirectoryW(SystemPath(path).c_str(), nullptr); }
