#include "platform/LineBreaks.h"

#include "platform/CodePage.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The offset of the first lone CR or lone LF outside a double-byte character,
// kNone when there is none. Resuming at a returned offset is safe: it is
// always the start of a character.
std::size_t FirstLoneBreak(std::string_view bytes, std::size_t from) {
  const std::size_t size = bytes.size();
  std::size_t at = from;
  while (at < size) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (IsLeadByte(byte)) {
      at += 2;
    } else if (byte == '\r') {
      if (at + 1 == size || bytes[at + 1] != '\n') return at;
      at += 2;
    } else if (byte == '\n') {
      return at;
    } else {
      ++at;
    }
  }
  return kNone;
}

}  // namespace

std::size_t NormalisedLength(std::string_view bytes) {
  std::size_t length = bytes.size();
  for (std::size_t at = FirstLoneBreak(bytes, 0); at != kNone; at = FirstLoneBreak(bytes, at + 1)) {
    ++length;
  }
  return length;
}

std::string NormaliseLineBreaks(std::string bytes) {
  const std::string_view in = bytes;
  std::size_t lone = FirstLoneBreak(in, 0);
  if (lone == kNone) return bytes;

  std::string out;
  out.reserve(lone + NormalisedLength(in.substr(lone)));
  std::size_t copied = 0;
  while (lone != kNone) {
    // Everything from `copied` up to the lone break passes unchanged; the
    // break itself, CR or LF, becomes CR LF.
    out.append(in, copied, lone - copied);
    out.append("\r\n");
    copied = lone + 1;
    lone = FirstLoneBreak(in, copied);
  }
  out.append(in, copied);
  return out;
}
