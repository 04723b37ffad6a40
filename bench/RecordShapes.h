// Record texts in the Vantrel layout, made to a size, in the shapes that stress
// the conversion in different ways. Every record made converts without error.
#pragma once

#include <cstddef>
#include <string>

enum class RecordShape {
  kTypical,        // commented games with variations, some nested
  kFullSlots,      // 150 lines of play of 499 moves each
  kCommentHeavy,   // a comment on every move, up to the comment pool's limit
  kRootComment,    // one long comment in the first game's root node
  kLongTail,       // a short game followed by plain text
  kOpenComment,    // a "C[" with no "]" after it, then many moves without "]"
  kKanjiComments,  // Japanese comments dense with "]" and backslash second bytes, and escapes
  kManyGames,      // short games with variations, as many as the tables take, notes between them
};

// The largest record of the shape, in bytes; the capacities of the workspace
// bound the shapes that are made of moves.
std::size_t LargestRecord(RecordShape shape);

// A record of about `bytes` bytes (at most LargestRecord(shape)).
std::string MakeRecord(RecordShape shape, std::size_t bytes);

const char* ShapeName(RecordShape shape);

// The shape of that name (as ShapeName gives it); false when there is none.
bool ShapeNamed(const char* name, RecordShape& shape);
