#include "conversion/charsets/DeclaredCharset.h"

#include <array>
#include <cstddef>
#include <string>

namespace {

using F = CharacterForm;

bool IsBlank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\v' ||
         byte == '\f';
}

constexpr std::array kCharsets = {
    Charset{"UTF-8", "UTF-8", 65001, F::kUtf8},
    Charset{"Shift_JIS", "CP932", 932, F::kCodePage932},
    Charset{"US-ASCII", "ASCII", 20127, F::kSingleByte},
    Charset{"ISO-8859-1", "ISO-8859-1", 28591, F::kSingleByte},
    Charset{"ISO-8859-2", "ISO-8859-2", 28592, F::kSingleByte},
    Charset{"ISO-8859-3", "ISO-8859-3", 28593, F::kSingleByte},
    Charset{"ISO-8859-4", "ISO-8859-4", 28594, F::kSingleByte},
    Charset{"ISO-8859-5", "ISO-8859-5", 28595, F::kSingleByte},
    Charset{"ISO-8859-6", "ISO-8859-6", 28596, F::kSingleByte},
    Charset{"ISO-8859-7", "ISO-8859-7", 28597, F::kSingleByte},
    Charset{"ISO-8859-8", "ISO-8859-8", 28598, F::kSingleByte},
    Charset{"ISO-8859-9", "ISO-8859-9", 28599, F::kSingleByte},
    Charset{"ISO-8859-10", "ISO-8859-10", 0, F::kSingleByte},
    Charset{"ISO-8859-11", "ISO-8859-11", 0, F::kSingleByte},
    Charset{"ISO-8859-13", "ISO-8859-13", 28603, F::kSingleByte},
    Charset{"ISO-8859-14", "ISO-8859-14", 0, F::kSingleByte},
    Charset{"ISO-8859-15", "ISO-8859-15", 28605, F::kSingleByte},
    Charset{"ISO-8859-16", "ISO-8859-16", 0, F::kSingleByte},
    Charset{"Windows-1250", "CP1250", 1250, F::kSingleByte},
    Charset{"Windows-1251", "CP1251", 1251, F::kSingleByte},
    Charset{"Windows-1252", "CP1252", 1252, F::kSingleByte},
    Charset{"Windows-1253", "CP1253", 1253, F::kSingleByte},
    Charset{"Windows-1254", "CP1254", 1254, F::kSingleByte},
    Charset{"Windows-1255", "CP1255", 1255, F::kSingleByte},
    Charset{"Windows-1256", "CP1256", 1256, F::kSingleByte},
    Charset{"Windows-1257", "CP1257", 1257, F::kSingleByte},
    Charset{"Windows-1258", "CP1258", 1258, F::kSingleByte},
    Charset{"KOI8-R", "KOI8-R", 20866, F::kSingleByte},
    Charset{"KOI8-U", "KOI8-U", 21866, F::kSingleByte},
    Charset{"macintosh", "MACINTOSH", 10000, F::kSingleByte},
    Charset{"EUC-JP", "EUC-JP", 20932, F::kEucJp},
    Charset{"EUC-KR", "EUC-KR", 949, F::kEucKr},
    // GB2312 and EUC-CN are read as GBK, which holds them: writers that
    // declare them often write GBK's further characters too.
    Charset{"GBK", "CP936", 936, F::kDoubleByte},
    // Windows reads GB18030's one- and two-byte characters through GBK's code
    // page, the one every Windows has; a four-byte character is read by
    // neither system (CharsetDecoding.h).
    Charset{"GB18030", "GB18030", 936, F::kGb18030},
    Charset{"Big5", "CP950", 950, F::kDoubleByte},
    // Its pairs of JIS X 0208 are read as the same characters of EUC-JP.
    Charset{"ISO-2022-JP", "EUC-JP", 20932, F::kIso2022Jp},
    Charset{"UTF-16", "UTF-16BE", 1201, F::kUtf16Be},
    Charset{"UTF-16BE", "UTF-16BE", 1201, F::kUtf16Be},
    Charset{"UTF-16LE", "UTF-16LE", 1200, F::kUtf16Le},
};

struct Alias {
  std::string_view key;  // lower case, without "-", "_" and blanks
  std::string_view name;
};

constexpr std::array kAliases = {
    Alias{"utf8", "UTF-8"},
    Alias{"shiftjis", "Shift_JIS"},
    Alias{"sjis", "Shift_JIS"},
    Alias{"mskanji", "Shift_JIS"},
    Alias{"cp932", "Shift_JIS"},
    Alias{"windows31j", "Shift_JIS"},
    Alias{"csshiftjis", "Shift_JIS"},
    Alias{"xsjis", "Shift_JIS"},
    Alias{"usascii", "US-ASCII"},
    Alias{"ascii", "US-ASCII"},
    Alias{"latin1", "ISO-8859-1"},
    Alias{"latin2", "ISO-8859-2"},
    Alias{"latin3", "ISO-8859-3"},
    Alias{"latin4", "ISO-8859-4"},
    Alias{"latin5", "ISO-8859-9"},
    Alias{"latin6", "ISO-8859-10"},
    Alias{"latin7", "ISO-8859-13"},
    Alias{"latin8", "ISO-8859-14"},
    Alias{"latin9", "ISO-8859-15"},
    Alias{"latin10", "ISO-8859-16"},
    Alias{"koi8r", "KOI8-R"},
    Alias{"koi8u", "KOI8-U"},
    Alias{"macintosh", "macintosh"},
    Alias{"mac", "macintosh"},
    Alias{"macroman", "macintosh"},
    Alias{"xmacroman", "macintosh"},
    Alias{"eucjp", "EUC-JP"},
    Alias{"xeucjp", "EUC-JP"},
    Alias{"euckr", "EUC-KR"},
    Alias{"gbk", "GBK"},
    Alias{"cp936", "GBK"},
    Alias{"gb2312", "GBK"},
    Alias{"euccn", "GBK"},
    Alias{"xeuccn", "GBK"},
    Alias{"gb18030", "GB18030"},
    Alias{"big5", "Big5"},
    Alias{"cp950", "Big5"},
    Alias{"csbig5", "Big5"},
    Alias{"iso2022jp", "ISO-2022-JP"},
    Alias{"csiso2022jp", "ISO-2022-JP"},
    Alias{"utf16", "UTF-16"},
    Alias{"utf16be", "UTF-16BE"},
    Alias{"utf16le", "UTF-16LE"},
};

// "ISO-8859-15" as "iso885915", "Windows-1252" as "windows1252" and "cp1252".
std::string KeyOf(std::string_view name) {
  std::string key;
  for (const char byte : name) {
    if (byte == '-' || byte == '_' || IsBlank(byte)) continue;
    key += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte;
  }
  return key;
}

const Charset* CharsetByName(std::string_view name) {
  for (const Charset& charset : kCharsets) {
    if (charset.name == name) return &charset;
  }
  return nullptr;
}

}  // namespace

const Charset* CharsetNamed(std::string_view declared) {
  const std::string key = KeyOf(declared);
  if (key.empty() || key.size() > 16) return nullptr;
  for (const Alias& alias : kAliases) {
    if (alias.key == key) return CharsetByName(alias.name);
  }
  for (const Charset& charset : kCharsets) {
    if (KeyOf(charset.name) == key) return &charset;
  }
  // Windows' own names for its code pages: "cp1252", "windows-1252" above.
  if (key.size() == 6 && key.substr(0, 2) == "cp") return CharsetNamed("windows-" + key.substr(2));
  return nullptr;
}

const Charset& CodePage932() { return kCharsets[1]; }

std::span<const Charset> KnownCharsets() { return kCharsets; }
