// Fuzz target for the outputs saved as UTF-8 (--utf8): any bytes. Checks that
// a text read as code page 932 gives, through the table and its fast steps,
// the UTF-8 that asking the system's converter one character at a time gives,
// or stops at the same byte; that whatever is saved as UTF-8 is UTF-8; and
// that declaring CA[UTF-8] once more changes nothing in the output of a text
// that reads as SGF. The first byte draws the charset the text declares (any
// the program knows, an unknown name, or none); a text read from it must be
// UTF-8 too, and so must a record of zero bytes read as UTF-16.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Utf8Output.h"
#include "conversion/charsets/DeclaredCharset.h"
#include "conversion/charsets/LeadBytes.h"
#include "conversion/charsets/Utf8.h"
#include "conversion/sgf/SgfRecord.h"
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

// Whether `text` reads as SGF; one that does not is read on past what stops
// the reading, its games found as well as they can be.
bool ReadsAsSgf(std::string_view text) {
  SgfRecord record;
  record.Read(text, SgfRecord::Keep::kAnswers);
  return record.Readable();
}

// Whatever is saved as UTF-8 is UTF-8; that of a record that reads as SGF is
// declared so in every game: declaring again changes nothing.
void RequireUtf8Output(std::string_view record, const std::string& output) {
  Require(IsValidUtf8(output), "saved as UTF-8 but is no UTF-8");
  if (!ReadsAsSgf(record)) return;
  Require(DeclaredAsUtf8(output) == output, "declaring CA[UTF-8] again changes the text");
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

  NotReadAsUtf8 why;
  if (const auto output = OutputAsUtf8(bytes, why)) {
    RequireUtf8Output(bytes, *output);
  } else if (bytes.find("CA[") == std::string_view::npos && ReadsAsSgf(bytes)) {
    // Declaring no charset, it is UTF-8 or code page 932, or neither.
    Require(!read && !IsValidUtf8(bytes), "saved in its own bytes though it reads");
  } else {
    Require(why.unread_at < bytes.size(), "stops beyond the text");
  }

  // The same bytes under a charset's declaration.
  if (size == 0) return 0;
  const auto charsets = KnownCharsets();
  const std::size_t drawn = data[0] % (charsets.size() + 1);
  const std::string_view name = drawn < charsets.size() ? charsets[drawn].name : "unknown";
  std::string declared = "(;CA[" + std::string(name) + "]";
  declared.append(bytes.substr(1));
  if (const auto output = OutputAsUtf8(declared, why)) {
    RequireUtf8Output(declared, *output);
  } else {
    Require(why.unread_at < declared.size(), "stops beyond the text");
  }
  std::string utf16;
  if (ReadUtf16Record(bytes, utf16, why) == Utf16Record::kRead) {
    Require(IsValidUtf8(utf16), "UTF-16 read into no UTF-8");
    Require(utf16.find('\0') == std::string::npos, "UTF-16 read into a zero byte");
  }
  return 0;
}
