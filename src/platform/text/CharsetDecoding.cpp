#include "platform/text/CharsetDecoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conversion/charsets/LeadBytes.h"
#include "conversion/charsets/Utf8.h"
#include "platform/text/LargeBuffers.h"
#include "platform/text/Wtf8.h"

namespace {

struct Refusal {
  std::string_view charset;
  std::uint32_t first;
  std::uint32_t last;
};

constexpr Refusal kRefusals[] = {
#include "platform/text/CharsetRefusals.inc"
    {"", 1, 0},  // matches nothing: the list may be empty
};

// A character's bytes as one number, the first byte the highest.
std::uint32_t CodeOf(std::string_view character) {
  std::uint32_t code = 0;
  for (const char byte : character) code = code << 8 | static_cast<unsigned char>(byte);
  return code;
}

bool Refused(const Charset& charset, std::string_view character) {
  const std::uint32_t code = CodeOf(character);
  for (const Refusal& refusal : kRefusals) {
    if (refusal.charset == charset.name && code >= refusal.first && code <= refusal.last) {
      return true;
    }
  }
  return false;
}

// Whether `utf8` is one character: one well-formed sequence.
bool IsOneCharacter(std::string_view utf8) {
  if (utf8.empty() || !IsValidUtf8(utf8)) return false;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = lead < 0x80 ? 1 : static_cast<std::size_t>(Utf8LeadOf(lead).length);
  return length == utf8.size();
}

// A character's UTF-8, length 0 for none, kNotAsked until asked.
struct Cell {
  std::uint8_t length;
  char bytes[4];
};
constexpr std::uint8_t kNotAsked = 0xFF;

Cell Ask(const Charset& charset, std::string_view character) {
  Cell cell{};
  const std::string utf8 = DecodedCharacter(charset, character);
  if (utf8.empty() || utf8.size() > sizeof cell.bytes) return cell;
  cell.length = static_cast<std::uint8_t>(utf8.size());
  std::memcpy(cell.bytes, utf8.data(), utf8.size());
  return cell;
}

// The characters of one charset asked so far: its single bytes, its pairs
// (lead bytes 0x80..0xFF), and EUC-JP's triples 0x8F 0xA1..0xFE 0xA1..0xFE.
class CharsetTable {
 public:
  explicit CharsetTable(const Charset& charset) : charset_(charset) {
    for (Cell& cell : single_) cell.length = kNotAsked;
  }

  const Cell& Single(unsigned char byte) {
    Cell& cell = single_[byte];
    if (cell.length == kNotAsked)
      cell = Ask(charset_, std::string_view(reinterpret_cast<char*>(&byte), 1));
    return cell;
  }
  const Cell& Pair(unsigned char lead, unsigned char trail) {
    if (pairs_.empty()) pairs_.assign(128 * 256, Cell{kNotAsked, {}});
    Cell& cell = pairs_[static_cast<std::size_t>((lead - 0x80) * 256 + trail)];
    if (cell.length == kNotAsked) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      cell = Ask(charset_, std::string_view(pair, 2));
    }
    return cell;
  }
  const Cell& Triple(unsigned char second, unsigned char third) {
    if (triples_.empty()) triples_.assign(94 * 94, Cell{kNotAsked, {}});
    Cell& cell = triples_[static_cast<std::size_t>((second - 0xA1) * 94 + (third - 0xA1))];
    if (cell.length == kNotAsked) {
      const char triple[3] = {'\x8F', static_cast<char>(second), static_cast<char>(third)};
      cell = Ask(charset_, std::string_view(triple, 3));
    }
    return cell;
  }

 private:
  const Charset& charset_;
  std::array<Cell, 256> single_;
  std::vector<Cell> pairs_;
  std::vector<Cell> triples_;
};

// One table a charset, for the program's life. Records are read on one thread.
CharsetTable& TableOf(const Charset& charset) {
  static std::map<const Charset*, std::unique_ptr<CharsetTable>> tables;
  std::unique_ptr<CharsetTable>& table = tables[&charset];
  if (!table) table = std::make_unique<CharsetTable>(charset);
  return *table;
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// How many bytes the character beginning with `bytes[at]` takes in `form`;
// 0 for one that neither system reads (GB18030's four-byte characters).
std::size_t CharacterLength(CharacterForm form, const unsigned char* in, std::size_t at,
                            std::size_t size) {
  const unsigned char byte = in[at];
  switch (form) {
    case CharacterForm::kCodePage932:
      return IsLeadByte(byte) ? 2 : 1;
    case CharacterForm::kDoubleByte:
      return InRange(byte, 0x81, 0xFE) ? 2 : 1;
    case CharacterForm::kGb18030:
      if (!InRange(byte, 0x81, 0xFE)) return 1;
      return at + 1 < size && InRange(in[at + 1], 0x30, 0x39) ? 0 : 2;
    case CharacterForm::kEucJp:
      return byte == 0x8E ? 2 : byte == 0x8F ? 3 : InRange(byte, 0xA1, 0xFE) ? 2 : 1;
    case CharacterForm::kEucKr:
      return InRange(byte, 0xA1, 0xFE) ? 2 : 1;
    default:
      return 1;
  }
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

// Where the UTF-8 goes. Fresh memory is what a large text costs most, so the
// storage is sized once from the text's high bytes: a character of two high
// bytes grows by half, the common case for kanji, kana and hangul; other
// characters grow more, and the text then grows as a string does. Characters
// gather in a small buffer that stays in the cache and is appended a few
// kilobytes at a time; a long run of ASCII is appended straight from the text.
// The storage is taken when the first bytes go to it, so that a text that
// ends in a byte its charset does not read before then (its own bytes are
// saved) costs neither the storage nor the count of its high bytes.
class Utf8Writer {
 public:
  Utf8Writer(std::string& out, std::string_view text) : out_(out), text_(text) { out_.clear(); }
  Utf8Writer(const Utf8Writer&) = delete;
  Utf8Writer& operator=(const Utf8Writer&) = delete;
  // A text read whole ends with Flush; one that is not leaves the output
  // unspecified, and nothing more is written to it.

  void Character(const Cell& cell) {
    if (used_ + sizeof cell.bytes > sizeof buffer_) Flush();
    std::memcpy(buffer_ + used_, cell.bytes, sizeof cell.bytes);
    used_ += cell.length;
  }
  void Ascii(const char* from, std::size_t count) {
    if (count >= kLongRun) {
      Flush();
      Reserve();
      out_.append(from, count);
      return;
    }
    if (used_ + count > sizeof buffer_) Flush();
    std::memcpy(buffer_ + used_, from, count);
    used_ += count;
  }
  void Flush() {
    if (used_ == 0) return;
    Reserve();
    out_.append(buffer_, used_);
    used_ = 0;
  }

 private:
  void Reserve() {
    if (text_.empty()) return;
    out_ = NewRecordText(text_.size() + HighBytes(text_) / 2);
    text_ = {};
  }

  static constexpr std::size_t kLongRun = 256;
  std::string& out_;
  std::string_view text_;  // until the storage is taken
  std::size_t used_ = 0;
  char buffer_[8192];
};

bool Fail(std::size_t at, std::size_t& unread_at) {
  unread_at = at;
  return false;
}

bool DecodeByTable(const Charset& charset, std::string_view bytes, std::string& utf8,
                   std::size_t& unread_at) {
  CharsetTable& table = TableOf(charset);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  Utf8Writer out(utf8, bytes);
  // Each of these charsets reads 0x00..0x7F as ASCII (the tables' test holds
  // them to it), so a run of them is copied as it stands.
  std::size_t at = 0;
  while (at < size) {
    if (in[at] < 0x80) {
      const std::size_t ascii = AsciiPrefixLength(bytes.substr(at));
      out.Ascii(bytes.data() + at, ascii);
      at += ascii;
      continue;
    }
    const std::size_t length = CharacterLength(charset.form, in, at, size);
    if (length == 0 || size - at < length) return Fail(at, unread_at);
    const Cell& cell = length == 1   ? table.Single(in[at])
                       : length == 2 ? table.Pair(in[at], in[at + 1])
                       : InRange(in[at + 1], 0xA1, 0xFE) && InRange(in[at + 2], 0xA1, 0xFE)
                           ? table.Triple(in[at + 1], in[at + 2])
                           : Cell{};
    if (cell.length == 0) return Fail(at, unread_at);
    out.Character(cell);
    at += length;
  }
  out.Flush();
  return true;
}

// UTF-16 by its definition: every surrogate one of a pair. A byte-order mark
// at the start tells the order and is dropped; without one, the declared
// order holds.
bool DecodeUtf16(bool little_endian, std::string_view bytes, std::string& utf8,
                 std::size_t& unread_at) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  if (size >= 2 && ((in[0] == 0xFF && in[1] == 0xFE) || (in[0] == 0xFE && in[1] == 0xFF))) {
    little_endian = in[0] == 0xFF;
    at = 2;
  }
  const auto unit = [&](std::size_t from) {
    return static_cast<char16_t>(little_endian ? in[from] | in[from + 1] << 8
                                               : in[from] << 8 | in[from + 1]);
  };
  const auto is_high = [](char16_t code) { return code >= 0xD800 && code <= 0xDBFF; };
  const auto is_low = [](char16_t code) { return code >= 0xDC00 && code <= 0xDFFF; };
  std::u16string units;
  units.reserve((size - at) / 2);
  while (at < size) {
    if (size - at < 2) return Fail(at, unread_at);
    const char16_t code = unit(at);
    if (is_low(code)) return Fail(at, unread_at);
    if (is_high(code)) {
      if (size - at < 4 || !is_low(unit(at + 2))) return Fail(at, unread_at);
      units.push_back(code);
      units.push_back(unit(at + 2));
      at += 4;
      continue;
    }
    units.push_back(code);
    at += 2;
  }
  // With no lone surrogate, WTF-8 is UTF-8.
  utf8 = Wtf8FromUtf16(units);
  return true;
}

constexpr char kEscape = '\x1B';

// ISO-2022-JP (RFC 1468): ASCII until an escape sequence switches to
// JIS-Roman, or to pairs of JIS X 0208, read as the EUC-JP pair with the high
// bits set.
bool DecodeIso2022Jp(std::string_view bytes, std::string& utf8, std::size_t& unread_at) {
  enum class Mode { kAscii, kRoman, kPairs } mode = Mode::kAscii;
  const Charset& euc_jp = *CharsetNamed("EUC-JP");
  CharsetTable& table = TableOf(euc_jp);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  Utf8Writer out(utf8, bytes);
  std::size_t at = 0;
  while (at < size) {
    const unsigned char byte = in[at];
    if (byte >= 0x80) return Fail(at, unread_at);
    if (byte == kEscape) {
      const std::string_view sequence = bytes.substr(at, 3);
      if (sequence == "\x1B(B") {
        mode = Mode::kAscii;
      } else if (sequence == "\x1B(J") {
        mode = Mode::kRoman;
      } else if (sequence == "\x1B$@" || sequence == "\x1B$B") {
        mode = Mode::kPairs;
      } else {
        return Fail(at, unread_at);
      }
      at += 3;
      continue;
    }
    if (mode != Mode::kPairs) {
      if (mode == Mode::kRoman && (byte == '\\' || byte == '~')) return Fail(at, unread_at);
      out.Ascii(bytes.data() + at, 1);
      ++at;
      continue;
    }
    if (size - at < 2 || !InRange(byte, 0x21, 0x7E) || !InRange(in[at + 1], 0x21, 0x7E) ||
        byte == ']' || byte == '\\' || in[at + 1] == ']' || in[at + 1] == '\\') {
      return Fail(at, unread_at);
    }
    const Cell& cell = table.Pair(byte | 0x80, in[at + 1] | 0x80);
    if (cell.length == 0) return Fail(at, unread_at);
    out.Character(cell);
    at += 2;
  }
  out.Flush();
  return true;
}

}  // namespace

bool CanDecode(const Charset& charset) { return charset.code_page != 0; }

bool DecodeExact(const Charset& charset, std::string_view bytes, std::string& utf8,
                 std::size_t& unread_at) {
  switch (charset.form) {
    case CharacterForm::kUtf8: {
      const std::size_t valid = Utf8ValidLength(bytes);
      if (valid < bytes.size()) return Fail(valid, unread_at);
      utf8 = NewRecordText(bytes.size());
      utf8.assign(bytes);
      return true;
    }
    case CharacterForm::kUtf16Be:
    case CharacterForm::kUtf16Le:
      return DecodeUtf16(charset.form == CharacterForm::kUtf16Le, bytes, utf8, unread_at);
    case CharacterForm::kIso2022Jp:
      return DecodeIso2022Jp(bytes, utf8, unread_at);
    default:
      return DecodeByTable(charset, bytes, utf8, unread_at);
  }
}

std::string DecodedCharacter(const Charset& charset, std::string_view character) {
  if (character.empty() || Refused(charset, character)) return {};
  std::string utf8 = SystemCharacterAsUtf8(charset, character);
  if (!IsOneCharacter(utf8)) return {};
  return utf8;
}
