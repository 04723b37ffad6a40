#include "conversion/Utf8.h"

#include <cstdint>
#include <cstring>

namespace {

// The high bit of each of eight bytes: none set means eight ASCII bytes.
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = at + bytes.size();
  while (at != end) {
    // Runs of ASCII, which names and texts mostly are, eight bytes a step.
    while (end - at >= 8) {
      std::uint64_t block = 0;
      std::memcpy(&block, at, sizeof block);
      if ((block & kHighBits) != 0) break;
      at += 8;
    }
    if (at == end) break;

    const unsigned char lead = *at;
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // The length a lead byte announces, and the range its second byte must be
    // in; the narrower ranges after E0, ED, F0 and F4 are what rule out
    // overlong forms, surrogates and code points above U+10FFFF.
    std::ptrdiff_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead == 0xE0) {
      length = 3;
      low = 0xA0;
    } else if (lead == 0xED) {
      length = 3;
      high = 0x9F;
    } else if (lead >= 0xE1 && lead <= 0xEF) {
      length = 3;
    } else if (lead == 0xF0) {
      length = 4;
      low = 0x90;
    } else if (lead == 0xF4) {
      length = 4;
      high = 0x8F;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      length = 4;
    } else {
      return false;  // a continuation byte on its own, C0, C1, F5..FF
    }
    if (end - at < length) return false;
    if (at[1] < low || at[1] > high) return false;
    for (std::ptrdiff_t k = 2; k < length; ++k) {
      if ((at[k] & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  return true;
}
