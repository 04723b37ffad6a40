// The charsets a record may declare in its CA property: how their bytes make
// characters, and what glibc's iconv and Windows call them. The reader takes
// its lead bytes from here (RecordCharset.h) and --utf8 the charset it reads a
// record's text from, so that both find a value's end alike.
#pragma once

#include <span>
#include <string_view>

// How the bytes of a charset make its characters.
enum class CharacterForm : unsigned char {
  kUtf8,
  kCodePage932,  // a lead byte 0x81..0x9F or 0xE0..0xFC takes the byte after it
  kSingleByte,   // one byte each
  kDoubleByte,   // a lead byte 0x81..0xFE takes the byte after it (GBK, Big5)
  kGb18030,      // as kDoubleByte, and a lead byte with a digit after it begins
                 // a four-byte character
  kEucJp,        // 0x8E and 0xA1..0xFE take one more byte, 0x8F two more
  kEucKr,        // 0xA1..0xFE takes one more byte
  kIso2022Jp,    // seven bits: escape sequences switch to pairs of JIS X 0208
  kUtf16Be,      // two bytes a unit, a byte-order mark first telling otherwise
  kUtf16Le,
};

struct Charset {
  std::string_view name;        // as messages spell it
  std::string_view iconv_name;  // glibc's name
  unsigned code_page;           // Windows' code page; 0 where Windows has none
  CharacterForm form;
};

// The charset a CA value names: blanks around it aside, letters of either
// case, with or without "-", "_" and blanks inside ("Shift_JIS", "sjis",
// "ISO-8859-1", "latin1", "UTF16LE"). Nothing for a name not known here.
const Charset* CharsetNamed(std::string_view declared);

// Whether `charset` is UTF-16, in either order; false for none.
constexpr bool IsUtf16(const Charset* charset) {
  return charset != nullptr &&
         (charset->form == CharacterForm::kUtf16Be || charset->form == CharacterForm::kUtf16Le);
}

// Code page 932, which a record that declares no charset is read from when it
// is not UTF-8.
const Charset& CodePage932();

// Every charset known here, each once.
std::span<const Charset> KnownCharsets();
