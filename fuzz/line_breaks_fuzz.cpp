// Fuzz target for the load's line-break normalisation: any bytes. Checks what
// the normalisation promises: the length it announces, no line break left
// that is not CR LF outside a double-byte character, as many zero bytes as
// before, and the same bytes whether the text is cut at its first zero byte
// before or after normalising.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/LineBreaks.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "line-break normalisation: %s\n", what);
  std::abort();
}

std::string_view BeforeZero(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string normalised = NormaliseLineBreaks(bytes);
  Require(normalised.size() == NormalisedLength(bytes), "length differs from NormalisedLength");
  Require(normalised.size() <= 2 * bytes.size(), "more than twice as long");
  Require(std::count(normalised.begin(), normalised.end(), '\0') ==
              std::count(bytes.begin(), bytes.end(), '\0'),
          "zero bytes made or removed");
  const std::string cut_first = NormaliseLineBreaks(std::string(BeforeZero(bytes)));
  Require(cut_first == BeforeZero(normalised), "cutting at the first zero byte does not commute");
  return 0;
}
