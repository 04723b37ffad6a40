// The charset each game of a record declares: a record may hold games written
// by different programs, each with the CA property of its own root node.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

struct GameCharset {
  std::size_t begin;          // the game's "("
  bool declares;              // its root node holds a CA property
  std::string_view declared;  // that property's first value
};

// The games of `text` in order, read as the reader reads them (its lead bytes
// from the record's first CA, RecordCharset.h). Empty when the text holds no
// game or cannot be read as SGF.
std::vector<GameCharset> GameCharsets(std::string_view text);

// Whether `utf8`, a record's text read into UTF-8 game by game, holds the
// games, nodes, properties and values the reader finds in the record itself:
// a game read with lead bytes other than the record's may end a value at
// another "]".
bool ReadAlike(std::string_view record, std::string_view utf8);
