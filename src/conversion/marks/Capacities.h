// What one record may hold, as the workspace's tables and codes bound it, and
// the message of the error raised when a record goes beyond it. The reader
// raises ECapacityError the moment it would need more, before it writes
// anything outside a table or lets a code run into its neighbour field.
//
// The reading of a record as SGF (SgfRecord.h) has three capacities of its own,
// which keep its memory within the record's size and about 100 MiB whatever
// the record's shape: both lie far above any record a player keeps.
#pragma once

#include <cstddef>
#include <cstdint>

namespace capacity {

// Lines of play: slots 0 to 149, games and variations together.
inline constexpr std::int32_t kLastSlot = 149;
inline constexpr const char* kTooManyBranches =
    "Too many lines of play: a record holds at most 150 games and variations";

// Moves of one line of play: a table row holds entry 0 and moves 1 to 499.
inline constexpr std::int32_t kMovesPerBranch = 499;
inline constexpr const char* kTooManyMoves =
    "Too many moves in one line of play: a game or variation holds at most 499 moves";

// Bytes of one comment: the four low digits of a comment code.
inline constexpr std::int32_t kCommentBytes = 9999;
inline constexpr const char* kCommentTooLong =
    "Comment too long: a comment holds at most 9999 bytes";

// Comment bytes before a comment: its offset times 10000 must stay a 32-bit
// signed integer.
inline constexpr std::int32_t kCommentOffset = 214747;
inline constexpr const char* kTooManyCommentBytes =
    "Too many comment bytes in one record: at most 214747 may stand before a comment";

// First move number of a variation: times 1000000 in its branch link.
inline constexpr std::int32_t kFirstMoveNumber = 2147;
inline constexpr const char* kMoveNumberTooHigh =
    "Move number too high: a variation may begin at move 2147 at most";

// Nodes of one record read as SGF into its tree, as a record written out
// whole is: sixteen bytes each.
inline constexpr std::size_t kNodes = 4000000;
inline constexpr const char* kTooManyNodes =
    "Too many nodes: a record read as SGF holds at most 4000000 nodes";

// Games of one record read as SGF and kept (a record written out whole):
// twenty-eight bytes each, where each begins and ends and what its root
// declares. A reading that keeps neither games nor nodes (a record saved as
// loaded, or kept whole by the reader by marks) holds any number of them.
inline constexpr std::size_t kGames = 4000000;
inline constexpr const char* kTooManyGames =
    "Too many games: a record read as SGF holds at most 4000000 games";

// Lines of play open at once, each inside the one before: a game's own line
// and the variations nested in it.
inline constexpr std::size_t kNesting = 100000;
inline constexpr const char* kNestedTooDeep =
    "Variations nested too deep: a record read as SGF nests at most 100000 lines of play";

}  // namespace capacity
