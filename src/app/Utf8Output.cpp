#include "app/Utf8Output.h"

#include <algorithm>
#include <vector>

#include "conversion/charsets/CharsetDeclaration.h"
#include "conversion/charsets/DeclaredCharset.h"
#include "conversion/charsets/Utf8.h"
#include "conversion/sgf/GameCharsets.h"
#include "platform/text/CharsetDecoding.h"
#include "platform/text/LargeBuffers.h"

namespace {

constexpr std::string_view kShiftJisName = "Shift-JIS";

bool IsUtf16(const Charset& charset) {
  return charset.form == CharacterForm::kUtf16Be || charset.form == CharacterForm::kUtf16Le;
}

// The charset a value declares, where it is one read here; nothing for a
// name not known, or known to one system only.
const Charset* ReadableCharset(std::string_view declared) {
  const Charset* charset = CharsetNamed(declared);
  return charset != nullptr && CanDecode(*charset) ? charset : nullptr;
}

// A charset as messages name it; nothing stands for code page 932, which a
// text is read from when it declares no charset read here.
std::string_view MessageName(const Charset* charset) {
  return charset == nullptr || charset->form == CharacterForm::kCodePage932 ? kShiftJisName
                                                                            : charset->name;
}

// One part of a text read from `charset` (nothing: UTF-8 as it is, else code
// page 932) into `utf8`; false with `why` set, its offset counted from
// `offset`.
bool ReadPart(std::string_view part, std::size_t offset, const Charset* charset, std::string& utf8,
              NotReadAsUtf8& why) {
  if (charset == nullptr) charset = IsValidUtf8(part) ? CharsetNamed("UTF-8") : &CodePage932();
  // UTF-16 holds a zero byte in every ASCII character: a text without them,
  // whose CA was read as ASCII, is not UTF-16 (those are read before their
  // conversion, ReadUtf16Record).
  if (IsUtf16(*charset)) {
    why = {offset, charset->name};
    return false;
  }
  std::size_t unread_at = 0;
  if (!DecodeExact(*charset, part, utf8, unread_at)) {
    why = {offset + unread_at, MessageName(charset)};
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> OutputAsUtf8(std::string_view text, NotReadAsUtf8& why) {
  std::string_view first;
  const Charset* record = FirstCharsetDeclared(text, first) ? ReadableCharset(first) : nullptr;

  // Games that declare charsets of their own, each read from its own; a game
  // that declares none is read as the record.
  std::vector<GameCharset> games;
  if (text.find("CA[") != text.rfind("CA[")) games = GameCharsets(text);
  const auto own = std::find_if(games.begin(), games.end(), [&](const GameCharset& game) {
    return game.declares && ReadableCharset(game.declared) != record;
  });

  std::string utf8;
  if (own == games.end()) {
    if (!ReadPart(text, 0, record, utf8, why)) return std::nullopt;
  } else {
    utf8 = NewRecordText(text.size() + text.size() / 2);
    std::string part;
    std::size_t from = 0;
    const Charset* charset = record;
    for (const GameCharset& game : games) {
      if (!ReadPart(text.substr(from, game.begin - from), from, charset, part, why)) {
        return std::nullopt;
      }
      utf8 += part;
      from = game.begin;
      charset = game.declares ? ReadableCharset(game.declared) : record;
    }
    if (!ReadPart(text.substr(from), from, charset, part, why)) return std::nullopt;
    utf8 += part;
    // Read so, the games must still be the reader's: where a game's lead bytes
    // end one of its values at another "]", the text is not read at all.
    if (!ReadAlike(text, utf8)) {
      why = {own->begin, MessageName(ReadableCharset(own->declared))};
      return std::nullopt;
    }
  }
  DeclareUtf8Charset(utf8);
  return utf8;
}

std::string DeclaredAsUtf8(std::string_view utf8) {
  std::string text = NewRecordText(utf8.size());
  text.assign(utf8);
  DeclareUtf8Charset(text);
  return text;
}

Utf16Record ReadUtf16Record(std::string_view bytes, std::string& utf8, NotReadAsUtf8& why) {
  const auto byte = [&](std::size_t at) {
    return at < bytes.size() ? static_cast<unsigned>(static_cast<unsigned char>(bytes[at]))
                             : 0x100u;
  };
  // The order: a byte-order mark's, or the one in which "(" (any ASCII
  // character) comes first.
  const bool bom = (byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF);
  const Charset* order = nullptr;
  if (bom) {
    order = CharsetNamed(byte(0) == 0xFF ? "UTF-16LE" : "UTF-16BE");
  } else if (byte(0) == 0 && byte(1) != 0) {
    order = CharsetNamed("UTF-16BE");
  } else if (byte(0) != 0 && byte(1) == 0) {
    order = CharsetNamed("UTF-16LE");
  }

  // A record whose CA, read as bytes, names UTF-16 says so too.
  std::string_view declared;
  const Charset* named = FirstCharsetDeclared(bytes, declared) ? CharsetNamed(declared) : nullptr;
  const bool says_utf16 = bom || (named != nullptr && IsUtf16(*named));
  // Told by the name it declares, or by the order read where it declares none.
  const auto not_read = [&](std::size_t at, const Charset* charset) {
    if (!says_utf16) return Utf16Record::kNotUtf16;
    if (charset == nullptr) charset = named != nullptr ? named : CharsetNamed("UTF-16");
    why = {at, charset->name};
    return Utf16Record::kNotRead;
  };
  if (order == nullptr) return not_read(0, named);

  std::size_t unread_at = 0;
  if (!DecodeExact(*order, bytes, utf8, unread_at)) return not_read(unread_at, order);
  // Read in the order the declaration names, where it names one.
  const Charset* inside = FirstCharsetDeclared(utf8, declared) ? CharsetNamed(declared) : nullptr;
  const bool fits = inside != nullptr && IsUtf16(*inside) &&
                    (inside->name == "UTF-16" || inside->form == order->form);
  if (!bom && !fits) return not_read(0, named);
  // The conversion reads no zero byte: a text holding U+0000 stays as it is.
  for (std::size_t at = bom ? 2 : 0; at + 1 < bytes.size(); at += 2) {
    if (bytes[at] == 0 && bytes[at + 1] == 0) return not_read(at, order);
  }
  return Utf16Record::kRead;
}
