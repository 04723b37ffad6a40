#include "platform/text/Wtf8.h"

#include "conversion/charsets/Utf8.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendWtf8(std::string& out, char32_t code) {
  auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
  } else {
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  }
}

}  // namespace

std::string Wtf8FromUtf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size() * 3);
  for (std::size_t at = 0; at < units.size(); ++at) {
    char32_t code = units[at];
    if (IsHighSurrogate(code) && at + 1 < units.size() && IsLowSurrogate(units[at + 1])) {
      code = 0x10000 + ((code - 0xD800) << 10) + (units[at + 1] - 0xDC00);
      ++at;
    }
    AppendWtf8(out, code);
  }
  return out;
}

std::u16string Utf16FromWtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++at;
      continue;
    }
    // UTF-8's rules, but for the surrogates, which are let through.
    const Utf8Lead sequence = Utf8LeadOf(lead, /*surrogates=*/true);
    const auto length = static_cast<std::size_t>(sequence.length);
    char32_t code = lead & (0x7F >> length);  // the lead's payload bits
    std::size_t taken = 1;
    for (; taken < length && at + taken < bytes.size(); ++taken) {
      const auto trail = static_cast<unsigned char>(bytes[at + taken]);
      if (trail < (taken == 1 ? sequence.low : 0x80) ||
          trail > (taken == 1 ? sequence.high : 0xBF)) {
        break;
      }
      code = (code << 6) | (trail & 0x3F);
    }
    if (length == 0 || taken < length) {
      out.push_back(kReplacement);
    } else {
      AppendUtf16(out, code);
    }
    at += taken;
  }
  return out;
}
