// A record's text read into UTF-8 from the charsets its games declare, part
// by part: each game from its own "(" to the next game's, the text before the
// first game with the first. A game that declares no charset read here is
// read as the record's default: a record whose whole text is valid UTF-8
// keeps its bytes, and any other is read as code page 932.
//
// The characters themselves are read by the system's converter, which the
// caller hands in (CharsetDecoder): the conversion decides which bytes are
// read in which charset, the platform reads them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "conversion/charsets/DeclaredCharset.h"

// The system's converter.
class CharsetDecoder {
 public:
  virtual ~CharsetDecoder() = default;
  // Whether `charset` is read here.
  virtual bool CanDecode(const Charset& charset) const = 0;
  // `bytes` read from `charset` into `utf8`; false, with `unread_at` the
  // offset of the first byte that begins no character of the charset.
  virtual bool DecodeExact(const Charset& charset, std::string_view bytes, std::string& utf8,
                           std::size_t& unread_at) const = 0;
};

// Where and in which charset a text stopped being read.
struct NotReadAsUtf8 {
  std::size_t unread_at = 0;  // the first byte that begins no character
  std::string_view charset;   // as messages name it: "Shift-JIS", "Big5"
};

// One part of a text: from `begin` up to the next part's `begin`, read from
// the charset its game's root declares (`declares`, `declared`: the CA
// value).
struct CharsetPart {
  std::size_t begin;
  bool declares;
  std::string_view declared;
};

// The charset a part is read in: the one it declares where it is read here,
// otherwise nothing, which stands for the record's default.
const Charset* ReadableCharset(const CharsetPart& part, const CharsetDecoder& decoder);

// `text` read part by part (`parts` in order, the first beginning at 0) into
// `utf8`; false, with `why` set, at the first byte that begins no character
// of its part's charset. `record_is_utf8`: the whole text is valid UTF-8.
bool ReadParts(std::string_view text, std::span<const CharsetPart> parts, bool record_is_utf8,
               const CharsetDecoder& decoder, std::string& utf8, NotReadAsUtf8& why);

// How messages name a charset: code page 932 (nothing) as "Shift-JIS".
std::string_view MessageName(const Charset* charset);
