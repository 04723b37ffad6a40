// Names and paths as the wide ("W") functions of Windows take them. The
// program keeps file names as WTF-8 (see Wtf8.h); these turn them into UTF-16
// only at the call, so that nothing depends on the system's ANSI code page.
// Texts (code page 932 bytes) go the same way through CodePage.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A name or text held as WTF-8 (or UTF-8) as UTF-16, and back.
std::wstring WideFromWtf8(std::string_view bytes);
std::string Wtf8FromWide(std::wstring_view wide);
// A path held as WTF-8, made absolute and put in the "\\?\" form, in which
// Windows takes it exactly as spelled and up to 32767 units long: so that no
// path fails for its length (the temporary file of a save makes a path longer
// than the output's own). A path already in that form is left as it is.
std::wstring SystemPath(std::string_view path);

// The program's arguments after its name, read again from the UTF-16 command
// line (GetCommandLineW), each as WTF-8: those main gets are in the ANSI code
// page, which cannot spell every folder's name.
std::vector<std::string> WideCommandLineArguments();
