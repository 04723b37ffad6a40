#include "conversion/charsets/CharsetReading.h"

namespace {

constexpr std::string_view kShiftJisName = "Shift-JIS";

}  // namespace

const Charset* ReadableCharset(const CharsetPart& part, const CharsetDecoder& decoder) {
  if (!part.declares) return nullptr;
  const Charset* charset = CharsetNamed(part.declared);
  return charset != nullptr && decoder.CanDecode(*charset) ? charset : nullptr;
}

std::string_view MessageName(const Charset* charset) {
  return charset == nullptr || charset->form == CharacterForm::kCodePage932 ? kShiftJisName
                                                                            : charset->name;
}

bool ReadParts(std::string_view text, std::span<const CharsetPart> parts, bool record_is_utf8,
               const CharsetDecoder& decoder, std::string& utf8, NotReadAsUtf8& why) {
  const Charset& fallback = record_is_utf8 ? *CharsetNamed("UTF-8") : CodePage932();
  std::string part_utf8;
  if (parts.size() > 1) utf8.reserve(text.size() + text.size() / 2);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::size_t begin = parts[k].begin;
    const std::size_t end = k + 1 < parts.size() ? parts[k + 1].begin : text.size();
    const Charset* declared = ReadableCharset(parts[k], decoder);
    const Charset& charset = declared != nullptr ? *declared : fallback;
    // UTF-16 holds a zero byte in every ASCII character: a text without them,
    // whose CA was read as ASCII, is not UTF-16 (those are read before their
    // conversion).
    if (IsUtf16(&charset)) {
      why = {begin, charset.name};
      return false;
    }
    std::size_t unread_at = 0;
    std::string& into = parts.size() == 1 ? utf8 : part_utf8;
    if (!decoder.DecodeExact(charset, text.substr(begin, end - begin), into, unread_at)) {
      why = {begin + unread_at, MessageName(&charset)};
      return false;
    }
    if (parts.size() > 1) utf8 += part_utf8;
  }
  return true;
}
