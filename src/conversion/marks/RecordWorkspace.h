// The conversion workspace: the fields of the main window that hold one record
// while it is read and written, in their declared order, and the conversion
// members that work on them. The main window class derives from it, so these
// are members of the window itself; the tables live inside the object and a
// record's conversion allocates nothing but texts.
//
// Codes held by the tables (32-bit signed, decimal fields):
//   branch head value  MoveTable[b][0] = F + n: F is 1000 when Black moves
//                      first, 5000 when White does; n = moves read (0..499).
//   point code         MoveTable[b][k] = a * 21 + c, a and c the indexes (1..19)
//                      of the two coordinate letters in Letters; 0 for any
//                      other letter, written back as "tt" (a pass).
//   comment code       CommentTable[b][k] = offset * 10000 + length of the body
//                      in CommentPool; 0 is no comment. Entry 0 is the comment
//                      before the branch's first move.
//   branch link        BranchLinks[b] = 1000000 for a game's main line; for a
//                      variation after move k of slot p:
//                      s * 1000000 + p * 1000 + k, s its first move number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/marks/CommentEnd.h"
#include "conversion/marks/OutputBuffer.h"
#include "conversion/marks/PointCodeTable.h"
#include "conversion/marks/RecordMarks.h"
#include "conversion/marks/Text.h"
#include "conversion/marks/VariationIndex.h"

class RecordWorkspace {
 public:
  static constexpr int kFileSlots = 500;
  // A slot holds any name a file system gives, with a zero byte after it: 255
  // bytes on Linux, 255 UTF-16 units on Windows (765 bytes as UTF-8).
  static constexpr int kFileNameBytes = 768;
  static constexpr int kBranchSlots = 150;
  static constexpr int kRowEntries = 500;  // entry 0 and moves 1..499
  static constexpr const char* kCoordinateAlphabet = "tabcdefghijklmnopqrs";
  static constexpr const char* kMoveTemplate = ";5[55]";

  RecordWorkspace() = default;
  RecordWorkspace(const RecordWorkspace&) = delete;
  RecordWorkspace& operator=(const RecordWorkspace&) = delete;

  // Sets what the window's constructor gives the workspace before first use:
  // the coordinate alphabet and the move template.
  void StartWorkspace();

  // Point code of two coordinate letters; 0 unless both are "a".."s".
  std::int32_t PointCode(char first, char second) const;

  // Converts SourceText. Answers 0 when the text is to be saved as loaded (tree
  // notation already, or fewer than two ";"), 1 when OutputText holds the
  // converted record. Raises ERangeError for a move tag cut off by the end of
  // the text and ECapacityError for a record the tables cannot hold.
  std::int32_t ConvertRecord();
  // ConvertRecord, with the converted record written over SourceText's own
  // storage, where the header stands already, so that a large record takes
  // one buffer rather than two. Once a record is converted SourceText is
  // empty, and so are the views into it; a text saved as loaded stays.
  std::int32_t ConvertRecordInPlace();
  // ConvertRecordInPlace, with nothing of the record lost: where the reader
  // by marks would drop or change anything the record holds (properties other
  // than moves and comments, nodes without a move, marks inside values,
  // colours that repeat, later games' roots), the record is read as SGF and
  // its games are written out whole in tree notation; everywhere else the
  // answer and bytes are ConvertRecordInPlace's. A record the reader by marks
  // ends in an error ends in that error. Sets ReadAsSgf.
  std::int32_t ConvertWholeRecordInPlace();
  void ReadBranch();
  void WriteRecord();
  void WriteBranch();

  std::int32_t FileCount = 0;
  std::int32_t SourceOffset = 0;
  std::int32_t BranchCount = 0;
  std::int32_t BranchCursor = 0;
  std::int32_t CurrentBranch = 0;
  const char* Letters = nullptr;
  char FileNames[kFileSlots][kFileNameBytes] = {};
  std::int32_t BranchLinks[kBranchSlots] = {};
  std::int32_t MoveTable[kBranchSlots][kRowEntries] = {};
  std::int32_t CommentTable[kBranchSlots][kRowEntries] = {};
  Text CommentText;
  Text SourceText;
  // RestText is always SourceText from SourceOffset + 1 to its end, so it is a
  // view into SourceText rather than a copy; ScratchText and HeaderText (the
  // first game's root node, the start of SourceText) likewise. A conversion
  // empties HeaderText first, so that it never outlives the text it views.
  std::string_view RestText;
  std::string_view ScratchText;
  Text MoveText;
  std::string_view HeaderText;
  Text CommentPool;
  Text OutputText;
  // Whether the last record ConvertWholeRecordInPlace took could be read as
  // SGF; one that could not is converted by marks alone.
  bool ReadAsSgf = true;
  // Storage for a record's games written out whole, `bytes` long at least:
  // the platform's storage for large texts, which a record of many megabytes
  // fills without faulting in its pages one by one. Plain storage when unset.
  std::string (*NewLargeText)(std::size_t bytes) = nullptr;

 private:
  // Reader steps (RecordReader.cpp). ReadRecord is ConvertRecord up to the
  // writing: false for a text to be saved as loaded.
  // `known`, when given, answers what a scan found already (RecordMarks.h).
  bool ReadRecord(const KnownMarks* known = nullptr);
  void MoveTo(std::size_t offset);  // RestText from index `offset` of SourceText on
  void StoreComment(int slot, int entry, std::size_t at);
  void StartVariation(int parent, int move);

  // Writer steps (SgfWriter.cpp). WriteOutput is WriteRecord, the output
  // written over SourceText (whose start is the header) when `over_source`.
  void WriteOutput(bool over_source);
  void WriteComment(std::int32_t code, std::string_view before);
  std::size_t OutputBound() const;
  const char* FallbackLetters(std::int32_t point);

  // Bookkeeping that makes reading and writing linear in the size of the
  // record; it holds nothing a record's result depends on.
  RecordMarks Marks;
  CommentEnd CommentClose;
  PointCodeTable PointCodes;
  OutputBuffer Output;
  VariationIndex Variations;
  char MoveBlock[6] = {};
  char FallbackPair[2] = {};
};
