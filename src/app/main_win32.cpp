// The Windows program: started in a folder of record files, it shows the main
// window with native controls and converts them on a click. Of its command
// line it takes --utf8 (a shortcut's target can carry it); it reads no
// settings.
#include <string>
#include <string_view>

#include "app/RunMainWindow.h"
#include "platform/CodePage.h"
#include "platform/win32/Win32Backend.h"

// Last: its macros must not reach the program's own headers.
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>  // CommandLineToArgvW

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*command_line*/,
                   int /*show*/) {
  // The program's own file name, which gives the application its title: read
  // in UTF-16 and cut at the last backslash there, then held, as every text
  // of the window is, as code page 932 bytes.
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  const std::string name = Cp932FromWide(path.substr(path.find_last_of(L'\\') + 1));
  bool utf8 = false;
  int count = 0;
  if (LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) utf8 |= std::wstring_view(arguments[i]) == L"--utf8";
    LocalFree(arguments);
  }
  Win32Backend backend(instance);
  return RunMainWindow(backend, name.c_str(), utf8);
}
