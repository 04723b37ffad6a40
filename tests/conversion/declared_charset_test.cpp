// The charset names a record may declare, as writers spell them, and the
// first CA property of a text.
#include "conversion/charsets/DeclaredCharset.h"

#include <gtest/gtest.h>

#include <string_view>

#include "conversion/charsets/RecordCharset.h"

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

TEST(DeclaredCharsetTest, TheFirstCaPropertyWithNoLetterBeforeIt) {
  std::string_view value;
  EXPECT_FALSE(FirstCharsetDeclared("(;GM[1]C[no charset])", value));
  ASSERT_TRUE(FirstCharsetDeclared("(;XCA[a]CA[ Big5 ]CA[GBK])", value));
  EXPECT_EQ(value, " Big5 ");
  ASSERT_TRUE(FirstCharsetDeclared("(;CA[EUC-K", value));
  EXPECT_EQ(value, "EUC-K");
}

// The reader takes its lead bytes from the same names: a record that is not
// UTF-8 and declares GB2312 has GBK's, one that declares EUC-KR none, one
// with an unknown name code page 932's.
TEST(DeclaredCharsetTest, TheReaderTakesTheSameNames) {
  EXPECT_EQ(CharsetOfRecord("(;CA[gb2312]C[\xCE\x5D])"), RecordCharset::kDoubleByteWide);
  EXPECT_EQ(CharsetOfRecord("(;CA[Big5]C[\xB3\x5C])"), RecordCharset::kDoubleByteWide);
  EXPECT_EQ(CharsetOfRecord("(;CA[EUC-KR]C[\xB9\xD9])"), RecordCharset::kSingleByte);
  EXPECT_EQ(CharsetOfRecord("(;CA[latin1]C[\xE9])"), RecordCharset::kSingleByte);
  EXPECT_EQ(CharsetOfRecord("(;CA[ISO-8859-14]C[\xE9])"), RecordCharset::kSingleByte);
  EXPECT_EQ(CharsetOfRecord("(;CA[MS_KANJI]C[\x83\x5C])"), RecordCharset::kCodePage932);
  EXPECT_EQ(CharsetOfRecord("(;CA[foo]C[\x83\x5C])"), RecordCharset::kCodePage932);
  EXPECT_EQ(CharsetOfRecord("(;C[\x83\x5C])"), RecordCharset::kCodePage932);
  EXPECT_EQ(CharsetOfRecord("(;CA[Big5]C[\xE5\x9B\xB2])"), RecordCharset::kUtf8Text);
}

}  // namespace
