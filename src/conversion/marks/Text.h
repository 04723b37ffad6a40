// Text: a byte string with value semantics, as every text of the program is.
// Positions are 1-based byte positions and a double-byte (code page 932)
// character takes two of them; nothing here ever decodes a byte.
//
// The free functions work on views as well, so that the reader can search and
// cut the unread rest of a record without copying it.
#pragma once

#include <string>
#include <string_view>

// Position of the first byte of the first occurrence of `pattern` in `text`,
// comparing bytes; 0 when the pattern is empty, the text is empty, the pattern
// is longer than the text or it does not occur. Every byte position is tried,
// so a match may begin on the second byte of a double-byte character.
int Find(std::string_view pattern, std::string_view text);

// `count` bytes of `text` from `start` on. A start below 1 counts as 1 (count
// unchanged); a start beyond the end or a count of 0 or below gives nothing; a
// count past the end gives the rest.
std::string_view PartView(std::string_view text, int start, int count);

// The byte at `position`; raises ERangeError outside 1..length, before reading.
char ByteAt(std::string_view text, int position);

// Makes `text` `count` bytes long for `fill(char* data, std::size_t count)` to
// write, and keeps as many of them as fill answers; bytes already in the text
// stay. Where the library allows, the new bytes are not zeroed first, so fill
// must write every byte it keeps, and must not throw.
template <class Fill>
void OverwriteText(std::string& text, std::size_t count, Fill fill) {
#if defined(__cpp_lib_string_resize_and_overwrite)
  text.resize_and_overwrite(count,
                            [&fill](char* data, std::size_t size) { return fill(data, size); });
#else
  text.resize(count);
  text.resize(fill(text.data(), count));
#endif
}

class Text {
 public:
  Text() = default;
  // From a literal: the bytes before the terminating zero.
  Text(const char* literal);  // NOLINT(google-explicit-constructor): literals read as texts
  explicit Text(std::string_view bytes) : bytes_(bytes) {}
  explicit Text(std::string&& bytes) noexcept : bytes_(std::move(bytes)) {}

  int Length() const noexcept { return static_cast<int>(bytes_.size()); }
  bool Empty() const noexcept { return bytes_.empty(); }

  Text Part(int start, int count) const { return Text(PartView(bytes_, start, count)); }
  char At(int position) const { return ByteAt(bytes_, position); }
  // Replaces one byte; raises ERangeError outside 1..length, before writing.
  void SetAt(int position, char byte);

  void Append(std::string_view tail) { bytes_.append(tail); }
  void Append(const Text& tail) { bytes_.append(tail.bytes_); }
  void Append(const char* tail) { bytes_.append(tail); }
  void Append(char byte) { bytes_.push_back(byte); }
  void Clear() noexcept { bytes_.clear(); }
  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }

  std::string_view View() const noexcept { return bytes_; }
  const std::string& Bytes() const noexcept { return bytes_; }
  std::string Release() noexcept { return std::move(bytes_); }

  friend Text operator+(const Text& first, const Text& second);  // join
  friend bool operator==(const Text& a, const Text& b) noexcept = default;

 private:
  std::string bytes_;
};
