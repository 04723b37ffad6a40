#include <windows.h>

#include <string>

#include "platform/files/CurrentFolder.h"
#include "platform/files/SystemMessage_win32.h"
#include "platform/text/WideStrings.h"

std::optional<std::string> EnterFolder(std::string_view folder) {
  const std::wstring name = WideFromWtf8(folder);
  // An empty name would leave the folder as it is and say it entered it.
  if (!name.empty() && SetCurrentDirectoryW(name.c_str())) return std::nullopt;
  return SystemMessage(name.empty() ? ERROR_PATH_NOT_FOUND : GetLastError());
}

std::string CurrentFolderName() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring name(size, L'\0');
  if (size == 0 || GetCurrentDirectoryW(size, name.data()) != size - 1) return ".";
  name.resize(size - 1);
  return Wtf8FromWide(name);
}
