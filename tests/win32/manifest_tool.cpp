// The manifest of a Windows program, for the tests under Wine:
//
//   manifest_tool print EXE   writes EXE's manifest (resource 1 of type
//                             RT_MANIFEST, as Windows finds it) to standard
//                             output; status 1 when it has none
//   manifest_tool utf8 EXE    gives EXE (a copy) a manifest that asks for the
//                             active code page UTF-8, as Windows' "Use Unicode
//                             UTF-8 for worldwide language support" does: its
//                             own manifest with that setting added, or one
//                             with only that setting
//
// A program's own manifest stands before one in a file beside it, so the
// setting has to go into the resource itself.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kSetting =
    "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8"
    "</activeCodePage>";

// The manifest's bytes, or nothing with `found` false.
std::string ManifestOf(const wchar_t* exe, bool& found) {
  found = false;
  const HMODULE module =
      LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return {};
  std::string text;
  if (const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
    const HGLOBAL loaded = LoadResource(module, resource);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    if (bytes != nullptr) {
      text.assign(bytes, SizeofResource(module, resource));
      found = true;
    }
  }
  FreeLibrary(module);
  return text;
}

std::string WithUtf8CodePage(std::string manifest, bool found) {
  if (!found) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
           "<application xmlns=\"urn:schemas-microsoft-com:asm.v3\"><windowsSettings>" +
           std::string(kSetting) + "</windowsSettings></application>\n</assembly>\n";
  }
  const std::size_t end = manifest.find("</windowsSettings>");
  if (end != std::string::npos) return manifest.insert(end, kSetting);
  const std::size_t assembly_end = manifest.rfind("</assembly>");
  if (assembly_end == std::string::npos) return {};
  return manifest.insert(
      assembly_end, "<application xmlns=\"urn:schemas-microsoft-com:asm.v3\"><windowsSettings>" +
                        std::string(kSetting) + "</windowsSettings></application>");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring_view command = argv[1];
  bool found = false;
  const std::string manifest = ManifestOf(argv[2], found);
  if (command == L"print") {
    if (!found) return 1;
    std::fwrite(manifest.data(), 1, manifest.size(), stdout);
    return 0;
  }
  if (command != L"utf8") return 2;
  std::string changed = WithUtf8CodePage(manifest, found);
  if (changed.empty()) return 1;
  const HANDLE update = BeginUpdateResourceW(argv[2], FALSE);
  if (update == nullptr) return 1;
  const BOOL written = UpdateResourceW(update, RT_MANIFEST, MAKEINTRESOURCEW(1),
                                       MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), changed.data(),
                                       static_cast<DWORD>(changed.size()));
  return EndUpdateResourceW(update, written ? FALSE : TRUE) && written ? 0 : 1;
}
