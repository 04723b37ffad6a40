// The record reader: reads a record in the Vantrel layout by searching the
// unread rest of its text for a handful of marks. It validates nothing; odd
// text gives whatever these steps make of it, and users' stored files depend
// on exactly that, so the steps are kept as they are.
//
// RestText is a view into SourceText, and every mark is looked up through a
// forward-only cache (RecordMarks.h), so a record is read in time linear in
// its size. Positions below are indexes into SourceText; kNone, the answer for
// a mark that does not occur again, compares above every index, so "before
// the next ';'" also holds when no ";" follows.

#include "conversion/marks/Capacities.h"
#include "conversion/marks/CommentEnd.h"
#include "conversion/marks/Exception.h"
#include "conversion/marks/RecordWorkspace.h"

namespace {

constexpr std::size_t kNone = mark_search::kNone;
constexpr std::int32_t kGameLink = 1000000;
constexpr std::int32_t kBlackFirst = 1000;
constexpr std::int32_t kWhiteFirst = 5000;

// A text that holds "))" or ")\r\n)" anywhere, a closed sub-tree next to its
// parent's end, is taken to be in tree notation and saved as loaded. Both are
// looked for in one pass over the ")" bytes.
bool InTreeNotation(std::string_view text) {
  for (std::size_t at = text.find(')'); at != kNone; at = text.find(')', at + 1)) {
    const std::string_view after = text.substr(at + 1);
    if (after.starts_with(')') || after.starts_with("\r\n)")) return true;
  }
  return false;
}

}  // namespace

// Everything before `offset` has been read.
inline void RecordWorkspace::MoveTo(std::size_t offset) {
  const std::string_view source = SourceText.View();
  RestText = std::string_view(source.data() + offset, source.size() - offset);
  SourceOffset = static_cast<std::int32_t>(offset);
}

std::int32_t RecordWorkspace::ConvertRecord() {
  if (!ReadRecord()) return 0;
  WriteRecord();
  return 1;
}

std::int32_t RecordWorkspace::ConvertRecordInPlace() {
  if (!ReadRecord()) return 0;
  WriteOutput(/*over_source=*/true);
  return 1;
}

bool RecordWorkspace::ReadRecord(const KnownMarks* known) {
  BranchLinks[0] = kGameLink;
  HeaderText = {};
  const std::string_view source = SourceText.View();
  RestText = source;
  const KnownMarks unknown;
  if (known == nullptr) known = &unknown;
  if (known->tree_notation == KnownMarks::Answer::kUnknown
          ? InTreeNotation(source)
          : known->tree_notation == KnownMarks::Answer::kYes) {
    return false;
  }

  // The header is the first game's root node: everything before the second
  // ";", viewed where it stands in SourceText. The buffers keep their
  // storage from one record to the next.
  Marks.Restart(source);
  CommentClose.Restart(source);
  const std::size_t first_node =
      known->first_node != kNone ? known->first_node : Marks.Node.NextFrom(0);
  if (first_node == kNone) return false;
  MoveTo(first_node + 1);
  const std::size_t second_node =
      known->second_node != kNone ? known->second_node : Marks.Node.NextFrom(first_node + 1);
  if (second_node == kNone) return false;
  MoveTo(second_node);
  HeaderText = source.substr(0, second_node);
  BranchCount = 0;
  CommentPool.Clear();
  PointCodes.Build(Letters);
  ReadBranch();

  // Every further "(;" starts a game, also one standing in a comment.
  for (;;) {
    const std::size_t game = Marks.GameStart.NextFrom(static_cast<std::size_t>(SourceOffset));
    if (game == kNone) break;
    if (BranchCount >= capacity::kLastSlot) throw ECapacityError(capacity::kTooManyBranches);
    MoveTo(game + 2);
    ++BranchCount;
    BranchLinks[BranchCount] = kGameLink;
    ReadBranch();
  }
  return true;
}

// Reads the branch at the start of RestText into slot BranchCount, and every
// variation inside it into the slots after it, depth first.
void RecordWorkspace::ReadBranch() {
  const std::string_view source = SourceText.View();
  const int b = BranchCount;
  // The read offset. RestText and SourceOffset are brought up to it whenever
  // the reading may stop (a comment stored, a variation begun, an error, the
  // branch's end), not after every move.
  auto offset = static_cast<std::size_t>(SourceOffset);
  std::int32_t k = 0;  // moves read so far

  // The first mover is the colour whose tag comes first in what is left; it
  // may well stand in a property name ("PB[") or a comment. The tags then
  // alternate: tags[k % 2] is the one expected after k moves.
  const std::size_t first_black = Marks.BlackMove.NextFrom(offset);
  const bool black_first = first_black != kNone && first_black < Marks.WhiteMove.NextFrom(offset);
  MoveTable[b][0] = black_first ? kBlackFirst : kWhiteFirst;
  ForwardMark<2>* const tags[2] = {black_first ? &Marks.BlackMove : &Marks.WhiteMove,
                                   black_first ? &Marks.WhiteMove : &Marks.BlackMove};

  for (;;) {
    const std::size_t i = tags[k % 2]->NextFrom(offset);
    // Without the expected tag the first game's main line ends; any other
    // branch reads on, taking bytes 2 and 3 of the rest as the letters.
    if (i == kNone && b == 0) break;

    if (k == 0) {
      const std::size_t e = Marks.Comment.NextFrom(offset);
      if (i != kNone && e < i) {
        MoveTo(offset);
        StoreComment(b, 0, e);
      } else {
        CommentTable[b][0] = 0;
      }
    }

    if (k >= capacity::kMovesPerBranch) {
      MoveTo(offset);
      throw ECapacityError(capacity::kTooManyMoves);
    }
    // The two bytes after the tag are the letters; both must lie inside the
    // text. PointCodes gives the codes of PointCode.
    const std::size_t letters = i == kNone ? offset + 1 : i + 2;
    if (letters + 1 >= source.size()) {
      MoveTo(offset);
      throw ERangeError();
    }
    ++k;
    MoveTable[b][k] = PointCodes.Code(source[letters], source[letters + 1]);
    offset = letters + 2;  // the "]" of a well-formed move is not read
    std::size_t s = Marks.Node.NextFrom(offset);
    std::size_t c = Marks.Close.NextFrom(offset);

    // A "C[" before the next ";" and before the next ")" is this move's
    // comment; without any ")" ahead there is none.
    const std::size_t f = Marks.Comment.NextFrom(offset);
    if (c != kNone && f < c && f < s) {
      MoveTo(offset);
      StoreComment(b, k, f);
    } else {
      CommentTable[b][k] = 0;
    }

    // Each "(" before the next ";" and the next ")" opens a variation; a ";"
    // or ")" that does not occur again ends them.
    while (s != kNone && c != kNone) {
      const std::size_t g = Marks.Open.NextFrom(offset);
      if (g > s || g > c) break;
      MoveTo(offset);
      StartVariation(b, k);
      MoveTo(g);
      ReadBranch();
      offset = static_cast<std::size_t>(SourceOffset);
      s = Marks.Node.NextFrom(offset);
      c = Marks.Close.NextFrom(offset);
    }

    // The branch goes on while a ";" lies ahead and no ")" comes before it;
    // otherwise it ends, through that ")" when there is one.
    if (s == kNone) break;
    if (c != kNone && c > s) continue;
    if (c != kNone) offset = c + 1;
    break;
  }
  MoveTo(offset);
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

// Pools the body of the comment whose "C[" stands at index `at` of SourceText
// and records its code in CommentTable[slot][entry]. The body ends at the "]"
// that closes it (CommentEnd.h); without one before the end of the text there
// is no comment. RestText is not moved, so the comment's bytes take part in
// every later search.
void RecordWorkspace::StoreComment(int slot, int entry, std::size_t at) {
  ScratchText = SourceText.View().substr(at);
  const std::size_t close = CommentClose.Find(at + 2, capacity::kCommentBytes);
  if (close == CommentEnd::kTooLong) throw ECapacityError(capacity::kCommentTooLong);
  if (close == kNone) {
    CommentTable[slot][entry] = 0;
    return;
  }
  const std::size_t length = close - at - 2;
  if (CommentPool.Length() > capacity::kCommentOffset) {
    throw ECapacityError(capacity::kTooManyCommentBytes);
  }
  CommentTable[slot][entry] = CommentPool.Length() * 10000 + static_cast<std::int32_t>(length);
  CommentPool.Append(ScratchText.substr(2, length));
}
