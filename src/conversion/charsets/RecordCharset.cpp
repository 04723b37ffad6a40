#include "conversion/charsets/RecordCharset.h"

#include "conversion/charsets/DeclaredCharset.h"
#include "conversion/charsets/LeadBytes.h"
#include "conversion/charsets/Utf8.h"

RecordCharset CharsetOfRecord(std::string_view text) {
  if (IsValidUtf8(text)) return RecordCharset::kUtf8Text;
  std::string_view name;
  const Charset* declared = FirstCharsetDeclared(text, name) ? CharsetNamed(name) : nullptr;
  if (declared == nullptr) return RecordCharset::kCodePage932;
  switch (declared->form) {
    case CharacterForm::kCodePage932:
      return RecordCharset::kCodePage932;
    case CharacterForm::kDoubleByte:
    case CharacterForm::kGb18030:
      return RecordCharset::kDoubleByteWide;
    default:
      return RecordCharset::kSingleByte;
  }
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
