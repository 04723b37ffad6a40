// Outputs as UTF-8 (--utf8), read by the system's converter: the conversion
// decides which bytes are read from which charset (Utf8Record.h), and the
// platform reads them (CharsetDecoding.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "conversion/sgf/Utf8Record.h"

// The system's converter, as the conversion asks for it.
const CharsetDecoder& SystemDecoder();

inline std::optional<std::string> OutputAsUtf8(std::string_view text, NotReadAsUtf8& why) {
  return OutputAsUtf8(text, SystemDecoder(), why);
}

inline Utf16Record ReadUtf16Record(std::string_view bytes, std::string& utf8, NotReadAsUtf8& why) {
  return ReadUtf16Record(bytes, SystemDecoder(), utf8, why);
}
