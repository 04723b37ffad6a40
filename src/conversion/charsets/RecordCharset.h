// Which bytes begin a double-byte character in a record, so that the second
// byte of such a character ("]" in 評, "\" in ソ) is never taken for a mark.
//
// A record whose text is valid UTF-8 has none: UTF-8 never puts an ASCII byte
// inside a character. In any other record each game takes them from the
// charset the CA property of its root node names (DeclaredCharset.h):
//   none          single-byte charsets, EUC-JP, EUC-KR, ISO-2022-JP, UTF-8,
//                 UTF-16: no second byte below 0xA1, or none at all
//   0x81..0xFE    GBK (GB2312, EUC-CN), GB18030, Big5
//   code page 932 everything else: no CA, Shift_JIS by any name, unknown names
#pragma once

#include <array>
#include <string_view>

struct LeadByteSet {
  std::array<bool, 256> lead{};
  bool operator[](unsigned char byte) const noexcept { return lead[byte]; }
};

enum class RecordCharset {
  kUtf8Text,        // valid UTF-8, whatever it declares
  kSingleByte,      // declares a charset without double-byte characters
  kDoubleByteWide,  // declares GBK, Big5 and their kin
  kCodePage932,     // code page 932, declared or not
};

struct Charset;

// The charset a game's bytes are read in: `declared` is the charset its root's
// CA names (nothing for none, or a name not known here), and `record_is_utf8`
// tells whether the whole record's text is valid UTF-8.
RecordCharset CharsetOfGame(const Charset* declared, bool record_is_utf8);
const LeadByteSet& LeadBytesOf(RecordCharset charset);
