#include "conversion/marks/Text.h"

#include <cstring>

#include "conversion/marks/Exception.h"

int Find(std::string_view pattern, std::string_view text) {
  if (pattern.empty() || text.empty() || pattern.size() > text.size()) return 0;
  const std::size_t at = text.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string_view PartView(std::string_view text, int start, int count) {
  if (start < 1) start = 1;
  const auto length = static_cast<long long>(text.size());
  if (count <= 0 || start > length) return {};
  const auto from = static_cast<std::size_t>(start - 1);
  return text.substr(from, static_cast<std::size_t>(count));
}

char ByteAt(std::string_view text, int position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) throw ERangeError();
  return text[static_cast<std::size_t>(position) - 1];
}

Text::Text(const char* literal) : bytes_(literal, std::strlen(literal)) {}

void Text::SetAt(int position, char byte) {
  if (position < 1 || position > Length()) throw ERangeError();
  bytes_[static_cast<std::size_t>(position) - 1] = byte;
}

Text operator+(const Text& first, const Text& second) {
  std::string joined;
  joined.reserve(first.bytes_.size() + second.bytes_.size());
  joined.append(first.bytes_).append(second.bytes_);
  return Text(std::move(joined));
}
