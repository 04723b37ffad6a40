// Reads a record as SGF text, token by token, and tells a handler what it
// meets: games, nodes, properties with their values, and the "(" and ")" of
// the lines of play. It knows where a value begins and ends, so a mark inside
// a value ("(", ")", ";", "B[" in a comment) is text. This is the one reading
// of a record's SGF (SgfRecord.h); every question asked of a record's games
// goes through it.
//
//   - Between games everything is text. A "(" there begins a game only when
//     ";", "(" or a property of capital letters follows it (blanks aside):
//     "(c) 2003" and "(Source [1])" are text.
//   - A property is its identifier (letters of either case) and one or more
//     values; blanks may stand before its "[" and between its values.
//   - A value ends at its first "]" that is not text: a "\" takes the next
//     character along, and a lead byte of the game's charset the byte after
//     it. Each game is read with the lead bytes its handler names when the
//     game begins; where the CA of its root node names others, the handler
//     says so (Relead) right after that value, and the game is read again
//     from its "(" with the lead bytes it names then (RestartGame).
//   - Inside a game only blanks, ";", "(", ")" and properties may stand. A
//     record holding anything else there, or a value never closed, cannot be
//     read as SGF: the scan answers false. It reads on past such a byte (an
//     identifier with no "[" after it is passed over, any other character
//     whole),
//     so that the games after it are still found, and stops only at a value
//     never closed, which runs to the text's end.
//   - A text that ends inside a game reads as closed at its end: End(false).
//
// The handler gets, with positions as indexes into the text:
//   Leading(end)          the text before the first game is [0, end)
//   Between(begin, end)   text after a game, up to the next one or the end
//   GameStart(at)         the "(" of a game; answers the lead bytes to read
//                         the game with
//   RestartGame()         the game is read again from its "(", after a value
//                         for which Relead() answered true; answers the lead
//                         bytes to read it with now
//   Open(at), Close(at)   a "(" inside a game, and any ")" inside a game,
//                         the game's own last one included
//   Node(at)              a ";"
//   Property(id, id_end)  an identifier, followed by its values:
//   Value(begin, end, marks)  a value's bytes, between its "[" and its "]";
//                         `marks` tells whether they hold ";" (kSemicolonInValue)
//                         or ")" (kCloseInValue)
//   End(closed)           the text ends; closed when no game was left open
// Every scan is linear in the text: values are searched for their "]" (and
// for ";" and ")", in the same pass), and only the lead bytes and backslashes
// right before a "]" are walked. A game whose root declares other lead bytes
// is read again from its start, once: its root node, up to its CA, twice.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "conversion/charsets/RecordCharset.h"

namespace sgf_scan {

constexpr std::size_t kNone = std::string_view::npos;

inline bool IsBlank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\v' ||
         byte == '\f';
}
inline bool IsLetter(char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

inline bool AllBlanks(std::string_view text) {
  for (const char byte : text) {
    if (!IsBlank(byte)) return false;
  }
  return true;
}

inline std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

inline constexpr unsigned kSemicolonInValue = 1;
inline constexpr unsigned kCloseInValue = 2;

// The index of the "]" that closes the value whose bytes begin at `body`;
// kNone when the text ends first. `marks` gets kSemicolonInValue and
// kCloseInValue for a ";" or ")" among the value's bytes (neither is ever the
// second byte of a character).
std::size_t ValueEnd(std::string_view text, std::size_t body, const LeadByteSet& lead,
                     unsigned& marks);

// Whether the "(" right before `at` begins a game: ";", "(" or a property of
// capital letters follows it.
bool BeginsGame(std::string_view text, std::size_t at);

// The end of the identifier that begins at `at`: the first byte after it that
// is no letter.
inline std::size_t IdentifierEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && IsLetter(text[at])) ++at;
  return at;
}

template <class Handler>
bool Scan(std::string_view text, Handler& handler) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t at = 0;
  std::size_t depth = 0;  // lines open: the game's own and the variations in it
  bool any_game = false;
  std::size_t text_from = 0;  // where the text after the last game began
  const LeadByteSet* lead = nullptr;
  bool readable = true;
  std::size_t game_open = 0;         // the "(" of the game being read
  bool readable_before_game = true;  // `readable` when it began
  while (at < size) {
    if (depth == 0) {
      const void* found = std::memchr(data + at, '(', size - at);
      if (found == nullptr) break;
      const auto open = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      at = open + 1;
      if (!BeginsGame(text, at)) continue;
      if (any_game) {
        handler.Between(text_from, open);
      } else {
        handler.Leading(open);
      }
      any_game = true;
      game_open = open;
      readable_before_game = readable;
      lead = &handler.GameStart(open);
      depth = 1;
      continue;
    }
    const char byte = data[at];
    if (IsBlank(byte)) {
      ++at;
    } else if (byte == ';') {
      handler.Node(at++);
    } else if (byte == '(') {
      handler.Open(at++);
      ++depth;
    } else if (byte == ')') {
      handler.Close(at++);
      if (--depth == 0) text_from = at;
    } else if (IsLetter(byte)) {
      const std::size_t id = at;
      const std::size_t id_end = IdentifierEnd(text, at);
      at = SkipBlanks(text, id_end);
      if (at >= size || data[at] != '[') {
        readable = false;
        at = id_end;
        continue;
      }
      handler.Property(id, id_end);
      bool restart = false;
      do {
        unsigned marks = 0;
        const std::size_t close = ValueEnd(text, at + 1, *lead, marks);
        if (close == kNone) return false;
        handler.Value(at + 1, close, marks);
        at = SkipBlanks(text, close + 1);
        restart = handler.Relead();
      } while (!restart && at < size && data[at] == '[');
      if (restart) {
        lead = &handler.RestartGame();
        at = game_open + 1;
        depth = 1;
        readable = readable_before_game;
      }
    } else {
      // A character of the game's charset is passed over whole, so that its
      // second byte is never read as a mark.
      readable = false;
      at += (*lead)[static_cast<unsigned char>(byte)] && at + 1 < size ? 2 : 1;
    }
  }
  if (!any_game) {
    handler.Leading(size);
  } else if (depth == 0) {
    handler.Between(text_from, size);
  }
  handler.End(depth == 0);
  return readable;
}

}  // namespace sgf_scan
