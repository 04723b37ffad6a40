#include "platform/Cp932Decoding.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "conversion/LeadBytes.h"
#include "platform/LargeBuffers.h"

namespace {

// A character's UTF-8: every code page 932 character is in the Basic
// Multilingual Plane, so three bytes at most; length 0 for none.
struct Utf8Character {
  std::uint8_t length = 0;
  char bytes[3] = {};
};

constexpr int kLeadBytes = 60;  // 0x81..0x9F and 0xE0..0xFC

// The row of a lead byte among the 60.
constexpr int LeadRow(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

struct Cp932Table {
  std::array<Utf8Character, 256> single;
  std::array<Utf8Character, kLeadBytes * 256> pairs;
};

Utf8Character CharacterOf(std::string_view character) {
  Utf8Character cell;
  const std::string utf8 = Cp932CharacterAsUtf8(character);
  if (utf8.empty() || utf8.size() > sizeof cell.bytes) return cell;
  cell.length = static_cast<std::uint8_t>(utf8.size());
  std::memcpy(cell.bytes, utf8.data(), utf8.size());
  return cell;
}

std::unique_ptr<Cp932Table> FillTable() {
  auto table = std::make_unique<Cp932Table>();
  for (int byte = 0; byte < 256; ++byte) {
    const char single = static_cast<char>(byte);
    if (!IsLeadByte(static_cast<unsigned char>(byte))) {
      table->single[byte] = CharacterOf(std::string_view(&single, 1));
      continue;
    }
    for (int trail = 0; trail < 256; ++trail) {
      const char pair[2] = {single, static_cast<char>(trail)};
      table->pairs[LeadRow(static_cast<unsigned char>(byte)) * 256 + trail] =
          CharacterOf(std::string_view(pair, 2));
    }
  }
  return table;
}

const Cp932Table& Table() {
  static const std::unique_ptr<Cp932Table> table = FillTable();
  return *table;
}

// How many bytes of `bytes` are 0x80 or above.
std::size_t HighBytes(std::string_view bytes) {
  std::size_t high = 0;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t block;
    std::memcpy(&block, bytes.data() + at, 8);
    high += static_cast<std::size_t>(std::popcount(block & 0x8080808080808080u));
  }
  for (; at < bytes.size(); ++at) high += static_cast<unsigned char>(bytes[at]) >> 7;
  return high;
}

void Append(char*& out, const Utf8Character& character) {
  std::memcpy(out, character.bytes, sizeof character.bytes);
  out += character.length;
}

}  // namespace

bool Cp932ToUtf8Exact(std::string_view bytes, std::string& utf8, std::size_t& unread_at) {
  const Cp932Table& table = Table();
  // A pair (two bytes, at least one of them high) takes three bytes of UTF-8
  // at most, a high single byte (half-width katakana) three: two more bytes
  // for each high byte bound the text, and three more give room for the last
  // character's whole copy.
  const std::size_t bound = bytes.size() + 2 * HighBytes(bytes) + sizeof(Utf8Character::bytes);
  utf8 = NewRecordText(bound);
  utf8.resize(bound);
  char* out = utf8.data();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  while (at < size) {
    // Runs of ASCII, which most of a record is, eight bytes at a time.
    while (at + 8 <= size) {
      std::uint64_t block;
      std::memcpy(&block, in + at, 8);
      if ((block & 0x8080808080808080u) != 0) break;
      std::memcpy(out, &block, 8);
      out += 8;
      at += 8;
    }
    if (at >= size) break;
    const unsigned char byte = in[at];
    if (byte < 0x80) {
      *out++ = static_cast<char>(byte);
      ++at;
      continue;
    }
    if (IsLeadByte(byte)) {
      if (at + 1 >= size) break;
      const Utf8Character& pair = table.pairs[LeadRow(byte) * 256 + in[at + 1]];
      if (pair.length == 0) break;
      Append(out, pair);
      at += 2;
      continue;
    }
    const Utf8Character& single = table.single[byte];
    if (single.length == 0) break;
    Append(out, single);
    ++at;
  }
  if (at < size) {
    unread_at = at;
    return false;
  }
  utf8.resize(static_cast<std::size_t>(out - utf8.data()));
  return true;
}
