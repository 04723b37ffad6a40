// Code page 932 read into UTF-8 for a record saved as UTF-8: the lead bytes
// and every character of the table as glibc's CP932 gives them, the same on
// Linux and on Windows, and the offset of the first byte that begins no
// character.
#include "platform/text/Cp932Decoding.h"

#include <gtest/gtest.h>

#include <bitset>
#include <iterator>
#include <map>
#include <string>

#include "conversion/charsets/LeadBytes.h"
#include "support/Bytes.h"

namespace {

using namespace std::string_literals;

// The table as glibc's CP932 gives it: the lead bytes, then the code of each
// character (0x00NN for a single byte, 0xLLTT for a pair) and its UTF-8, whose
// length comes from the literal, since the entry for 0x00 is a zero byte. Plain
// data, so that the compiler takes its ten thousand rows at once.
constexpr unsigned char kTableLeadBytes[] = {
#define CP932_LEAD_BYTE(byte) byte,
#define CP932_CHARACTER(code, utf8)
#include "platform/text/cp932_table.inc"
#undef CP932_CHARACTER
#undef CP932_LEAD_BYTE
};
struct TableEntry {
  unsigned code;
  unsigned length;
  char utf8[4];
};
constexpr TableEntry kTable[] = {
#define CP932_LEAD_BYTE(byte)
#define CP932_CHARACTER(code, utf8) {code, sizeof(utf8) - 1, utf8},
#include "platform/text/cp932_table.inc"
#undef CP932_CHARACTER
#undef CP932_LEAD_BYTE
};

// Whether the table lists `byte` as a lead byte.
const std::bitset<256>& TableLeadBytes() {
  static const std::bitset<256> leads = [] {
    std::bitset<256> bytes;
    for (const unsigned char byte : kTableLeadBytes) bytes.set(byte);
    return bytes;
  }();
  return leads;
}

const std::map<unsigned, std::string_view>& ExpectedTable() {
  static const std::map<unsigned, std::string_view> table = [] {
    std::map<unsigned, std::string_view> entries;
    for (const TableEntry& entry : kTable) {
      entries.emplace(entry.code, std::string_view(entry.utf8, entry.length));
    }
    return entries;
  }();
  return table;
}

// The table is whole and agrees with itself: sixty lead bytes, pairs only
// after a lead byte, single bytes only where no lead byte stands, no code
// twice.
TEST(Cp932DecodingTest, TheTableKeepsToItsLeadBytes) {
  const auto& leads = TableLeadBytes();
  EXPECT_EQ(leads.count(), 60u);  // 0x81 to 0x9F and 0xE0 to 0xFC
  EXPECT_EQ(ExpectedTable().size(), std::size(kTable)) << "a code listed twice";
  int singles = 0;
  int pairs = 0;
  for (const TableEntry& entry : kTable) {
    const bool pair = entry.code > 0xFF;
    const unsigned first = pair ? entry.code >> 8 : entry.code;
    EXPECT_EQ(leads.test(first), pair)
        << std::hex << "code 0x" << entry.code << ": a " << (pair ? "pair" : "single byte")
        << " beginning with 0x" << first << ", which the table "
        << (leads.test(first) ? "lists" : "does not list") << " as a lead byte";
    (pair ? pairs : singles) += 1;
  }
  EXPECT_EQ(singles, 191);
  EXPECT_EQ(pairs, 9604);
}

// The program's lead bytes are the table's, byte for byte.
TEST(Cp932DecodingTest, LeadBytesAreTheTables) {
  const auto& leads = TableLeadBytes();
  for (unsigned byte = 0; byte < 256; ++byte) {
    const bool program = IsLeadByte(static_cast<unsigned char>(byte));
    EXPECT_EQ(program, leads.test(byte))
        << std::hex << "byte 0x" << byte << ": IsLeadByte takes it for "
        << (program ? "a lead byte" : "no lead byte") << ", the table lists it as "
        << (leads.test(byte) ? "a lead byte" : "no lead byte");
  }
}

// Every single byte and every pair a lead byte of the table begins, read
// alone: the characters are the table's, and every code the table lacks is
// refused at offset 0. The differences found are listed, up to twenty.
TEST(Cp932DecodingTest, EveryCharacterAsTheTableGivesIt) {
  const auto& expected = ExpectedTable();
  const auto& leads = TableLeadBytes();
  int differences = 0;
  for (unsigned first = 0; first < 256; ++first) {
    const bool lead = leads.test(first);
    for (unsigned trail = 0; trail < (lead ? 256u : 1u); ++trail) {
      const unsigned code = lead ? first << 8 | trail : first;
      const std::string bytes =
          lead ? std::string{static_cast<char>(first), static_cast<char>(trail)}
               : std::string(1, static_cast<char>(first));
      std::string utf8;
      std::size_t unread_at = 99;
      const bool read = Cp932ToUtf8Exact(bytes, utf8, unread_at);
      const auto want = expected.find(code);
      const bool same =
          want == expected.end() ? !read && unread_at == 0 : read && utf8 == want->second;
      if (!same && ++differences <= 20) {
        ADD_FAILURE() << std::hex << "code 0x" << code << ": read "
                      << (read ? "\"" + testing_support::Escaped(utf8) + "\"" : "as no character")
                      << ", the table has "
                      << (want == expected.end()
                              ? "no character"
                              : "\"" + testing_support::Escaped(want->second) + "\"");
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

struct TextCase {
  const char* what;
  std::string bytes;
  std::string utf8;    // when read whole
  std::size_t unread;  // otherwise: the offset of the first byte not read
};
constexpr std::size_t kWhole = static_cast<std::size_t>(-1);

const TextCase kTexts[] = {
    {"empty", ""s, ""s, kWhole},
    {"ASCII across the eight-byte steps", "(;GM[1]C[0123456789abcdef])"s,
     "(;GM[1]C[0123456789abcdef])"s, kWhole},
    {"0x5C and 0x7E are ASCII", "C[a\\]~]"s, "C[a\\]~]"s, kWhole},
    {"second bytes 0x5C and 0x5D before \"]\": \xe8\xa1\xa8 and \xe8\xa9\x95",
     "C[\x95\x5c]C[\x95\x5d]"s, "C[\xe8\xa1\xa8]C[\xe8\xa9\x95]"s, kWhole},
    {"a wave dash, the full-width tilde", "\x81\x60"s, "\xef\xbd\x9e"s, kWhole},
    {"half-width katakana \xef\xbd\xb7\xef\xbe\x8c\xef\xbe\x9e", "\xb7\xcc\xde"s,
     "\xef\xbd\xb7\xef\xbe\x8c\xef\xbe\x9e"s, kWhole},
    {"the user-defined area", "\xf0\x40\xf9\xfc"s, "\xee\x80\x80\xee\x9d\x97"s, kWhole},
    {"an NEC and an IBM extension", "\x87\x54\xfa\x40"s, "\xe2\x85\xa0\xe2\x85\xb0"s, kWhole},
    {"a line break after a character", "\x82\xa0\r\n"s, "\xe3\x81\x82\r\n"s, kWhole},
    {"an undefined pair", "ab\x85\x40"s, ""s, 2},
    {"a second byte out of range", "\x82\xa0\x82\x0a"s, ""s, 2},
    {"a lead byte that ends the text", "abc\x82"s, ""s, 3},
    {"0x80", "01234567\x80"s, ""s, 8},
    {"0xA0", "\xa0"s, ""s, 0},
    {"0xFD", "\x82\xa0\xfd"s, ""s, 2},
    {"0xFF", "\xff"s, ""s, 0},
    {"only the first byte not read counts", "\x82\xa0\x85\x40\xff"s, ""s, 2},
};

TEST(Cp932DecodingTest, TextsReadWholeOrToTheFirstByteNotRead) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.what);
    std::string utf8;
    std::size_t unread_at = 0;
    const bool read = Cp932ToUtf8Exact(c.bytes, utf8, unread_at);
    if (c.unread == kWhole) {
      ASSERT_TRUE(read) << "stopped at " << unread_at;
      EXPECT_BYTES(utf8, c.utf8);
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(unread_at, c.unread);
    }
  }
}

}  // namespace
