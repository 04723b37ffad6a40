#include "conversion/sgf/SgfScanner.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sgf_scan {
namespace {

// The index of the first of the bytes `a`, `b` and `c` at or after `from`, or
// kNone: sixteen bytes a step where the processor compares them at once.
std::size_t NextOfThree(std::string_view text, std::size_t from, char a, char b, char c) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t at = from;
#if defined(__SSE2__)
  const __m128i want_a = _mm_set1_epi8(a);
  const __m128i want_b = _mm_set1_epi8(b);
  const __m128i want_c = _mm_set1_epi8(c);
  for (; at + 16 <= size; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i found =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, want_a), _mm_cmpeq_epi8(block, want_b)),
                     _mm_cmpeq_epi8(block, want_c));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found));
    if (mask != 0) return at + static_cast<std::size_t>(std::countr_zero(mask));
  }
#endif
  for (; at < size; ++at) {
    if (data[at] == a || data[at] == b || data[at] == c) return at;
  }
  return kNone;
}

// Whether the "]" at `bracket` closes the value whose bytes begin at `body`.
bool Closes(const unsigned char* data, std::size_t body, std::size_t bracket,
            const LeadByteSet& lead) {
  std::size_t at = bracket;
  while (at > body && (data[at - 1] == '\\' || lead[data[at - 1]])) --at;
  while (at < bracket) {
    if (data[at] == '\\') ++at;  // the escape takes the next character along
    at += lead[data[at]] ? 2 : 1;
  }
  return at == bracket;
}

}  // namespace

// Every "]" is a candidate. A byte that is neither a lead byte nor "\" ends
// whatever character or escape it belongs to, so a character begins right
// after it: from the last such byte before the candidate, a walk over the
// lead bytes and backslashes up to it tells whether the candidate stands on
// its own. A "]" taken along is such a byte too, so no byte is walked twice.
std::size_t ValueEnd(std::string_view text, std::size_t body, const LeadByteSet& lead,
                     unsigned& marks) {
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t from = body;
  while (from < size) {
    const std::size_t bracket = NextOfThree(text, from, ']', ';', ')');
    if (bracket == kNone) return kNone;
    if (data[bracket] != ']') {
      marks |= data[bracket] == ';' ? kSemicolonInValue : kCloseInValue;
      from = bracket + 1;
      continue;
    }
    if (Closes(data, body, bracket, lead)) return bracket;
    from = bracket + 1;  // a "]" taken along is the last byte of what took it
  }
  return kNone;
}

// A property of capital letters only, as SGF names them: a note's "(Source
// [1])" or "(see Fig. [2])" is text.
bool BeginsGame(std::string_view text, std::size_t at) {
  at = SkipBlanks(text, at);
  if (at >= text.size()) return false;
  if (text[at] == ';' || text[at] == '(') return true;
  std::size_t end = at;
  while (end < text.size() && text[end] >= 'A' && text[end] <= 'Z') ++end;
  if (end == at) return false;
  end = SkipBlanks(text, end);
  return end < text.size() && text[end] == '[';
}

}  // namespace sgf_scan
