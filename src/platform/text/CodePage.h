// Code page helpers. Texts stay code page 932 bytes everywhere; they are
// converted only where a person reads them (window, error box, terminal).
#pragma once

#include <string>
#include <string_view>

#include "conversion/charsets/LeadBytes.h"  // IsLeadByte, for the line breaks and names

// Code page 932 bytes as UTF-8; a byte sequence that is not code page 932
// becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view bytes);
// UTF-8 as code page 932 bytes; a character code page 932 lacks becomes "?".
std::string Utf8ToCp932(std::string_view utf8);
// A file name as the file system spells it, as UTF-8 for display. On Linux a
// name that is UTF-8 shows as it is; any other name is read as code page 932,
// and each byte that begins no code page 932 character shows as "\xNN"
// (uppercase hex). Control characters show as the escapes of their bytes too
// ("\x0A" for a line feed), so a name never breaks a message. On Windows, where
// names are held as WTF-8, the name is returned as it is: the error box turns
// the text into UTF-16, in which the name is the file system's own again.
std::string FileNameForDisplay(std::string_view name);
// That name between two quote marks: "name" in messages, 'name' on the
// command line.
inline std::string QuotedFileName(std::string_view name, char mark) {
  std::string quoted(1, mark);
  quoted.append(FileNameForDisplay(name)).push_back(mark);
  return quoted;
}

#ifdef _WIN32
// Windows only, for the wide ("W") functions: code page 932 bytes as UTF-16
// and back, whatever the system's code page. A character code page 932 lacks
// becomes "?".
std::wstring WideFromCp932(std::string_view bytes);
std::string Cp932FromWide(std::wstring_view wide);
#endif
