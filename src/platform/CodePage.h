// Code page helpers. Texts stay code page 932 bytes everywhere; they are
// converted only where a person reads them (window, error box, terminal).
#pragma once

#include <string>
#include <string_view>

// The bytes that begin a double-byte character in code page 932. Fixed, not
// taken from the host: record files are code page 932 whatever the system.
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Code page 932 bytes as UTF-8; a byte sequence that is not code page 932
// becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view bytes);
// UTF-8 as code page 932 bytes; a character code page 932 lacks becomes "?".
std::string Utf8ToCp932(std::string_view utf8);
// A file name as the file system spells it, as UTF-8 for display: on Linux the
// name's own bytes, invalid sequences replaced by U+FFFD; on Windows the
// system's ANSI code page.
std::string FileNameForDisplay(std::string_view name);
