#include "app/Utf8Output.h"

#include "conversion/CharsetDeclaration.h"
#include "conversion/Utf8.h"
#include "platform/Cp932Decoding.h"

std::optional<std::string> OutputAsUtf8(std::string_view text, std::size_t& unread_at) {
  if (IsValidUtf8(text)) return DeclareUtf8Charset(text);
  std::string utf8;
  if (!Cp932ToUtf8Exact(text, utf8, unread_at)) return std::nullopt;
  return DeclareUtf8Charset(utf8);
}
