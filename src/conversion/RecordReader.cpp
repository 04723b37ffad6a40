// The record reader: reads a record in the Vantrel layout by searching the
// unread rest of its text for a handful of marks. It validates nothing; odd
// text gives whatever these steps make of it, and users' stored files depend
// on exactly that, so the steps are kept as they are.
//
// RestText is a view into SourceText, and every mark is looked up through a
// forward-only cache (RecordMarks.h), so a record is read in time linear in
// its size.

#include "conversion/Capacities.h"
#include "conversion/Exception.h"
#include "conversion/RecordWorkspace.h"

namespace {

constexpr std::int32_t kGameLink = 1000000;
constexpr std::int32_t kBlackFirst = 1000;
constexpr std::int32_t kWhiteFirst = 5000;

}  // namespace

// Both are used only in this file, on every step of the reading.
inline int RecordWorkspace::Seek(ForwardMark& mark) {
  const auto offset = static_cast<std::size_t>(SourceOffset);
  const std::size_t at = mark.NextFrom(offset);
  return at == ForwardMark::kNone ? 0 : static_cast<int>(at - offset) + 1;
}

inline void RecordWorkspace::Advance(int count) {
  RestText.remove_prefix(static_cast<std::size_t>(count));
  SourceOffset += count;
}

std::int32_t RecordWorkspace::ConvertRecord() {
  BranchLinks[0] = kGameLink;
  const std::string_view source = SourceText.View();
  RestText = source;
  // A text that already holds a closed sub-tree next to its parent's end is
  // taken to be in tree notation and saved as loaded.
  if (source.find("))") != std::string_view::npos) return 0;
  if (source.find(")\r\n)") != std::string_view::npos) return 0;

  Marks.Restart(source);
  const std::size_t first_node = Marks.Node.NextFrom(0);
  if (first_node == ForwardMark::kNone) return 0;
  SourceOffset = 0;
  Advance(static_cast<int>(first_node) + 1);
  const int second_node = Seek(Marks.Node);
  if (second_node == 0) return 0;
  Advance(second_node - 1);

  // The header is the first game's root node: everything before the second
  // ";". The buffers keep their storage from one record to the next.
  HeaderText.Clear();
  HeaderText.Append(source.substr(0, static_cast<std::size_t>(SourceOffset)));
  BranchCount = 0;
  CommentPool.Clear();
  PointCodes.Build(Letters);
  ReadBranch();

  // Every further "(;" starts a game, also one standing in a comment.
  while (const int game = Seek(Marks.GameStart)) {
    if (BranchCount >= capacity::kLastSlot) throw ECapacityError(capacity::kTooManyBranches);
    Advance(game + 1);
    ++BranchCount;
    BranchLinks[BranchCount] = kGameLink;
    ReadBranch();
  }

  WriteRecord();
  return 1;
}

// Reads the branch at the start of RestText into slot BranchCount, and every
// variation inside it into the slots after it, depth first.
void RecordWorkspace::ReadBranch() {
  const int b = BranchCount;
  std::int32_t k = 0;  // moves read so far

  // The first mover is the colour whose tag comes first in what is left; it
  // may well stand in a property name ("PB[") or a comment.
  const int first_black = Seek(Marks.BlackMove);
  const int first_white = Seek(Marks.WhiteMove);
  const bool black_first = first_black > 0 && (first_white == 0 || first_black < first_white);
  MoveTable[b][0] = black_first ? kBlackFirst : kWhiteFirst;

  for (;;) {
    const bool black_next = (k % 2 == 0) == black_first;
    const int i = Seek(black_next ? Marks.BlackMove : Marks.WhiteMove);
    // Without the expected tag the first game's main line ends; any other
    // branch reads on, taking bytes 2 and 3 of the rest as the letters.
    if (i == 0 && b == 0) break;

    if (k == 0) {
      const int e = Seek(Marks.Comment);
      if (e > 0 && e < i) {
        StoreComment(b, 0, e);
      } else {
        CommentTable[b][0] = 0;
      }
    }

    if (k >= capacity::kMovesPerBranch) throw ECapacityError(capacity::kTooManyMoves);
    // The two bytes after the tag are the letters; both must lie inside the
    // text. PointCodes gives the codes of PointCode.
    if (static_cast<std::size_t>(i) + 3 > RestText.size()) throw ERangeError();
    const char first_letter = RestText[static_cast<std::size_t>(i) + 1];
    const char second_letter = RestText[static_cast<std::size_t>(i) + 2];
    ++k;
    MoveTable[b][k] = PointCodes.Code(first_letter, second_letter);
    Advance(i + 3);  // the "]" of a well-formed move is not read

    // A "C[" before the next ";" and before the next ")" is this move's
    // comment; without any ")" ahead there is none.
    const int f = Seek(Marks.Comment);
    bool commented = false;
    if (f > 0) {
      const int s = Seek(Marks.Node);
      const int c = Seek(Marks.Close);
      commented = (s == 0 || f < s) && c > 0 && f < c;
    }
    if (commented) {
      StoreComment(b, k, f);
    } else {
      CommentTable[b][k] = 0;
    }

    // Each "(" before the next ";" and the next ")" opens a variation.
    for (;;) {
      const int g = Seek(Marks.Open);
      if (g == 0) break;
      const int s = Seek(Marks.Node);
      const int c = Seek(Marks.Close);
      if (s == 0 || g > s || c == 0 || g > c) break;
      StartVariation(b, k);
      Advance(g - 1);
      ReadBranch();
    }

    // The branch goes on while a ";" lies ahead and no ")" comes before it;
    // otherwise it ends, through that ")" when there is one.
    const int s = Seek(Marks.Node);
    if (s == 0) break;
    const int c = Seek(Marks.Close);
    if (c > s) continue;
    Advance(c);
    break;
  }
  MoveTable[b][0] += k;
}

// Takes the next slot for a variation after move `move` of slot `parent`.
void RecordWorkspace::StartVariation(int parent, int move) {
  if (BranchCount >= capacity::kLastSlot) throw ECapacityError(capacity::kTooManyBranches);
  const std::int32_t first_move = BranchLinks[parent] / kGameLink + move;
  if (first_move > capacity::kFirstMoveNumber) throw ECapacityError(capacity::kMoveNumberTooHigh);
  ++BranchCount;
  BranchLinks[BranchCount] = first_move * kGameLink + parent * 1000 + move;
}

// Pools the body of the comment whose "C[" stands at `position` of RestText
// and records its code in CommentTable[slot][entry]. The body ends at the
// first "]" byte, whatever stands before it; RestText is not moved, so the
// comment's bytes take part in every later search.
void RecordWorkspace::StoreComment(int slot, int entry, int position) {
  const auto start = static_cast<std::size_t>(SourceOffset + position - 1);
  ScratchText = RestText.substr(static_cast<std::size_t>(position - 1));
  const std::size_t close = Marks.CommentEnd.NextFrom(start);
  if (close == ForwardMark::kNone) {
    CommentTable[slot][entry] = 0;
    return;
  }
  const std::size_t length = close - start - 2;
  if (length > static_cast<std::size_t>(capacity::kCommentBytes)) {
    throw ECapacityError(capacity::kCommentTooLong);
  }
  if (CommentPool.Length() > capacity::kCommentOffset) {
    throw ECapacityError(capacity::kTooManyCommentBytes);
  }
  CommentTable[slot][entry] = CommentPool.Length() * 10000 + static_cast<std::int32_t>(length);
  CommentPool.Append(SourceText.View().substr(start + 2, length));
}
