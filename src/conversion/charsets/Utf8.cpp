#include "conversion/charsets/Utf8.h"

std::size_t Utf8ValidLength(std::string_view bytes) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  while (at < size) {
    at += AsciiPrefixLength(bytes.substr(at));
    if (at == size) break;

    // A byte above 0x7F: the first of a sequence, or no UTF-8.
    const Utf8Lead sequence = Utf8LeadOf(in[at]);
    const auto length = static_cast<std::size_t>(sequence.length);
    if (length == 0 || size - at < length) return at;
    if (in[at + 1] < sequence.low || in[at + 1] > sequence.high) return at;
    for (std::size_t k = 2; k < length; ++k) {
      if ((in[at + k] & 0xC0) != 0x80) return at;
    }
    at += length;
  }
  return size;
}

bool IsValidUtf8(std::string_view bytes) { return Utf8ValidLength(bytes) == bytes.size(); }
