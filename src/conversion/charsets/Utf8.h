// UTF-8 as RFC 3629 defines it. The program never decodes a record; this only
// tells whether some bytes (a record's text, a file name) are UTF-8 at all.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// How many of the first bytes of `bytes` are ASCII (below 0x80): the run that
// names and texts mostly are, taken eight bytes a step.
inline std::size_t AsciiPrefixLength(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;  // the high bit of each byte
  std::size_t at = 0;
  while (bytes.size() - at >= 8) {
    std::uint64_t block = 0;
    std::memcpy(&block, bytes.data() + at, sizeof block);
    if ((block & kHighBits) != 0) break;
    at += 8;
  }
  while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
  return at;
}

// What a byte above 0x7F announces as the first of a UTF-8 sequence: the
// sequence's length (0 for a byte that begins none: a continuation byte, C0,
// C1, F5..FF) and the range its second byte must lie in. The narrower ranges
// after E0, ED, F0 and F4 rule out overlong forms, surrogates and code points
// above U+10FFFF; with `surrogates`, ED takes A0..BF too, as WTF-8 does.
struct Utf8Lead {
  int length;
  unsigned char low;
  unsigned char high;
};
constexpr Utf8Lead Utf8LeadOf(unsigned char lead, bool surrogates = false) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED && !surrogates) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Whether `bytes` are well-formed UTF-8: every character in its shortest form
// of one to four bytes, no surrogate (U+D800..U+DFFF), nothing above U+10FFFF,
// no sequence cut short and no continuation byte on its own. Empty bytes are.
bool IsValidUtf8(std::string_view bytes);

// How many bytes at the start of `bytes` are well-formed UTF-8: the offset of
// the first sequence that is not, or the size.
std::size_t Utf8ValidLength(std::string_view bytes);
