// The Windows program: started in a folder of record files, it shows the main
// window with native controls and converts them on a click. It reads no
// command line and no settings.
#include <string>

#include "app/RunMainWindow.h"
#include "platform/CodePage.h"
#include "platform/win32/Win32Backend.h"

// Last: its macros must not reach the program's own headers.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*command_line*/,
                   int /*show*/) {
  // The program's own file name, which gives the application its title: read
  // in UTF-16 and cut at the last backslash there, then held, as every text
  // of the window is, as code page 932 bytes.
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  const std::string name = Cp932FromWide(path.substr(path.find_last_of(L'\\') + 1));
  Win32Backend backend(instance);
  return RunMainWindow(backend, name.c_str());
}
