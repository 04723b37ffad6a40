// Records in the Vantrel layout that reach one capacity of the workspace by a
// count: lines of play, moves, comment bytes, a variation's first move number;
// and records that reach one capacity of the reading as SGF: nodes, lines
// open at once, games. Each shape's count is the quantity its capacity bounds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// `count` moves alternating from Black, each ";B[aa]" or ";W[bb]".
inline std::string Moves(int count, bool black_first = true) {
  std::string moves;
  for (int k = 0; k < count; ++k) moves += (k % 2 == 0) == black_first ? ";B[aa]" : ";W[bb]";
  return moves;
}

// The main line Black aa, then `count` variations of one White move each after
// it, then White ss.
inline std::string SideBySideVariations(int count) {
  std::string text = "(;GM[1];B[aa]";
  for (int v = 0; v < count; ++v) text += "(;W[bb])";
  return text + ";W[ss])";
}

// `count` variations, each inside the one before; the closing parentheses are
// kept apart so that the text does not read as tree notation.
inline std::string NestedVariations(int count) {
  std::string text = "(;GM[1];B[aa]";
  for (int v = 0; v < count; ++v) text += v % 2 == 0 ? "(;W[bb]" : "(;B[cc]";
  for (int v = 0; v < count; ++v) text += ") ";
  return text + ")";
}

// One game, then `further` games after it.
inline std::string Games(int further) {
  std::string text = "(;GM[1];B[aa])";
  for (int g = 0; g < further; ++g) text += "\r\n(;GM[1];W[bb])";
  return text;
}

// One line of play of `count` moves.
inline std::string MainLineOfMoves(int count) { return "(;GM[1]" + Moves(count) + ")"; }

// Black aa, then a variation of `count` moves from White.
inline std::string VariationOfMoves(int count) {
  return "(;GM[1];B[aa](" + Moves(count, false) + ") )";
}

inline std::string CommentOfLength(int length) {
  return "(;GM[1];B[aa]C[" + std::string(static_cast<std::size_t>(length), 'x') + "];W[bb])";
}

// Comments of `pooled` bytes in all after the first moves, then one more.
inline std::string CommentsAfterPool(int pooled) {
  std::string text = "(;GM[1]";
  int move = 0;
  while (pooled > 0) {
    const int length = pooled < 9999 ? pooled : 9999;
    text +=
        Moves(1, move % 2 == 0) + "C[" + std::string(static_cast<std::size_t>(length), 'c') + "]";
    pooled -= length;
    ++move;
  }
  return text + Moves(1, move % 2 == 0) + "C[last])";
}

// Lines of play nested five deep after moves 499, 499, 499, 499 and `last`:
// the innermost variation's first move number is 1997 + `last`.
inline std::string DeepMoveNumber(int last) {
  std::string text = "(;GM[1]";
  for (int level = 0; level < 4; ++level) text += Moves(499) + " (";
  text += Moves(last) + " (" + Moves(1);
  for (int level = 0; level < 5; ++level) text += " )";
  return text + " )";
}

// A game's root of `root`'s properties, then `count` empty nodes: 1 +
// `count` nodes.
inline std::string EmptyNodes(std::size_t count, const char* root = "GM[1]") {
  return "(;" + std::string(root) + std::string(count, ';') + ")";
}

// A game's root, then `count` variations, each inside the one before and
// each of one empty node: 1 + `count` lines open at once. Their ")" stand in
// a row ("))", read as tree notation), or `apart`: each "(" and ")" with a
// blank after it, so that the reader by marks finds neither "))" nor "(;".
inline std::string NestedLines(std::size_t count, bool apart) {
  std::string text = "(;GM[1]";
  text.reserve(7 + 5 * count + 1);
  for (std::size_t v = 0; v < count; ++v) text += apart ? "( ;" : "(;";
  for (std::size_t v = 0; v < count; ++v) text += apart ? ") " : ")";
  return text + ")";
}

// The game `first`, then `further` games, each `game`.
inline std::string GamesAfter(const char* first, const char* game, std::size_t further) {
  std::string text = first;
  const std::string_view each = game;
  text.reserve(text.size() + each.size() * further);
  for (std::size_t g = 0; g < further; ++g) text += each;
  return text;
}

}  // namespace testing_support
