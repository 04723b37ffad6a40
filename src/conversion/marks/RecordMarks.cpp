#include "conversion/marks/RecordMarks.h"

#include <algorithm>
#include <cstring>

namespace mark_search {

std::size_t Far(std::string_view text, std::size_t from, char first, char second,
                std::size_t length) noexcept {
  if (from >= text.size() || text.size() - from < length) return kNone;
  const char* const begin = text.data();
  const char* at = begin + from;
  const char* const last = begin + text.size() - length;  // a mark begins here at the latest
  // Still near: a few more bytes one by one before calling memchr.
  const char* const near = at + std::min<std::ptrdiff_t>(16, last - at + 1);
  for (; at < near; ++at) {
    if (*at == first && (length == 1 || at[1] == second))
      return static_cast<std::size_t>(at - begin);
  }
  while (at <= last) {
    at = static_cast<const char*>(std::memchr(at, first, static_cast<std::size_t>(last - at) + 1));
    if (at == nullptr) return kNone;
    if (length == 1 || at[1] == second) return static_cast<std::size_t>(at - begin);
    ++at;
  }
  return kNone;
}

}  // namespace mark_search
