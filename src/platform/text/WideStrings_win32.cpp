#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>  // CommandLineToArgvW

#include "platform/text/WideStrings.h"
#include "platform/text/Wtf8.h"

// wchar_t is a UTF-16 code unit on Windows; the strings are copied unit by
// unit rather than reinterpreted, names and texts being short.
std::wstring WideFromWtf8(std::string_view bytes) {
  const std::u16string units = Utf16FromWtf8(bytes);
  return std::wstring(units.begin(), units.end());
}

std::string Wtf8FromWide(std::wstring_view wide) {
  return Wtf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

std::wstring SystemPath(std::string_view path) {
  const std::wstring wide = WideFromWtf8(path);
  constexpr std::wstring_view kExtended = L"\\\\?\\";
  if (wide.empty() || wide.starts_with(kExtended)) return wide;
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  if (full.starts_with(L"\\\\")) {
    // "\\.\" device paths stay; a share "\\server\share\..." is "\\?\UNC\...".
    if (full.size() > 2 && (full[2] == L'.' || full[2] == L'?')) return full;
    return std::wstring(kExtended) + L"UNC\\" + full.substr(2);
  }
  return std::wstring(kExtended) + full;
}

std::vector<std::string> WideCommandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) arguments.push_back(Wtf8FromWide(wide[i]));
    LocalFree(wide);
  }
  return arguments;
}
