#include <string>

#include "platform/files/FileIdentity.h"
#include "platform/text/WideStrings.h"

// Last: its macros must not reach the program's own headers.
#include <windows.h>

namespace {

// The volume and the file index of the file at `path`, read through a handle
// that asks for no access, so that a file others hold open is examined too.
bool Identify(std::string_view path, DWORD flags, BY_HANDLE_FILE_INFORMATION& info) {
  const HANDLE file = CreateFileW(SystemPath(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  return known;
}

}  // namespace

bool IsSameFile(std::string_view saved_path, std::string_view read_path) {
  BY_HANDLE_FILE_INFORMATION saved{};
  BY_HANDLE_FILE_INFORMATION read{};
  return Identify(saved_path, FILE_FLAG_OPEN_REPARSE_POINT, saved) &&
         Identify(read_path, 0, read) && saved.dwVolumeSerialNumber == read.dwVolumeSerialNumber &&
         saved.nFileIndexHigh == read.nFileIndexHigh && saved.nFileIndexLow == read.nFileIndexLow;
}
