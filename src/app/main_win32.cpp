// The Windows program: started in a folder of record files, it shows the main
// window with native controls and converts them on a click. It reads no
// command line and no settings.
#include "app/RunMainWindow.h"
#include "platform/win32/Win32Backend.h"

// Last: its macros must not reach the program's own headers.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*command_line*/,
                   int /*show*/) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  Win32Backend backend(instance);
  return RunMainWindow(backend, path);
}
