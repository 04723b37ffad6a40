#include "conversion/RecordMarks.h"

#include <algorithm>
#include <cstring>

std::size_t ForwardMark::Search(std::size_t from) const noexcept {
  if (from >= text_.size() || text_.size() - from < length_) return kNone;
  const char* const begin = text_.data();
  const char* at = begin + from;
  const char* const last = begin + text_.size() - length_;  // a mark begins here at the latest
  // Marks mostly stand a few bytes ahead: look there before calling memchr.
  const char* const near = at + std::min<std::ptrdiff_t>(16, last - at + 1);
  for (; at < near; ++at) {
    if (*at == first_ && (length_ == 1 || at[1] == second_)) return static_cast<std::size_t>(at - begin);
  }
  while (at <= last) {
    at = static_cast<const char*>(std::memchr(at, first_, static_cast<std::size_t>(last - at) + 1));
    if (at == nullptr) return kNone;
    if (length_ == 1 || at[1] == second_) return static_cast<std::size_t>(at - begin);
    ++at;
  }
  return kNone;
}
