#include <windows.h>

#include "platform/text/CharsetDecoding.h"
#include "platform/text/CodePage.h"
#include "platform/text/Cp932Decoding.h"

namespace {

constexpr UINT kShiftJis = 932;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

int Size(std::string_view bytes) { return static_cast<int>(bytes.size()); }

// Bytes of `code_page` as UTF-16; empty with `ok` false when some sequence is
// not valid in that code page.
std::wstring ToWide(UINT code_page, std::string_view bytes, DWORD flags, bool& ok) {
  ok = true;
  if (bytes.empty()) return {};
  const int length = MultiByteToWideChar(code_page, flags, bytes.data(), Size(bytes), nullptr, 0);
  if (length <= 0) {
    ok = false;
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, flags, bytes.data(), Size(bytes), wide.data(), length);
  return wide;
}

std::string FromWide(UINT code_page, std::wstring_view wide, DWORD flags, const char* missing) {
  if (wide.empty()) return {};
  const int wide_length = static_cast<int>(wide.size());
  BOOL used_missing = FALSE;
  BOOL* used = missing != nullptr ? &used_missing : nullptr;
  const int length =
      WideCharToMultiByte(code_page, flags, wide.data(), wide_length, nullptr, 0, missing, used);
  if (length <= 0) return {};
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page, flags, wide.data(), wide_length, out.data(), length, missing,
                      used);
  return out;
}

// Converts `bytes` of `code_page` to UTF-8. The system's converter puts its own
// default character in place of a sequence it cannot take; here such a byte
// becomes U+FFFD and the conversion goes on after it, one character at a time
// (a lead byte with its trail byte, or a single byte).
std::string ToUtf8(UINT code_page, std::string_view bytes) {
  bool ok = false;
  std::wstring wide = ToWide(code_page, bytes, MB_ERR_INVALID_CHARS, ok);
  if (ok) return FromWide(CP_UTF8, wide, 0, nullptr);

  std::string out;
  out.reserve(bytes.size() * 3);
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t length = 1;
    if (at + 1 < bytes.size() && IsDBCSLeadByteEx(code_page, static_cast<BYTE>(bytes[at]))) {
      length = 2;
    }
    wide = ToWide(code_page, bytes.substr(at, length), MB_ERR_INVALID_CHARS, ok);
    if (ok) {
      out += FromWide(CP_UTF8, wide, 0, nullptr);
      at += length;
    } else {
      out += kReplacement;
      ++at;
    }
  }
  return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) { return ToUtf8(kShiftJis, bytes); }

std::string Utf8ToCp932(std::string_view utf8) {
  bool ok = false;
  // Invalid UTF-8 turns into U+FFFD here, which code page 932 lacks: "?".
  return Cp932FromWide(ToWide(CP_UTF8, utf8, 0, ok));
}

std::wstring WideFromCp932(std::string_view bytes) {
  bool ok = false;
  return ToWide(kShiftJis, bytes, 0, ok);
}

std::string Cp932FromWide(std::wstring_view wide) {
  return FromWide(kShiftJis, wide, WC_NO_BEST_FIT_CHARS, "?");
}

// File names are held as WTF-8 (see Wtf8.h) and shown from their UTF-16 form,
// which the display turns the text back into: a name passes as it is.
std::string FileNameForDisplay(std::string_view name) { return std::string(name); }

// Windows' table gives the single bytes 0x80, 0xA0 and 0xFD..0xFF characters
// of its own (U+0080 and the private-use U+F8F0..U+F8F3), which no other
// converter knows and glibc's refuses: here they begin no character, so that
// both programs read a text alike.
std::string Cp932CharacterAsUtf8(std::string_view character) {
  if (character.size() == 1) {
    const auto byte = static_cast<unsigned char>(character[0]);
    if (byte == 0x80 || byte == 0xA0 || byte >= 0xFD) return {};
  }
  bool ok = false;
  const std::wstring wide = ToWide(kShiftJis, character, MB_ERR_INVALID_CHARS, ok);
  if (!ok || wide.empty()) return {};
  return FromWide(CP_UTF8, wide, 0, nullptr);
}

std::string SystemCharacterAsUtf8(const Charset& charset, std::string_view character) {
  if (charset.form == CharacterForm::kCodePage932) return Cp932CharacterAsUtf8(character);
  bool ok = false;
  const std::wstring wide = ToWide(charset.code_page, character, MB_ERR_INVALID_CHARS, ok);
  if (!ok || wide.empty()) return {};
  return FromWide(CP_UTF8, wide, 0, nullptr);
}
