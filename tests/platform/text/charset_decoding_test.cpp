#include "platform/text/CharsetDecoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "CharsetCharacters.h"

namespace {

const Charset& Named(std::string_view name) {
  const Charset* charset = CharsetNamed(name);
  EXPECT_NE(charset, nullptr) << name;
  return *charset;
}

struct Row {
  const char* charset;
  std::string_view bytes;
  std::string_view utf8;  // what the text reads as; empty where refused
  std::size_t unread_at;  // std::string_view::npos: read whole
};
constexpr std::size_t kWhole = std::string_view::npos;

using namespace std::string_view_literals;

// Known texts, each charset's bytes beside the UTF-8 it must read as, and the
// bytes each refuses, with the offset it stops at.
const Row kRows[] = {
    {"UTF-8", "C[\xE5\x9B\xB2\xE7\xA2\x81]", "C[囲碁]", kWhole},
    {"UTF-8", "C[\xE5\x9B]", "", 2},
    {"Shift_JIS", "C[\x88\xCD\x8C\xE9]", "C[囲碁]", kWhole},
    {"Shift_JIS", "C[\x83\x5C]", "C[ソ]", kWhole},
    {"Shift_JIS", "C[\xA0]", "", 2},
    {"US-ASCII", "GM[1]", "GM[1]", kWhole},
    {"US-ASCII", "C[\xE9]", "", 2},
    {"ISO-8859-1", "Tr\xE8s bien jou\xE9", "Très bien joué", kWhole},
    {"ISO-8859-2", "\xA3\xF3\x64\xBC", "Łódź", kWhole},
    {"ISO-8859-3", "\xA1", "Ħ", kWhole},
    {"ISO-8859-4", "\xC0", "Ā", kWhole},
    {"ISO-8859-5", "\xBC\xD8\xE0", "Мир", kWhole},
    {"ISO-8859-6", "\xD3\xE4\xC7\xE5", "سلام", kWhole},
    {"ISO-8859-7", "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1", "Καλημέρα", kWhole},
    {"ISO-8859-8", "\xF9\xEC\xE5\xED", "שלום", kWhole},
    {"ISO-8859-9", "A\xF0", "Ağ", kWhole},
    {"ISO-8859-13", "\xC0\xFEuolas", "Ąžuolas", kWhole},
    {"ISO-8859-15", "5\xA4", "5€", kWhole},
    {"Windows-1250", "\xA3\xF3\x64\x9F", "Łódź", kWhole},
    {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет", kWhole},
    {"Windows-1252", "\x93\x64\xE9j\xE0\x94", "“déjà”", kWhole},
    // 0x81 is no character of Windows-1252 to glibc, a control character to
    // Windows: neither reads it.
    {"Windows-1252", "ab\x81", "", 2},
    {"Windows-1253", "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1", "Καλημέρα", kWhole},
    {"Windows-1254", "A\xF0", "Ağ", kWhole},
    {"Windows-1255", "\xF9\xEC\xE5\xED", "שלום", kWhole},
    {"Windows-1256", "\xD3\xE1\xC7\xE3", "سلام", kWhole},
    {"Windows-1257", "\xC0\xFEuolas", "Ąžuolas", kWhole},
    {"Windows-1258", "Vi\xEAt", "Viêt", kWhole},
    {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4", "Привет", kWhole},
    {"KOI8-U", "\xBD\xC1\xCE\xCF\xCB", "Ґанок", kWhole},
    {"macintosh", "caf\x8E", "café", kWhole},
    {"EUC-JP", "\xC6\xFC\xCB\xDC\xA4\xCE\xB8\xEB", "日本の碁", kWhole},
    {"EUC-JP", "\x8E\xB1", "ｱ", kWhole},
    {"EUC-JP", "ab\xC6", "", 2},
    {"EUC-KR", "\xB9\xD9\xB5\xCF is fun", "바둑 is fun", kWhole},
    // A pair of code page 949 beyond EUC-KR (a trail byte below 0xA1).
    {"EUC-KR", "a\x81\x41", "", 1},
    {"GBK", "\xCE\xA7\xC6\xE5", "围棋", kWhole},
    // "]" after a lead byte is its trail byte (蝅 is CE 5D), as a reader of
    // the record takes it too; a lead byte that ends the text begins nothing.
    {"GBK", "C[\xCE]", "C[蝅", kWhole},
    {"GBK", "C[\xCE", "", 2},
    {"GB18030", "\xCE\xA7\xC6\xE5", "围棋", kWhole},
    // A four-byte character (U+00A5), which Windows has no table for.
    {"GB18030", "a\x81\x30\x84\x36", "", 1},
    {"Big5", "\xB3\xF2\xB4\xD1", "圍棋", kWhole},
    // "\\" as a trail byte is part of the character: 許 is B3 5C, 功 A5 5C.
    {"Big5", "\xB3\\\xA5\\", "許功", kWhole},
    // 0xFF begins no Big5 character.
    {"Big5", "ab\xFF", "", 2},
    {"ISO-2022-JP", "C[\x1B$B0O8k$G$9\x1B(B]", "C[囲碁です]", kWhole},
    {"ISO-2022-JP", "\x1B(Jab\x1B(B", "ab", kWhole},
    // 日 (46 7C) 本 (4B 5C): a reader of bytes takes the 5C for an escape.
    {"ISO-2022-JP", "C[\x1B$BF|K\\\x1B(B]", "", 7},
    {"ISO-2022-JP", "\x1B$(D", "", 0},
    {"ISO-2022-JP", "a\xA4", "", 1},
    {"ISO-2022-JP", "\x1B(J\\", "", 3},
    {"UTF-16LE", "(\0;\0\x81\x78"sv, "(;碁", kWhole},
    {"UTF-16BE", "\0(\0;\x78\x81"sv, "(;碁", kWhole},
    {"UTF-16", "\xFF\xFE(\0\x3D\xD8\x00\xDE"sv, "(😀", kWhole},
    {"UTF-16", "\xFE\xFF\0(\xD8\x3D\xDE\x00"sv, "(😀", kWhole},
    {"UTF-16LE", "(\0\x00\xDE"sv, "", 2},
    {"UTF-16LE", "(\0\x3D\xD8(\0"sv, "", 2},
    {"UTF-16LE", "(\0;"sv, "", 2},
};

TEST(CharsetDecodingTest, KnownTextsReadAsTheirCharactersOrStopAtTheFirstByteNotRead) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.charset) + ": " + std::string(row.bytes));
    const Charset& charset = Named(row.charset);
    ASSERT_TRUE(CanDecode(charset));
    std::string utf8;
    std::size_t unread_at = 12345;
    const bool read = DecodeExact(charset, row.bytes, utf8, unread_at);
    if (row.unread_at == kWhole) {
      ASSERT_TRUE(read) << "stopped at " << unread_at;
      EXPECT_EQ(utf8, row.utf8);
    } else {
      ASSERT_FALSE(read) << utf8;
      EXPECT_EQ(unread_at, row.unread_at);
    }
  }
}

// The table a charset is read through, every single byte and pair of it
// (CharsetCharacters.h), hashed: the same hash on Linux and under Wine means
// both systems read every character alike. Where a hash changes, print the
// tables with charset_table_dump on both and compare them with
// compare-charset-tables.py.
std::uint64_t TableHash(const Charset& charset) {
  std::uint64_t hash = 0xCBF29CE484222325u;  // FNV-1a
  const auto add = [&hash](std::string_view bytes) {
    for (const char byte : bytes) {
      hash ^= static_cast<unsigned char>(byte);
      hash *= 0x100000001B3u;
    }
  };
  ForEachCharacter(charset, [&](const std::string& character) {
    add(character);
    add("=");
    add(DecodedCharacter(charset, character));
    add("\n");
  });
  return hash;
}

const std::map<std::string_view, std::uint64_t> kTableHashes = {
    {"US-ASCII", 0x6F4E3F1B1EE1A525u},     {"ISO-8859-1", 0x481A04A7A66DC825u},
    {"ISO-8859-2", 0x9D8EA7C89CB840A4u},   {"ISO-8859-3", 0x8D59290EA7C7D6ACu},
    {"ISO-8859-4", 0x94C09B700CE96F19u},   {"ISO-8859-5", 0xF5CC2B53E887618Fu},
    {"ISO-8859-6", 0xD5FE42B88A4817A5u},   {"ISO-8859-7", 0x9C769B7551B16383u},
    {"ISO-8859-8", 0x80BA8F9A616154C1u},   {"ISO-8859-9", 0x75BA1E201A9D61F0u},
    {"ISO-8859-13", 0xDBFB140CCDD11867u},  {"ISO-8859-15", 0x66662343E9CE54A8u},
    {"Windows-1250", 0xC60359C5A2CF017Fu}, {"Windows-1251", 0x85E93C665D554215u},
    {"Windows-1252", 0x5C6C00224DED5FDCu}, {"Windows-1253", 0xF0A00B92E0744182u},
    {"Windows-1254", 0xF7EDB5D6ABE442E0u}, {"Windows-1255", 0x37C2B433B194EEC6u},
    {"Windows-1256", 0xC5DE4AEC90DFDBBu},  {"Windows-1257", 0xD3144C3A9AEB99ADu},
    {"Windows-1258", 0xE8172A79949F0553u}, {"KOI8-R", 0x21B0219ECBB48F79u},
    {"KOI8-U", 0xC585516AB39D9980u},       {"macintosh", 0xD9492C9DFF4F838Fu},
    {"EUC-JP", 0xA14213838C98696Cu},       {"EUC-KR", 0x2766370B038CF0E7u},
    {"GBK", 0x330D04C2805379D0u},          {"GB18030", 0xC85EFEAEFC0640D9u},
    {"Big5", 0x4AD33F5E93C3A1F0u},
};

// A run of bytes below 0x80 is copied as it stands, without the table: each
// charset read through one must read them as ASCII.
TEST(CharsetDecodingTest, EveryTableReadsTheBytesBelow0x80AsAscii) {
  for (const Charset& charset : KnownCharsets()) {
    if (!HasTable(charset.form) || !CanDecode(charset)) continue;
    for (int byte = 0; byte < 0x80; ++byte) {
      const std::string character(1, static_cast<char>(byte));
      EXPECT_EQ(DecodedCharacter(charset, character), character)
          << charset.name << " byte " << byte;
    }
  }
}

TEST(CharsetDecodingTest, EveryTableReadsAlikeOnEverySystem) {
  for (const Charset& charset : KnownCharsets()) {
    if (!HasTable(charset.form) || !CanDecode(charset)) continue;
    const auto expected = kTableHashes.find(charset.name);
    const std::uint64_t hash = TableHash(charset);
    EXPECT_TRUE(expected != kTableHashes.end() && expected->second == hash)
        << "{\"" << charset.name << "\", 0x" << std::hex << std::uppercase << hash << "u},";
  }
}

}  // namespace
