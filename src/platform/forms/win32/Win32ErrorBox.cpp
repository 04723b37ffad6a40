// The error box: a system message box over the active window.
#include <windows.h>

#include "platform/forms/win32/Win32Backend.h"
#include "platform/forms/win32/Win32Input.h"
#include "platform/text/CodePage.h"
#include "platform/text/WideStrings.h"

void Win32Backend::ShowErrorBox(const ErrorBox& box) {
  // Input made while the work that failed ran is not meant for the box: a
  // key queued then would otherwise press its OK before anyone has read it.
  win32_backend::DropQueuedInput();
  // The text for display holds the message in UTF-8 and a file name in WTF-8,
  // which gives the name back exactly as the file system spells it.
  MessageBoxW(GetActiveWindow(), WideFromWtf8(box.DisplayText).c_str(),
              WideFromCp932(box.Title).c_str(), MB_ICONERROR | MB_OK);
}
