// An output as UTF-8, for readers that do not guess a record's charset
// (--utf8). In code page 932 many characters end in the byte of "\" (ソ, 表,
// 能, 暴), which a reader that works on bytes takes for an escape, so that a
// value ending in one never closes; in UTF-8 every byte of such a character
// is 0x80 or above.
//
// A text is read from the charset its record declares: the first CA property
// of the record, or of each game where its games declare different ones.
// A record that declares none, or a charset not read here (CharsetDecoding.h),
// is kept as it is where it is UTF-8 already and read as code page 932
// otherwise.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Where and in which charset a text stopped being read.
struct NotReadAsUtf8 {
  std::size_t unread_at = 0;  // the first byte that begins no character
  std::string_view charset;   // as messages name it: "Shift-JIS", "Big5"
};

// `text`, the bytes a save would write, as UTF-8 with CA[UTF-8] in every
// game's root node. Nothing when some byte begins no character of the charset
// it is read from, with `why` telling which; the text is then saved as it is.
std::optional<std::string> OutputAsUtf8(std::string_view text, NotReadAsUtf8& why);

// A record read into UTF-8 before its conversion (UTF-16, below): its output
// is UTF-8 already, whatever it declares, and gets CA[UTF-8] as every other.
std::string DeclaredAsUtf8(std::string_view utf8);

// A record that holds zero bytes, read as UTF-16 where it is: it begins with
// a byte-order mark, or declares UTF-16 in its own text read as UTF-16 (in
// the order its first two bytes show, "(" being ASCII). Its UTF-8 is then
// converted as any other record's.
enum class Utf16Record {
  kNotUtf16,  // neither: saved whole, as without --utf8
  kRead,      // `utf8` holds its text
  kNotRead,   // it says it is UTF-16, but is not: `why` tells where
};
Utf16Record ReadUtf16Record(std::string_view bytes, std::string& utf8, NotReadAsUtf8& why);
