#include "conversion/SgfScanner.h"

namespace sgf_scan {

// Every "]" is a candidate. A byte that is neither a lead byte nor "\" ends
// whatever character or escape it belongs to, so a character begins right
// after it: from the last such byte before the candidate, a walk over the
// lead bytes and backslashes up to it tells whether the candidate stands on
// its own. A "]" taken along is such a byte too, so no byte is walked twice.
std::size_t ValueEnd(std::string_view text, std::size_t body, const LeadByteSet& lead,
                     bool* lead_bytes_matter) {
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t from = body;
  while (from < size) {
    const void* found = std::memchr(data + from, ']', size - from);
    if (found == nullptr) return kNone;
    const auto bracket = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - data);
    if (lead_bytes_matter != nullptr && bracket > body &&
        (data[bracket - 1] == '\\' || data[bracket - 1] > 0x7F)) {
      std::size_t run = bracket;
      while (run > body && (data[run - 1] == '\\' || data[run - 1] > 0x7F)) {
        if (data[--run] > 0x7F) *lead_bytes_matter = true;
      }
    }
    std::size_t at = bracket;
    while (at > body && (data[at - 1] == '\\' || lead[data[at - 1]])) --at;
    while (at < bracket) {
      if (data[at] == '\\') ++at;  // the escape takes the next character along
      at += at < size && lead[data[at]] ? 2 : 1;
    }
    if (at == bracket) return bracket;
    from = at;
  }
  return kNone;
}

bool BeginsGame(std::string_view text, std::size_t at) {
  at = SkipBlanks(text, at);
  if (at >= text.size()) return false;
  if (text[at] == ';' || text[at] == '(') return true;
  std::size_t end = at;
  while (end < text.size() && IsLetter(text[end])) ++end;
  if (end == at) return false;
  end = SkipBlanks(text, end);
  return end < text.size() && text[end] == '[';
}

}  // namespace sgf_scan
