// The Windows program: started in a folder of record files, or given one on
// its command line (a folder dropped on the program or on a shortcut to it,
// or sent to it), it shows the main window with native controls there and
// converts them on a click. A shortcut's target can also carry --utf8. An
// argument that is no folder it can enter is told in the error box, and the
// program ends with status 2 without a window. It reads no settings.
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FolderArgument.h"
#include "app/RunMainWindow.h"
#include "platform/forms/Application.h"
#include "platform/forms/win32/Win32Backend.h"
#include "platform/text/CodePage.h"
#include "platform/text/WideStrings.h"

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

  const std::vector<std::string> arguments = WideCommandLineArguments();
  FolderArguments read;
  if (auto problem = ReadFolderArguments(arguments, read)) {
    Application->Initialize(name);
    backend.ShowErrorBox(FolderErrorBox(Application->Title(), *problem));
    return kExitUsage;
  }
  return RunMainWindow(backend, name.c_str(), read.utf8);
}
