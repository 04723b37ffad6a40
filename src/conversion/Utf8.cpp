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
    const Utf8Lead sequence = Utf8LeadOf(lead);
    const std::ptrdiff_t length = sequence.length;
    if (length == 0) return false;
    if (end - at < length) return false;
    if (at[1] < sequence.low || at[1] > sequence.high) return false;
    for (std::ptrdiff_t k = 2; k < length; ++k) {
      if ((at[k] & 0xC0) != 0x80) return false;
    }
    at += length;
  }
  return true;
}
