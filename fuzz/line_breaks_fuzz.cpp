// Fuzz target for the load's line-break normalisation: any bytes. Checks what
// the normalisation promises: the bytes of the one-byte-at-a-time steps,
// whether made in a second buffer, where the text stands or piece by piece as
// it is appended, the length it announces, as many zero bytes as before, and
// the same bytes whether the text is cut at its first zero byte before or
// after normalising.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/CodePage.h"
#include "platform/text/LineBreaks.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "line-break normalisation: %s\n", what);
  std::abort();
}

// The steps as they read, one byte at a time.
std::string Steps(std::string_view in) {
  std::string out;
  for (std::size_t k = 0; k < in.size(); ++k) {
    if (IsLeadByte(static_cast<unsigned char>(in[k]))) {
      out += in[k];
      if (k + 1 < in.size()) out += in[++k];
    } else if (in[k] == '\r' && k + 1 < in.size() && in[k + 1] == '\n') {
      out += "\r\n";
      ++k;
    } else if (in[k] == '\r' || in[k] == '\n') {
      out += "\r\n";
    } else {
      out += in[k];
    }
  }
  return out;
}

std::string_view BeforeZero(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string normalised = NormaliseLineBreaks(bytes);
  Require(normalised == Steps(bytes), "differs from the one-byte-at-a-time steps");
  std::string roomy;
  roomy.reserve(2 * size);
  roomy = bytes;
  Require(NormaliseLineBreaks(std::move(roomy)) == normalised, "differs when made in place");
  Require(normalised.size() == NormalisedLength(bytes), "length differs from NormalisedLength");
  Require(normalised.size() <= 2 * bytes.size(), "more than twice as long");
  Require(std::count(normalised.begin(), normalised.end(), '\0') ==
              std::count(bytes.begin(), bytes.end(), '\0'),
          "zero bytes made or removed");
  // The same text arriving in pieces (of sizes the input's first byte picks),
  // with and without room for what the breaks add.
  const std::size_t piece = 1 + (size > 0 ? data[0] % 67 : 0);
  for (const bool with_room : {true, false}) {
    std::string appended;
    appended.reserve(with_room ? 2 * size : size);
    LineBreakAppender appender;
    for (std::size_t at = 0; at < size; at += piece) {
      appender.Append(appended, std::string_view(bytes).substr(at, piece), size);
    }
    if (!appender.Finish(appended)) appended = NormaliseLineBreaks(std::move(appended));
    Require(appended == normalised, "differs when appended in pieces");
  }
  const std::string cut_first = NormaliseLineBreaks(std::string(BeforeZero(bytes)));
  Require(cut_first == BeforeZero(normalised), "cutting at the first zero byte does not commute");
  return 0;
}
