// The SGF writer: turns the workspace, as the reader filled it, into SGF tree
// notation. Wherever variations stand after a move, the rest of the line and
// each variation follow as sub-trees of their own, the groups written from the
// branch's last move back to its first.

#include <algorithm>

#include "conversion/marks/Capacities.h"
#include "conversion/marks/Exception.h"
#include "conversion/marks/RecordWorkspace.h"

namespace {

constexpr std::int32_t kMovesPerLine = 10;

}  // namespace

void RecordWorkspace::WriteRecord() { WriteOutput(/*over_source=*/false); }

void RecordWorkspace::WriteOutput(bool over_source) {
  const int last_slot = std::clamp(BranchCount, 0, capacity::kLastSlot);
  Variations.Build(BranchLinks, last_slot);
  PointCodes.Build(Letters);

  // The move template's fixed bytes come from MoveText; its colour and letters
  // are set per move here and left in MoveText for the last move written.
  if (MoveText.Length() != static_cast<int>(sizeof MoveBlock)) throw ERangeError();
  std::copy_n(MoveText.View().data(), sizeof MoveBlock, MoveBlock);

  const std::size_t bound = OutputBound();
  if (over_source) {
    // The header is SourceText's first bytes (ReadRecord): they stay where
    // they are, and the rest, read already, is written over.
    const std::size_t header = HeaderText.size();
    HeaderText = RestText = ScratchText = {};
    Output.Continue(SourceText.Release(), header, bound);
  } else {
    Output.Start(OutputText.Release(), bound);
    Output.Put(HeaderText);
  }
  BranchCursor = 0;
  CurrentBranch = 0;
  WriteBranch();
  Output.Put(')');

  // A further game's main line takes the slot right after the last slot of
  // the game before it; its root properties were never recorded.
  while (BranchCursor < last_slot && BranchLinks[BranchCursor + 1] % 1000000 == 0) {
    Output.Put("\r\n\r\n(");
    ++BranchCursor;
    CurrentBranch = BranchCursor;
    WriteBranch();
    Output.Put(')');
  }
  OutputText = Text(Output.Finish());

  for (int position : {2, 4, 5}) MoveText.SetAt(position, MoveBlock[position - 1]);
}

// Writes the branch in slot CurrentBranch: its move blocks, then the groups of
// variations after its moves, each variation with its own variations below it.
void RecordWorkspace::WriteBranch() {
  const int b = CurrentBranch;
  const std::int32_t head = MoveTable[b][0];
  const std::int32_t n = std::min(head % 1000, capacity::kMovesPerBranch);
  const bool black_first = head % 10000 < 2000;
  const int first_entry = Variations.Begin(b);
  const int end_entry = Variations.End(b);

  // A comment before the branch's first move becomes a node of its own; it
  // does not count for the line breaks.
  if (n > 0 && CommentTable[b][0] > 0) WriteComment(CommentTable[b][0], ";C[");

  // The move block is MoveText's template with the colour and the letters
  // filled in; the colours alternate from the first mover's.
  const char colours[2] = {black_first ? 'W' : 'B', black_first ? 'B' : 'W'};  // by j % 2
  const char node = MoveBlock[0];
  const char open = MoveBlock[2];
  const char close = MoveBlock[5];
  int line = 0;
  int entry = first_entry;  // the first variation after move j or later
  std::int32_t next_marked = entry < end_entry ? Variations.Move(entry) : n + 1;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t point = MoveTable[b][j];
    const char* const letters = point >= 0 && point < PointCodeTable::kCodes
                                    ? PointCodes.Letters(point)
                                    : FallbackLetters(point);
    char* const block = Output.Claim(sizeof MoveBlock);
    block[0] = node;
    block[1] = colours[j % 2];
    block[2] = open;
    block[3] = letters[0];
    block[4] = letters[1];
    block[5] = close;

    if (CommentTable[b][j] > 0) WriteComment(CommentTable[b][j], "C[");

    // However many variations follow the move, one "(" opens the sub-tree of
    // the line's continuation, and the line count starts again with it.
    while (next_marked < j) next_marked = ++entry < end_entry ? Variations.Move(entry) : n + 1;
    if (next_marked == j) {
      Output.Put("\r\n(");
      line = 0;
    }
    // Ten moves to a line; no break after the branch's last move.
    if (++line == kMovesPerLine) {
      line = 0;
      if (j < n) Output.Put("\r\n");
    }
  }
  if (n > 0) {
    const std::int32_t point = MoveTable[b][n];
    const char* const letters = point >= 0 && point < PointCodeTable::kCodes
                                    ? PointCodes.Letters(point)
                                    : FallbackLetters(point);
    MoveBlock[1] = colours[n % 2];
    MoveBlock[3] = letters[0];
    MoveBlock[4] = letters[1];
  }

  // Groups from the last move back to the first; within a group, slots in
  // ascending order. The ")" before the first entry closes the continuation.
  int group_end = end_entry;
  while (group_end > first_entry && Variations.Move(group_end - 1) > n) --group_end;
  while (group_end > first_entry) {
    const std::int32_t move = Variations.Move(group_end - 1);
    int group_begin = group_end - 1;
    while (group_begin > first_entry && Variations.Move(group_begin - 1) == move) --group_begin;
    for (int e = group_begin; e < group_end; ++e) {
      Output.Put(e == group_begin ? ")\r\n(" : "\r\n(");
      CurrentBranch = Variations.Slot(e);
      ++BranchCursor;
      WriteBranch();
      Output.Put(")\r\n");
    }
    group_end = group_begin;
  }
}

// The letters of a point code that no reader makes, read from the alphabet
// the way every code's letters are defined.
const char* RecordWorkspace::FallbackLetters(std::int32_t point) {
  FallbackPair[0] = Letters[point / 21];
  FallbackPair[1] = Letters[point % 21];
  return FallbackPair;
}

// Appends `before`, the body that comment code `code` names in CommentPool,
// and "]".
void RecordWorkspace::WriteComment(std::int32_t code, std::string_view before) {
  CommentText.Clear();
  CommentText.Append(PartView(CommentPool.View(), code / 10000 + 1, code % 10000));
  Output.Put(before);
  Output.Put(CommentText.View());
  Output.Put(']');
}

// The output's length, or a little more, so that it is allocated once and
// little of it is filled in vain: per move its block, the brackets of its
// comment and at most a fifth of a line break; per slot a leading comment's
// node, a variation marker and a variation's or game's parentheses; and the
// comment bytes, each written at most once. Should a workspace not filled by
// the reader need more, the buffer grows.
std::size_t RecordWorkspace::OutputBound() const {
  std::size_t bytes = HeaderText.size() + CommentPool.View().size() + 1;
  const int last_slot = std::clamp(BranchCount, 0, capacity::kLastSlot);
  for (int slot = 0; slot <= last_slot; ++slot) {
    const int n = std::clamp(MoveTable[slot][0] % 1000, 0, capacity::kMovesPerBranch);
    int comments = 0;
    for (int j = 1; j <= n; ++j) comments += CommentTable[slot][j] > 0 ? 1 : 0;
    bytes += static_cast<std::size_t>(6 * n + 3 * comments + 2 * (n / 10) + 4 + 3 + 7);
  }
  return bytes;
}
