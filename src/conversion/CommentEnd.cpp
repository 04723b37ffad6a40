#include "conversion/CommentEnd.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "conversion/RecordMarks.h"
#include "conversion/Utf8.h"

namespace {

// The bytes that begin a double-byte character in code page 932.
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The index of the first byte at or after `at` and before `stop` that the walk
// must look at ("]", "\" or a byte above 0x7F), or `stop`. Runs of other bytes
// are passed eight at a time.
std::size_t SkipPlain(const char* data, std::size_t at, std::size_t stop) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    while (at + 8 <= stop) {
      std::uint64_t word;
      std::memcpy(&word, data + at, sizeof word);
      const std::uint64_t found = mark_search::Matches(data + at, ']') |
                                  mark_search::Matches(data + at, '\\') | (word & kHigh);
      if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
      at += 8;
    }
  }
  while (at < stop) {
    const auto byte = static_cast<unsigned char>(data[at]);
    if (byte == ']' || byte == '\\' || byte >= 0x80) return at;
    ++at;
  }
  return stop;
}

}  // namespace

std::size_t CommentEnd::Find(std::size_t body, std::size_t longest) {
  const char* const data = text_.data();
  const std::size_t size = text_.size();
  // No byte at or beyond `stop` is looked at: a "]" there would close a body
  // of more than `longest` bytes.
  const std::size_t stop = std::min(size, body + longest + 1);
  // How many bytes a character beginning with the high byte `byte` takes.
  const auto width = [this](unsigned char byte) -> std::size_t {
    if (walk_ == Walk::kUndecided) walk_ = IsValidUtf8(text_) ? Walk::kUtf8 : Walk::kCodePage932;
    return walk_ == Walk::kCodePage932 && IsLeadByte(byte) ? 2 : 1;
  };

  std::size_t at = body;
  while (at < stop) {
    const auto byte = static_cast<unsigned char>(data[at]);
    if (byte >= 0x80) {
      at += width(byte);
    } else if (byte == ']') {
      return at;
    } else if (byte == '\\') {
      // The escape and the character after it.
      if (++at >= stop) break;
      const auto next = static_cast<unsigned char>(data[at]);
      at += next >= 0x80 ? width(next) : 1;
    } else {
      at = SkipPlain(data, at + 1, stop);
    }
  }
  // Every body byte up to the end of the text or to `stop` has been walked.
  return std::min(at, size) - body > longest ? kTooLong : kNone;
}
