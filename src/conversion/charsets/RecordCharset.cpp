#include "conversion/charsets/RecordCharset.h"

#include "conversion/charsets/DeclaredCharset.h"
#include "conversion/charsets/LeadBytes.h"

RecordCharset CharsetOfGame(const Charset* declared, bool record_is_utf8) {
  if (record_is_utf8) return RecordCharset::kUtf8Text;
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

namespace {

LeadByteSet MakeLeadBytes(RecordCharset charset) {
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

}  // namespace

const LeadByteSet& LeadBytesOf(RecordCharset charset) {
  static const LeadByteSet kSets[] = {
      MakeLeadBytes(RecordCharset::kUtf8Text), MakeLeadBytes(RecordCharset::kSingleByte),
      MakeLeadBytes(RecordCharset::kDoubleByteWide), MakeLeadBytes(RecordCharset::kCodePage932)};
  return kSets[static_cast<int>(charset)];
}
