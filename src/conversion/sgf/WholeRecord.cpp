// A record converted with nothing lost. The reader by marks (RecordReader.cpp)
// keeps only moves and comments, finds its marks inside values too and forces
// the colours to alternate; wherever what it writes holds the same games as
// the record, its bytes are the output, as they always were. Everywhere else
// the record is read as SGF (GameTree.h) and its games are written out whole.

#include "conversion/marks/RecordWorkspace.h"
#include "conversion/sgf/GameTree.h"
#include "conversion/sgf/RecordShape.h"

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
  const RecordShape shape = ShapeOfRecord(source);
  ReadAsSgf = shape.readable;
  if (!shape.readable) return ConvertRecordInPlace();

  // The reader by marks goes first: a record it ends in an error still ends
  // in that error.
  const bool by_marks = ReadRecord(&shape.known);
  if (!by_marks && shape.tree_notation) return 0;
  if (by_marks && shape.marks_keep_all && HeaderText.size() == shape.header_end) {
    // The common record: the reader by marks keeps all of it, and writes
    // over the record's own storage.
    WriteOutput(/*over_source=*/true);
    return 1;
  }
  // The output is read as the record's readers read it: in its charset.
  const RecordCharset charset = shape.charset_known ? shape.charset : CharsetOfRecord(source);
  GameTree record;
  record.Read(source, LeadBytesOf(charset));
  if (by_marks) {
    WriteOutput(/*over_source=*/false);
    if (HoldsGamesOf(OutputText.View(), record, charset)) return 1;
  }
  OutputText = Text(WriteGames(record));
  return 1;
}
