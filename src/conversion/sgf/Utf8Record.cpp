#include "conversion/sgf/Utf8Record.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "conversion/charsets/CharsetDeclaration.h"
#include "conversion/charsets/Utf8.h"
#include "conversion/marks/Capacities.h"
#include "conversion/sgf/SgfRecord.h"
#include "conversion/sgf/SgfScanner.h"

namespace {

// The parts of the record each read in one charset: a game from its "(" on,
// the text before the first game with the first; games in a row that read
// alike make one part. Read with `record`, which keeps none of the games.
std::vector<CharsetPart> PartsOf(std::string_view text, SgfRecord& record,
                                 const CharsetDecoder& decoder) {
  std::vector<CharsetPart> parts;
  const Charset* last = nullptr;
  record.Read(text, SgfRecord::Keep::kAnswers,
              [&](const SgfRecord& read, const SgfRecord::Game& game) {
                const bool declares = game.charset_begin != SgfRecord::kNone;
                const CharsetPart part{parts.empty() ? 0 : game.begin, declares,
                                       declares ? read.CharsetValue(game) : std::string_view{}};
                const Charset* charset = ReadableCharset(part, decoder);
                if (!parts.empty() && charset == last) return;
                parts.push_back(part);
                last = charset;
              });
  if (parts.empty()) parts.push_back({0, false, {}});
  return parts;
}

// Where each game's root takes CA[UTF-8], in `text` (UTF-8) read with `record`:
// games whose text begins with their root node, a ";" or a property right
// after the "(". `games`: about how many games the text holds, where that is
// known already.
std::vector<CharsetPlace> PlacesOf(std::string_view text, SgfRecord& record,
                                   std::optional<std::size_t> games = std::nullopt) {
  // Room for a place a game up front: a record of many small games does not
  // copy its list over and over as it grows.
  if (!games) games = static_cast<std::size_t>(std::count(text.begin(), text.end(), '('));
  std::vector<CharsetPlace> places;
  places.reserve(std::min<std::size_t>(*games, capacity::kGames));
  record.Read(
      text, SgfRecord::Keep::kAnswers,
      [&](const SgfRecord& read, const SgfRecord::Game& game) {
        if (game.root_at == SgfRecord::kNone) return;
        if (sgf_scan::SkipBlanks(text, game.begin + 1) != game.root_at) return;
        // In a text that is no SGF a value with no name may follow
        // where CA[UTF-8] would go, and would become its own.
        const std::size_t at = read.RootProperties(game);
        const std::size_t next = sgf_scan::SkipBlanks(text, at);
        if (game.charset_begin == SgfRecord::kNone && next < text.size() && text[next] == '[') {
          return;
        }
        places.push_back({static_cast<std::uint32_t>(at), game.charset_begin, game.charset_end});
      },
      /*known_utf8=*/true);
  return places;
}

// Why a text read into UTF-8 did not keep its games: the first part read in a
// charset of its own.
NotReadAsUtf8 NotAlike(std::span<const CharsetPart> parts, const CharsetDecoder& decoder) {
  for (const CharsetPart& part : parts) {
    if (const Charset* charset = ReadableCharset(part, decoder)) {
      return {part.begin, MessageName(charset)};
    }
  }
  return {0, MessageName(nullptr)};
}

// The charset of UTF-16 that the first game's root declares in `text`.
const Charset* Utf16Declared(std::string_view text) {
  SgfRecord record;
  const Charset* declared = nullptr;
  bool first = true;
  record.Read(text, SgfRecord::Keep::kAnswers,
              [&](const SgfRecord& read, const SgfRecord::Game& game) {
                if (!first) return;
                first = false;
                if (game.charset_begin == SgfRecord::kNone) return;
                const Charset* charset = CharsetNamed(read.CharsetValue(game));
                if (IsUtf16(charset)) declared = charset;
              });
  return declared;
}

}  // namespace

std::optional<std::string> OutputAsUtf8(std::string_view text, const CharsetDecoder& decoder,
                                        NotReadAsUtf8& why) {
  // A text of ASCII alone reads the same in every charset: only its CA
  // properties, if any, need the reading of its games.
  const bool ascii = AsciiPrefixLength(text) == text.size();
  SgfRecord record;
  std::vector<CharsetPart> parts{{0, false, {}}};
  if (!ascii || text.find("CA[") != std::string_view::npos) parts = PartsOf(text, record, decoder);
  std::string utf8;
  if (!ReadParts(text, parts, ascii || record.IsUtf8(), decoder, utf8, why)) return std::nullopt;
  SgfRecord read;
  const std::vector<CharsetPlace> places = PlacesOf(
      utf8, read, record.Source().empty() ? std::nullopt : std::optional(record.GameCount()));
  if (!ascii && !SameShapes(record, read)) {
    why = NotAlike(parts, decoder);
    return std::nullopt;
  }
  DeclareUtf8Charset(utf8, places);
  return utf8;
}

std::string DeclaredAsUtf8(std::string_view utf8) {
  SgfRecord read;
  const std::vector<CharsetPlace> places = PlacesOf(utf8, read);
  std::string text(utf8);
  DeclareUtf8Charset(text, places);
  return text;
}

Utf16Record ReadUtf16Record(std::string_view bytes, const CharsetDecoder& decoder,
                            std::string& utf8, NotReadAsUtf8& why) {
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
  const Charset* named = Utf16Declared(bytes);
  // Told by the name it declares, or by the order read where it declares none.
  const auto not_read = [&](bool says_utf16, std::size_t at, const Charset* charset) {
    if (!says_utf16) return Utf16Record::kNotUtf16;
    why = {at, (charset != nullptr ? charset : CharsetNamed("UTF-16"))->name};
    return Utf16Record::kNotRead;
  };
  // A record read in an order its bytes do not show, the one it declares: the
  // first byte that begins no character in that order, or its first byte
  // where each reads as one.
  const auto declared_stops_at = [&](const Charset* declared) {
    std::string read;
    std::size_t at = 0;
    if (declared == nullptr || decoder.DecodeExact(*declared, bytes, read, at))
      return std::size_t{0};
    return at;
  };
  if (order == nullptr) return not_read(bom || named != nullptr, declared_stops_at(named), named);

  std::size_t unread_at = 0;
  if (!decoder.DecodeExact(*order, bytes, utf8, unread_at)) {
    // The text before the byte not read may declare UTF-16 (a stray byte at
    // the end of a record that does).
    std::string before;
    std::size_t ignored = 0;
    const bool says = bom || named != nullptr ||
                      (decoder.DecodeExact(*order, bytes.substr(0, unread_at), before, ignored) &&
                       Utf16Declared(before) != nullptr);
    return not_read(says, unread_at, order);
  }
  // Read in the order the declaration names, where it names one.
  const Charset* inside = Utf16Declared(utf8);
  const bool fits = inside != nullptr && (inside->name == "UTF-16" || inside->form == order->form);
  if (!bom && !fits) {
    const Charset* declared = inside != nullptr ? inside : named;
    return not_read(named != nullptr || inside != nullptr, declared_stops_at(declared), declared);
  }
  // The conversion reads no zero byte: a text holding U+0000 stays as it is.
  for (std::size_t at = bom ? 2 : 0; at + 1 < bytes.size(); at += 2) {
    if (bytes[at] == 0 && bytes[at + 1] == 0) return not_read(true, at, order);
  }
  return Utf16Record::kRead;
}
