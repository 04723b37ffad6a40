// A record converted with nothing lost. The reader by marks (RecordReader.cpp)
// keeps only moves and comments, finds its marks inside values too and forces
// the colours to alternate; wherever what it writes holds the same games as
// the record, its bytes are the output, as they always were. Everywhere else
// the record is read as SGF (GameTree.h) and its games are written out whole.

#include "conversion/GameTree.h"
#include "conversion/RecordShape.h"
#include "conversion/RecordWorkspace.h"

namespace {

// Whether `output`, read as standard tree notation, holds the games of
// `record`, and the text before them.
bool HoldsGamesOf(std::string_view output, const GameTree& record, RecordCharset charset) {
  const RecordShape shape = ShapeOfRecord(output, charset);
  if (!shape.readable || !shape.tree_notation) return false;
  GameTree read;
  if (!read.Read(output, LeadBytesOf(charset)) || !read.OnlyBlanksBetweenGames()) return false;
  if (record.FirstGame() != GameTree::kNoNode && read.Leading() != record.Leading()) return false;
  return SameGames(record, read);
}

}  // namespace

std::int32_t RecordWorkspace::ConvertWholeRecordInPlace() {
  const std::string_view source = SourceText.View();
  const RecordCharset charset = CharsetOfRecord(source);
  const RecordShape shape = ShapeOfRecord(source, charset);
  ReadAsSgf = shape.readable;
  // The common record: the reader by marks keeps all of it, and writes over
  // the record's own storage.
  if (!shape.readable || shape.marks_keep_all) return ConvertRecordInPlace();

  // The reader by marks goes first all the same: a record it ends in an error
  // still ends in that error.
  const std::int32_t by_marks = ConvertRecord();
  if (by_marks == 0 && shape.tree_notation) return 0;
  GameTree record;
  record.Read(source, LeadBytesOf(charset));
  if (by_marks > 0 && HoldsGamesOf(OutputText.View(), record, charset)) return 1;
  OutputText = Text(WriteGames(record));
  return 1;
}
