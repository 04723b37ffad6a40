// The CA (charset) property of SGF, declared in each game's root node, so that
// a reader that does not guess takes a text written as UTF-8 for what it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Where a game's root declares its charset, or where a declaration goes: the
// reading of the record as SGF finds it (SgfRecord.h).
struct CharsetPlace {
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::uint32_t root_properties;  // right after the root's ";", or the game's "("
  // The first value of the root's CA property, [value_begin, value_end);
  // kNone where it holds none.
  std::uint32_t value_begin;
  std::uint32_t value_end;
};

// Puts CA[UTF-8] into the root node of every game of `text`, at `places`
// (in the order of the text), where it stands: the first value of a CA
// property already there is replaced by "UTF-8"; otherwise CA[UTF-8] goes
// at the start of the root's properties. Nothing else changes: text outside
// games is left as it stands. The text moves only as far as each change asks.
void DeclareUtf8Charset(std::string& text, std::span<const CharsetPlace> places);
