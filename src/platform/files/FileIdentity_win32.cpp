#include <string>

#include "platform/files/FileIdentity.h"
#include "platform/text/WideStrings.h"

// Last: its macros must not reach the program's own headers.
#include <windows.h>

// Read through a handle that asks for no access, so that a file others hold
// open is examined too.
FileIdentity IdentityAt(std::string_view path) {
  const HANDLE file = CreateFileW(
      SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known) return {};
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
}
