#include <windows.h>

#include <string>

#include "platform/files/CurrentFolder.h"
#include "platform/text/WideStrings.h"

namespace {

// The system's text for an error code, in the user's language, without the
// full stop and line break it ends in.
std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length > 0 && text != nullptr ? std::wstring(text, length) : L"";
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  if (message.empty()) return "error " + std::to_string(code);
  return Wtf8FromWide(message);
}

}  // namespace

std::optional<std::string> EnterFolder(std::string_view folder) {
  const std::wstring name = WideFromWtf8(folder);
  // An empty name would leave the folder as it is and say it entered it.
  if (!name.empty() && SetCurrentDirectoryW(name.c_str())) return std::nullopt;
  return SystemMessage(name.empty() ? ERROR_PATH_NOT_FOUND : GetLastError());
}
