// An output as UTF-8, for readers that do not guess a record's charset
// (--utf8). In code page 932 many characters end in the byte of "\" (ソ, 表,
// 能, 暴), which a reader that works on bytes takes for an escape, so that a
// value ending in one never closes; in UTF-8 every byte of such a character
// is 0x80 or above.
//
// The text is read as SGF once (SgfRecord.h), and each game from the charset
// the CA of its own root node names (CharsetReading.h); a CA anywhere else,
// in a comment or in text outside games, decides nothing. The UTF-8 is then
// read again, and must hold the same games, nodes and properties: where a
// charset's lead bytes end a value at another "]", the text is not read at
// all. CA[UTF-8] goes into each game's root node, nowhere else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "conversion/charsets/CharsetReading.h"

// `text`, the bytes a save would write, as UTF-8 with CA[UTF-8] in every
// game's root node. Nothing when some byte begins no character of the charset
// it is read from, with `why` telling which; the text is then saved as it is.
std::optional<std::string> OutputAsUtf8(std::string_view text, const CharsetDecoder& decoder,
                                        NotReadAsUtf8& why);

// A record read into UTF-8 before its conversion (UTF-16, below): its output
// is UTF-8 already, whatever it declares, and gets CA[UTF-8] as every other.
std::string DeclaredAsUtf8(std::string_view utf8);

// A record that holds zero bytes, read as UTF-16 where it is: it begins with
// a byte-order mark, or declares UTF-16 in its first game's root, read as
// UTF-16 in the order its first two bytes show ("(" being ASCII) or read as
// bytes. Its UTF-8 is then converted as any other record's.
enum class Utf16Record {
  kNotUtf16,  // neither: saved whole, as without --utf8
  kRead,      // `utf8` holds its text
  kNotRead,   // it says it is UTF-16, but is not: `why` tells where
};
Utf16Record ReadUtf16Record(std::string_view bytes, const CharsetDecoder& decoder,
                            std::string& utf8, NotReadAsUtf8& why);
