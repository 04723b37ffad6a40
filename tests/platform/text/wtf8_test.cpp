// File names between UTF-16 and WTF-8: every sequence of UTF-16 code units
// goes there and back unchanged, lone surrogates included, and bytes that are
// not WTF-8 read as U+FFFD.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Wtf8.h"

namespace {

struct RoundTrip {
  std::u16string units;
  std::string bytes;
};

TEST(Wtf8Test, UnitsAndBytesBothWays) {
  const RoundTrip cases[] = {
      {u"", ""},
      {u"cafe.sgf", "cafe.sgf"},
      {u"caf\u00e9.sgf", "caf\xc3\xa9.sgf"},
      {u"\u03a9mega.sgf", "\xce\xa9mega.sgf"},
      {u"\u68cb\u8b5c.sgf", "\xe6\xa3\x8b\xe8\xad\x9c.sgf"},            // 棋譜
      {u"\u8868\u30bd\u30dd", "\xe8\xa1\xa8\xe3\x82\xbd\xe3\x83\x9d"},  // 表ソポ
      {u"\uff76\uff80\uff76\uff85", "\xef\xbd\xb6\xef\xbe\x80\xef\xbd\xb6\xef\xbe\x85"},  // ｶﾀｶﾅ
      {u"\U0001F600", "\xf0\x9f\x98\x80"},  // a pair: one four-byte sequence
      {u"\uffff\u0080\u07ff\u0800", "\xef\xbf\xbf\xc2\x80\xdf\xbf\xe0\xa0\x80"},
      // Lone surrogates: alone, at either end, reversed, two highs in a row.
      {std::u16string{char16_t(0xD800)}, "\xed\xa0\x80"},
      {std::u16string{u'x', char16_t(0xDFFF), u'y'}, "x\xed\xbf\xbfy"},
      {std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xed\xb0\x80\xed\xa0\x80"},
      {std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
       "\xed\xa0\xbd\xf0\x9f\x98\x80"},
      {std::u16string{u'a', char16_t(0xDBFF)}, "a\xed\xaf\xbf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Wtf8FromUtf16(c.units), c.bytes);
    EXPECT_EQ(Utf16FromWtf8(c.bytes), c.units) << c.bytes;
  }
}

TEST(Wtf8Test, LongestNameFitsTheFileTable) {
  // 255 units, the most a name may have, at three bytes each.
  const std::u16string name(255, u'\u68cb');
  const std::string bytes = Wtf8FromUtf16(name);
  EXPECT_EQ(bytes.size(), 765u);
  EXPECT_EQ(Utf16FromWtf8(bytes), name);
}

TEST(Wtf8Test, BytesThatAreNotWtf8ReadAsReplacements) {
  const struct {
    std::string bytes;
    std::u16string units;
  } cases[] = {
      {"\x80", u"\ufffd"},                                // a stray trail byte
      {"\xff\xfe", u"\ufffd\ufffd"},                      // never in UTF-8
      {"\xc0\xaf", u"\ufffd\ufffd"},                      // overlong "/"
      {"\xe0\x80\xaf", u"\ufffd\ufffd\ufffd"},            // overlong, three bytes
      {"\xe6\xa3", u"\ufffd"},                            // cut short at the end
      {"\xe6\xa3x", u"\ufffdx"},                          // cut short before ASCII
      {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // past U+10FFFF
      {"\x95\x5c.sgf", u"\ufffd\\.sgf"},                  // code page 932 bytes
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16FromWtf8(c.bytes), c.units) << c.bytes;
}

}  // namespace
