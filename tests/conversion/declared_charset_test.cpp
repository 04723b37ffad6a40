// The charset names a record may declare, as writers spell them, and the
// charset each game of a record is read in: the one its own root's CA names.
#include "conversion/charsets/DeclaredCharset.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "conversion/charsets/RecordCharset.h"
#include "conversion/sgf/SgfRecord.h"
#include "support/Bytes.h"

namespace {

const struct {
  std::string_view declared;
  std::string_view charset;  // empty: not known
} kNames[] = {
    {"UTF-8", "UTF-8"},
    {" utf8 ", "UTF-8"},
    {"Shift_JIS", "Shift_JIS"},
    {"SJIS", "Shift_JIS"},
    {"shift-jis", "Shift_JIS"},
    {"MS_KANJI", "Shift_JIS"},
    {"CP932", "Shift_JIS"},
    {"Windows-31J", "Shift_JIS"},
    {"ISO-8859-1", "ISO-8859-1"},
    {"iso8859-1", "ISO-8859-1"},
    {"Latin1", "ISO-8859-1"},
    {"latin-9", "ISO-8859-15"},
    {"ISO-8859-15", "ISO-8859-15"},
    {"ISO-8859-10", "ISO-8859-10"},
    {"cp1252", "Windows-1252"},
    {"windows-1251", "Windows-1251"},
    {"KOI8-R", "KOI8-R"},
    {"koi8u", "KOI8-U"},
    {"macintosh", "macintosh"},
    {"MacRoman", "macintosh"},
    {"EUC-JP", "EUC-JP"},
    {"euc-kr", "EUC-KR"},
    {"GB2312", "GBK"},
    {"EUC-CN", "GBK"},
    {"gbk", "GBK"},
    {"GB18030", "GB18030"},
    {"big5", "Big5"},
    {"ISO-2022-JP", "ISO-2022-JP"},
    {"UTF-16", "UTF-16"},
    {"UTF16LE", "UTF-16LE"},
    {"utf-16be", "UTF-16BE"},
    {"ASCII", "US-ASCII"},
    {"foo", ""},
    {"unknown", ""},
    {"", ""},
    {"cp1259", ""},
    {"ISO-8859-12", ""},
    {"UTF-8\\", ""},
    {"Shift_JIS UTF-8", ""},
};

TEST(DeclaredCharsetTest, NamesAsWritersSpellThem) {
  for (const auto& row : kNames) {
    SCOPED_TRACE(row.declared);
    const Charset* charset = CharsetNamed(row.declared);
    if (row.charset.empty()) {
      EXPECT_EQ(charset, nullptr) << charset->name;
    } else {
      ASSERT_NE(charset, nullptr);
      EXPECT_EQ(charset->name, row.charset);
    }
  }
}

// The bytes that take the byte after them along, as each charset's
// definition has them.
bool IsLead(RecordCharset charset, int byte) {
  switch (charset) {
    case RecordCharset::kCodePage932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case RecordCharset::kDoubleByteWide:
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}

struct GameWant {
  RecordCharset charset;
  const char* declared;  // the root's first CA value; nullptr for none
};

// Each record reads as SGF only with the lead bytes of the charset in its
// row: a "]" or "\" after a lead byte is the second byte of a character, and
// a byte that is no lead byte is a character of its own (0xB1 a katakana in
// code page 932, a lead byte in Big5).
const struct {
  const char* what;
  std::string text;
  std::vector<GameWant> games;
} kGames[] = {
    {"ASCII alone is UTF-8", "(;GM[1];B[aa])", {{RecordCharset::kUtf8Text, nullptr}}},
    {"UTF-8 whatever it declares",
     "(;CA[Big5]C[\xE5\x9B\xB2])",
     {{RecordCharset::kUtf8Text, "Big5"}}},
    {"UTF-8 declared, not UTF-8", "(;CA[UTF-8]C[\x95])", {{RecordCharset::kSingleByte, "UTF-8"}}},
    {"ISO-8859-1 with blanks",
     "(;CA[ iso-8859-1 ]C[\xE9])",
     {{RecordCharset::kSingleByte, " iso-8859-1 "}}},
    {"latin1", "(;CA[latin1]C[\xE9])", {{RecordCharset::kSingleByte, "latin1"}}},
    {"ISO-8859-14", "(;CA[ISO-8859-14]C[\xE9])", {{RecordCharset::kSingleByte, "ISO-8859-14"}}},
    {"EUC-KR", "(;CA[EUC-KR]C[\xB9\xD9\xE9])", {{RecordCharset::kSingleByte, "EUC-KR"}}},
    {"GB2312", "(;CA[gb2312]C[\xCE\x5D])", {{RecordCharset::kDoubleByteWide, "gb2312"}}},
    {"GB18030", "(;CA[GB18030]C[\xFE\x5D])", {{RecordCharset::kDoubleByteWide, "GB18030"}}},
    {"Big5", "(;CA[Big5]C[\xB3\x5C\xA5\x5D])", {{RecordCharset::kDoubleByteWide, "Big5"}}},
    {"Shift_JIS", "(;CA[Shift_JIS]C[\xB1\x95\x5D])", {{RecordCharset::kCodePage932, "Shift_JIS"}}},
    {"MS_KANJI", "(;CA[MS_KANJI]C[\xB1\x83\x5C])", {{RecordCharset::kCodePage932, "MS_KANJI"}}},
    {"a name not known", "(;CA[foo]C[\xB1\x83\x5C])", {{RecordCharset::kCodePage932, "foo"}}},
    {"no CA", "(;C[\xB1\x83\x5C])", {{RecordCharset::kCodePage932, nullptr}}},
    {"the root without its ;",
     "(CA[Big5]C[\xA5\x5D];B[aa])",
     {{RecordCharset::kDoubleByteWide, "Big5"}}},
    {"after a value holding a double-byte ]",
     "(;C[\x95\x5D]CA[Big5]C[\xA5\x5D])",
     {{RecordCharset::kDoubleByteWide, "Big5"}}},
    // Read as code page 932 the comment closes at its first "]"; as Big5,
    // which the root declares after it, at its second.
    {"after a value only the declared charset closes",
     "(;C[\xA4]]CA[Big5]C[\xA5\x5D])",
     {{RecordCharset::kDoubleByteWide, "Big5"}}},
    {"the root in a line opened right after the game's (",
     "((;CA[Big5]C[\xA5\x5D]))",
     {{RecordCharset::kDoubleByteWide, "Big5"}}},
    // Only the first value of the first property named CA exactly.
    {"the first CA, its first value",
     "(;XCA[a]CA[ Big5 ][x]CA[GBK]C[\xA5\x5D])",
     {{RecordCharset::kDoubleByteWide, " Big5 "}}},
    // CA anywhere but among the root's own properties decides nothing.
    {"another name ending in CA",
     "(;XCA[Big5]C[\xB1\x95\x5D])",
     {{RecordCharset::kCodePage932, nullptr}}},
    {"CA in a comment",
     "(;C[set CA[Big5\\]]C[\xB1\x95\x5D])",
     {{RecordCharset::kCodePage932, nullptr}}},
    {"CA in a later node",
     "(;GM[1];CA[Big5]C[\xB1\x95\x5D])",
     {{RecordCharset::kCodePage932, nullptr}}},
    {"CA in a variation",
     "(;GM[1](;CA[Big5]C[\xB1\x95\x5D]))",
     {{RecordCharset::kCodePage932, nullptr}}},
    {"CA in the text before",
     "CA[Big5]\r\n(;C[\xB1\x95\x5D])",
     {{RecordCharset::kCodePage932, nullptr}}},
    // Each game its own.
    {"games in charsets of their own",
     "(;CA[latin1]C[\xE9])\r\n(;C[\xB1\x95\x5D])\r\nCA[latin1]\r\n(;CA[Big5]C[\xA5\x5D])(;CA[GBK])",
     {{RecordCharset::kSingleByte, "latin1"},
      {RecordCharset::kCodePage932, nullptr},
      {RecordCharset::kDoubleByteWide, "Big5"},
      {RecordCharset::kDoubleByteWide, "GBK"}}},
};

TEST(DeclaredCharsetTest, EachGameIsReadInTheCharsetItsRootDeclares) {
  for (const auto& row : kGames) {
    SCOPED_TRACE(row.what);
    SgfRecord record;
    record.Read(row.text);
    ASSERT_TRUE(record.Readable());
    ASSERT_EQ(record.Games().size(), row.games.size());
    for (std::size_t g = 0; g < row.games.size(); ++g) {
      SCOPED_TRACE(g);
      const SgfRecord::Game& game = record.Games()[g];
      const GameWant& want = row.games[g];
      EXPECT_EQ(game.charset, want.charset);
      if (want.declared == nullptr) {
        EXPECT_EQ(game.charset_begin, SgfRecord::kNone);
      } else {
        ASSERT_NE(game.charset_begin, SgfRecord::kNone);
        EXPECT_BYTES(row.text.substr(game.charset_begin, game.charset_end - game.charset_begin),
                     want.declared);
      }
      const LeadByteSet& lead = record.LeadBytesOfGame(g);
      for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(lead[static_cast<unsigned char>(byte)], IsLead(want.charset, byte)) << byte;
      }
    }
  }
}

}  // namespace
