#include "conversion/RecordCharset.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "conversion/LeadBytes.h"
#include "conversion/SgfScanner.h"
#include "conversion/Utf8.h"

namespace {

using sgf_scan::IsBlank;
using sgf_scan::IsLetter;

char Lower(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte; }

bool StartsWith(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && name.substr(0, prefix.size()) == prefix;
}

// The value of the first CA property, trimmed and in lower case; empty when
// the text declares none.
std::string DeclaredCharset(std::string_view text) {
  for (std::size_t at = text.find("CA["); at != std::string_view::npos;
       at = text.find("CA[", at + 1)) {
    if (at > 0 && IsLetter(text[at - 1])) continue;
    const std::size_t value = at + 3;
    const std::size_t close = text.find(']', value);
    std::string_view name = text.substr(
        value, close == std::string_view::npos ? std::string_view::npos : close - value);
    while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    std::string lower(name.size(), ' ');
    std::transform(name.begin(), name.end(), lower.begin(), Lower);
    return lower;
  }
  return {};
}

bool IsSingleByteName(std::string_view name) {
  for (std::string_view exact :
       {"utf-8", "utf8", "us-ascii", "ascii", "macintosh", "euc-jp", "euc-kr", "eucjp", "euckr"}) {
    if (name == exact) return true;
  }
  for (std::string_view prefix :
       {"iso-8859-", "iso8859-", "latin-", "latin", "windows-125", "cp125", "koi8-", "koi8"}) {
    if (StartsWith(name, prefix)) return true;
  }
  return false;
}

bool IsWideDoubleByteName(std::string_view name) {
  for (std::string_view exact :
       {"gbk", "gb18030", "gb2312", "euc-cn", "euccn", "cp936", "big5", "cp950"}) {
    if (name == exact) return true;
  }
  return false;
}

}  // namespace

RecordCharset CharsetOfRecord(std::string_view text) {
  if (IsValidUtf8(text)) return RecordCharset::kUtf8Text;
  const std::string name = DeclaredCharset(text);
  if (IsSingleByteName(name)) return RecordCharset::kSingleByte;
  if (IsWideDoubleByteName(name)) return RecordCharset::kDoubleByteWide;
  return RecordCharset::kCodePage932;
}

LeadByteSet LeadBytesOf(RecordCharset charset) {
  LeadByteSet set;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const auto value = static_cast<unsigned char>(byte);
    switch (charset) {
      case RecordCharset::kUtf8Text:
      case RecordCharset::kSingleByte:
        break;
      case RecordCharset::kDoubleByteWide:
        set.lead[value] = value >= 0x81 && value <= 0xFE;
        break;
      case RecordCharset::kCodePage932:
        set.lead[value] = IsLeadByte(value);
        break;
    }
  }
  return set;
}
