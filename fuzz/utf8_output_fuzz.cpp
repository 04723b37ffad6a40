// Fuzz target for the outputs saved as UTF-8 (--utf8): any bytes. Checks that
// a text read as code page 932 gives, through the table and its fast steps,
// the UTF-8 that asking the system's converter one character at a time gives,
// or stops at the same byte; that whatever is saved as UTF-8 is UTF-8; and
// that declaring CA[UTF-8] once more changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Utf8Output.h"
#include "conversion/CharsetDeclaration.h"
#include "conversion/LeadBytes.h"
#include "conversion/Utf8.h"
#include "platform/text/Cp932Decoding.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "UTF-8 output: %s\n", what);
  std::abort();
}

// The reading one character at a time, each asked of the converter: the UTF-8
// and the size of the text, or the offset of the first byte not read.
std::size_t SlowRead(std::string_view in, std::string& out) {
  std::size_t at = 0;
  while (at < in.size()) {
    const bool lead = IsLeadByte(static_cast<unsigned char>(in[at]));
    if (lead && at + 1 >= in.size()) return at;
    const std::string character = Cp932CharacterAsUtf8(in.substr(at, lead ? 2 : 1));
    if (character.empty()) return at;
    out += character;
    at += lead ? 2 : 1;
  }
  return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::string fast;
  std::size_t unread_at = 0;
  const bool read = Cp932ToUtf8Exact(bytes, fast, unread_at);
  std::string slow;
  const std::size_t stopped = SlowRead(bytes, slow);
  Require(read == (stopped == size), "read whole where the converter stops, or the reverse");
  if (read) {
    Require(fast == slow, "differs from the converter asked one character at a time");
  } else {
    Require(unread_at == stopped, "stops at another byte than the converter");
  }

  std::size_t unread = 0;
  if (const auto output = OutputAsUtf8(bytes, unread)) {
    Require(IsValidUtf8(*output), "saved as UTF-8 but is no UTF-8");
    std::string again = *output;
    DeclareUtf8Charset(again);
    Require(again == *output, "declaring CA[UTF-8] again changes the text");
  } else {
    Require(!read && !IsValidUtf8(bytes), "saved in its own bytes though it reads");
  }
  return 0;
}
