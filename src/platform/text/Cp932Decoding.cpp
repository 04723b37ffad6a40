#include "platform/text/Cp932Decoding.h"

#include "conversion/charsets/DeclaredCharset.h"
#include "platform/text/CharsetDecoding.h"

// Code page 932 is read as every declared charset is, through its table
// (CharsetDecoding.h).
bool Cp932ToUtf8Exact(std::string_view bytes, std::string& utf8, std::size_t& unread_at) {
  return DecodeExact(CodePage932(), bytes, utf8, unread_at);
}
