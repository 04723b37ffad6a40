#include "platform/text/Cp932Decoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "conversion/LeadBytes.h"
#include "conversion/Utf8.h"
#include "platform/text/LargeBuffers.h"

namespace {

// A character's UTF-8: every code page 932 character is in the Basic
// Multilingual Plane, so three bytes at most. Length 0 for no character, and
// kNotAsked until the system's converter has been asked.
struct Utf8Character {
  std::uint8_t length;
  char bytes[3];
};
constexpr std::uint8_t kNotAsked = 0xFF;

constexpr int kLeadBytes = 60;  // 0x81..0x9F and 0xE0..0xFC

// The row of a lead byte among the 60.
constexpr int LeadRow(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

// The converter is asked for a character the first time a text holds it, so
// that a record costs as many questions as it has different characters, not
// the 15,616 of the whole table. The program reads its records on one thread.
class Cp932Table {
 public:
  Cp932Table() {
    for (Utf8Character& cell : single_) cell.length = kNotAsked;
    for (Utf8Character& cell : pairs_) cell.length = kNotAsked;
  }

  const Utf8Character& Single(unsigned char byte) {
    Utf8Character& cell = single_[byte];
    if (cell.length == kNotAsked) cell = Ask(std::string_view(reinterpret_cast<char*>(&byte), 1));
    return cell;
  }

  const Utf8Character& Pair(unsigned char lead, unsigned char trail) {
    Utf8Character& cell = pairs_[static_cast<std::size_t>(LeadRow(lead) * 256 + trail)];
    if (cell.length == kNotAsked) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      cell = Ask(std::string_view(pair, 2));
    }
    return cell;
  }

 private:
  static Utf8Character Ask(std::string_view character) {
    Utf8Character cell{};
    const std::string utf8 = Cp932CharacterAsUtf8(character);
    if (utf8.empty() || utf8.size() > sizeof cell.bytes) return cell;
    cell.length = static_cast<std::uint8_t>(utf8.size());
    std::memcpy(cell.bytes, utf8.data(), utf8.size());
    return cell;
  }

  std::array<Utf8Character, 256> single_;
  std::array<Utf8Character, kLeadBytes * 256> pairs_;
};

Cp932Table& Table() {
  static Cp932Table table;
  return table;
}

// How many bytes of `bytes` are 0x80 or above: each block's top bits moved
// to the bottom of their bytes and summed by one multiplication.
std::size_t HighBytes(std::string_view bytes) {
  std::size_t high = 0;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t block;
    std::memcpy(&block, bytes.data() + at, 8);
    high += static_cast<std::size_t>((((block & 0x8080808080808080u) >> 7) * 0x0101010101010101u) >>
                                     56);
  }
  for (; at < bytes.size(); ++at) high += static_cast<unsigned char>(bytes[at]) >> 7;
  return high;
}

// Where the UTF-8 goes: characters gather in a small buffer that stays in
// the cache and is appended a few kilobytes at a time; a long run of ASCII is
// appended straight from the text.
class Utf8Writer {
 public:
  explicit Utf8Writer(std::string& out) : out_(out) {}
  ~Utf8Writer() { Flush(); }

  void Character(const Utf8Character& character) {
    if (used_ + sizeof character.bytes > sizeof buffer_) Flush();
    std::memcpy(buffer_ + used_, character.bytes, sizeof character.bytes);
    used_ += character.length;
  }
  void Ascii(const char* from, std::size_t count) {
    if (count >= kLongRun) {
      Flush();
      out_.append(from, count);
      return;
    }
    if (used_ + count > sizeof buffer_) Flush();
    std::memcpy(buffer_ + used_, from, count);
    used_ += count;
  }
  void Flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kLongRun = 256;
  std::string& out_;
  std::size_t used_ = 0;
  char buffer_[8192];
};

}  // namespace

bool Cp932ToUtf8Exact(std::string_view bytes, std::string& utf8, std::size_t& unread_at) {
  Cp932Table& table = Table();
  // Fresh memory is what a large text costs most, so the storage is sized once
  // from the high bytes: a character of two high bytes grows by half, the
  // common case for kanji and kana; other characters grow more, and the text
  // then grows as a string does.
  utf8 = NewRecordText(bytes.size() + HighBytes(bytes) / 2);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  Utf8Writer out(utf8);
  std::size_t at = 0;
  while (at < size) {
    const unsigned char byte = in[at];
    if (byte < 0x80) {
      const std::size_t ascii = AsciiPrefixLength(bytes.substr(at));
      out.Ascii(bytes.data() + at, ascii);
      at += ascii;
      continue;
    }
    const bool lead = IsLeadByte(byte);
    if (lead && at + 1 >= size) break;
    const Utf8Character& character = lead ? table.Pair(byte, in[at + 1]) : table.Single(byte);
    if (character.length == 0) break;
    out.Character(character);
    at += lead ? 2 : 1;
  }
  if (at < size) {
    unread_at = at;
    return false;
  }
  return true;
}
