// What Explorer does with what the installer made, for its test under Wine:
//
//   explorer_tool start "COMMAND LINE"
//       starts a verb's command line, once the folder is put in for %1 or %V,
//       as Explorer starts it: CreateProcess with the line whole and no
//       program name apart, so that Windows reads the program from the line's
//       own quotes. Waits for the program and ends with its exit status (127
//       when it could not be started).
//   explorer_tool shortcut LNK
//       reads the shortcut LNK through the shell and prints, a line each,
//       "target=", "arguments=", "folder=" (where it starts) and "icon=PATH,N"
//   explorer_tool documents
//       prints the user's Documents folder
//
// Everything printed is UTF-8.
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void Print(const char* name, const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  std::printf("%s%s\n", name, bytes.c_str());
}

int Start(const wchar_t* command_line) {
  std::wstring line = command_line;  // CreateProcessW may write into it
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "explorer_tool: CreateProcessW failed: %lu\n", GetLastError());
    return 127;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 127;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

int Shortcut(const wchar_t* path) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  int status = 1;
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(path, STGM_READ))) {
    wchar_t text[MAX_PATH * 4];
    int index = 0;
    if (SUCCEEDED(link->GetPath(text, MAX_PATH * 4, nullptr, SLGP_RAWPATH))) Print("target=", text);
    if (SUCCEEDED(link->GetArguments(text, MAX_PATH * 4))) Print("arguments=", text);
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH * 4))) Print("folder=", text);
    if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH * 4, &index))) {
      Print("icon=", (std::wstring(text) + L"," + std::to_wstring(index)).c_str());
    }
    status = 0;
  } else {
    std::fprintf(stderr, "explorer_tool: the shortcut cannot be read\n");
  }
  if (file != nullptr) file->Release();
  if (link != nullptr) link->Release();
  CoUninitialize();
  return status;
}

int Documents() {
  wchar_t* path = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) return 1;
  Print("", path);
  CoTaskMemFree(path);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"start" && argc == 3) return Start(argv[2]);
  if (command == L"shortcut" && argc == 3) return Shortcut(argv[2]);
  if (command == L"documents" && argc == 2) return Documents();
  std::fputs("usage: explorer_tool start LINE | shortcut LNK | documents\n", stderr);
  return 2;
}
