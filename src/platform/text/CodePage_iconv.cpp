#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "conversion/charsets/Utf8.h"
#include "platform/text/CharsetDecoding.h"
#include "platform/text/CodePage.h"
#include "platform/text/Cp932Decoding.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Converts with glibc iconv, replacing each byte it cannot take by
// `replacement` and going on after it.
std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.resize(in.size() * 3 + 16);
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  std::size_t done = 0;
  while (src_left > 0) {
    char* dst = out.data() + done;
    std::size_t dst_left = out.size() - done;
    const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    done = out.size() - dst_left;
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: one byte that does not convert.
    out.resize(done);
    out.append(replacement);
    done = out.size();
    out.resize(done + src_left * 3 + 16);
    ++src;
    --src_left;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(done);
  iconv_close(cd);
  return out;
}

// Appends "\xNN" for `byte`.
void AppendEscape(std::string& out, unsigned char byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
  out.append(escape, 4);
}

void AppendEscapes(std::string& out, std::string_view bytes) {
  for (const char byte : bytes) AppendEscape(out, static_cast<unsigned char>(byte));
}

// Whether the UTF-8 of one character is a control character: U+0000..U+001F,
// U+007F or U+0080..U+009F.
bool IsControl(std::string_view utf8) {
  if (utf8.size() == 1) {
    const auto byte = static_cast<unsigned char>(utf8[0]);
    return byte < 0x20 || byte == 0x7F;
  }
  return utf8.size() == 2 && static_cast<unsigned char>(utf8[0]) == 0xC2 &&
         static_cast<unsigned char>(utf8[1]) < 0xA0;
}

// A UTF-8 name as it is, each control character as the escapes of its bytes.
std::string ShowUtf8(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  std::size_t at = 0;
  while (at < name.size()) {
    const auto byte = static_cast<unsigned char>(name[at]);
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    const std::string_view character = name.substr(at, length);
    if (IsControl(character)) {
      AppendEscapes(out, character);
    } else {
      out.append(character);
    }
    at += length;
  }
  return out;
}

// A name read as code page 932, one character at a time (a lead byte with the
// byte after it, or a single byte). A byte that begins no code page 932
// character is shown as its escape, and the reading goes on at the next byte;
// the bytes of a control character are shown as their escapes.
std::string ShowCp932(std::string_view name) {
  std::string out;
  std::size_t at = 0;
  while (at < name.size()) {
    const bool lead = IsLeadByte(static_cast<unsigned char>(name[at])) && at + 1 < name.size();
    const std::string_view character = name.substr(at, lead ? 2 : 1);
    const std::string utf8 = Cp932CharacterAsUtf8(character);
    if (utf8.empty()) {
      AppendEscape(out, static_cast<unsigned char>(name[at]));
      ++at;
      continue;
    }
    if (IsControl(utf8)) {
      AppendEscapes(out, character);
    } else {
      out.append(utf8);
    }
    at += character.size();
  }
  return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
  return Convert("UTF-8", "CP932", bytes, kReplacement);
}

std::string Utf8ToCp932(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8, "?"); }

// A Linux name is bytes: UTF-8 where the system is set up for it, but a name
// copied from elsewhere (an old Japanese disk, an archive) may well be code
// page 932. Only the display text is guessed; the name's bytes stay as they are.
std::string FileNameForDisplay(std::string_view name) {
  return IsValidUtf8(name) ? ShowUtf8(name) : ShowCp932(name);
}

// glibc's CP932 is Microsoft's table: the NEC and IBM extensions, the
// user-defined area F040..F9FC as U+E000..U+E757, 0x5C and 0x7E as ASCII, and
// no character for 0x80, 0xA0 and 0xFD..0xFF.
std::string Cp932CharacterAsUtf8(std::string_view character) {
  struct Converter {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    ~Converter() {
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
  };
  static Converter converter;
  if (converter.cd == reinterpret_cast<iconv_t>(-1)) return {};
  iconv(converter.cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(character.data());
  std::size_t src_left = character.size();
  char decoded[8];
  char* dst = decoded;
  std::size_t dst_left = sizeof decoded;
  const std::size_t rc = iconv(converter.cd, &src, &src_left, &dst, &dst_left);
  if (rc == static_cast<std::size_t>(-1) || src_left != 0) return {};
  return std::string(decoded, sizeof decoded - dst_left);
}

namespace {

// One character by an iconv descriptor, reset first: its UTF-8, or empty when
// iconv takes the bytes for no character or leaves some unread.
std::string CharacterByIconv(iconv_t cd, std::string_view character) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(character.data());
  std::size_t src_left = character.size();
  char decoded[16];
  char* dst = decoded;
  std::size_t dst_left = sizeof decoded;
  const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
  if (rc == static_cast<std::size_t>(-1) || src_left != 0) return {};
  // A stateful converter may hold back its last character until flushed.
  if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<std::size_t>(-1)) return {};
  return std::string(decoded, sizeof decoded - dst_left);
}

}  // namespace

// Each charset's converter is opened once, for the program's life; records
// are read on one thread.
std::string SystemCharacterAsUtf8(const Charset& charset, std::string_view character) {
  if (charset.form == CharacterForm::kCodePage932) return Cp932CharacterAsUtf8(character);
  struct Converter {
    explicit Converter(std::string_view from)
        : cd(iconv_open("UTF-8", std::string(from).c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    iconv_t cd;
  };
  static std::map<std::string_view, Converter> converters;
  const Converter& converter =
      converters.try_emplace(charset.iconv_name, charset.iconv_name).first->second;
  if (converter.cd == reinterpret_cast<iconv_t>(-1)) return {};
  return CharacterByIconv(converter.cd, character);
}
