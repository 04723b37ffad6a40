#include "app/Utf8Output.h"

#include "conversion/CharsetDeclaration.h"
#include "conversion/Utf8.h"
#include "platform/text/Cp932Decoding.h"
#include "platform/text/LargeBuffers.h"

std::optional<std::string> OutputAsUtf8(std::string_view text, std::size_t& unread_at) {
  std::string utf8;
  if (IsValidUtf8(text)) {
    // In storage with room for the declarations to grow into.
    utf8 = NewRecordText(text.size());
    utf8.assign(text);
  } else if (!Cp932ToUtf8Exact(text, utf8, unread_at)) {
    return std::nullopt;
  }
  DeclareUtf8Charset(utf8);
  return utf8;
}
