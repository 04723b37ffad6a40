// Windows only: record names beyond any code page, and files made under them
// with the wide functions, whatever the system's ANSI code page is.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A name as Windows spells it (UTF-16 units) beside the bytes the program
// holds it as (WTF-8).
struct WindowsName {
  std::wstring units;
  std::string bytes;
};

// Whether the system is Wine, whose file names live on a Linux file system:
// at most 255 bytes of UTF-8 each (longer ones are cut), and no lone
// surrogates.
inline bool RunningOnWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The names every Windows must take under their own spelling: ASCII, Latin,
// Greek, kanji, kana whose code page 932 second byte is "\" (表, ソ) or "|"
// (ポ), half-width katakana, and the longest kanji name the file system takes
// (100 kanji; 83 on Wine, whose Linux file system takes 255 bytes a name).
inline std::vector<WindowsName> RecordNames() {
  const std::size_t kanji = RunningOnWine() ? 83 : 100;
  std::string long_bytes;
  for (std::size_t i = 0; i < kanji; ++i) long_bytes += "\xe6\xa3\x8b";
  return {
      {L"plain.sgf", "plain.sgf"},
      {L"cafe.sgf", "cafe.sgf"},
      {L"caf\u00e9.sgf", "caf\xc3\xa9.sgf"},
      {L"\u03a9mega.sgf", "\xce\xa9mega.sgf"},
      {L"\u68cb\u8b5c.sgf", "\xe6\xa3\x8b\xe8\xad\x9c.sgf"},
      {L"\u8868.sgf", "\xe8\xa1\xa8.sgf"},
      {L"\u30bd.sgf", "\xe3\x82\xbd.sgf"},
      {L"\u30dd.sgf", "\xe3\x83\x9d.sgf"},
      {L"\uff77\uff8c\uff9e.sgf", "\xef\xbd\xb7\xef\xbe\x8c\xef\xbe\x9e.sgf"},  // ｷﾌﾞ
      {std::wstring(kanji, L'\u68cb') + L".sgf", long_bytes + ".sgf"},
  };
}

// A name with a lone surrogate, which NTFS takes and Wine refuses.
inline WindowsName LoneSurrogateName() {
  return {std::wstring{L'x', wchar_t(0xD800), L'.', L's', L'g', L'f'}, "x\xed\xa0\x80.sgf"};
}

// `name` (relative to the current folder) in the "\\?\" form, so that no
// length limit of the test's own stands in the way.
inline std::wstring LongForm(std::wstring_view name) {
  return L"\\\\?\\" + std::filesystem::current_path().wstring() + L"\\" + std::wstring(name);
}

// Makes the file `name` in the current folder with `bytes`; false when the
// system refuses the name.
inline bool MakeNamedFile(std::wstring_view name, std::string_view bytes = {}) {
  const HANDLE file = CreateFileW(LongForm(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                              nullptr) != FALSE &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

// The bytes of the file `name` in the current folder; "<missing>" when it
// cannot be opened.
inline std::string ReadNamedFile(std::wstring_view name) {
  const HANDLE file = CreateFileW(LongForm(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
    bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

}  // namespace testing_support
