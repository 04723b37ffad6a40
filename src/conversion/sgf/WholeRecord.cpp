// A record converted with nothing lost. The reader by marks (RecordReader.cpp)
// keeps only moves and comments, finds its marks inside values too, forces
// the colours to alternate and drops the text between games; wherever what it
// writes holds the same games as the record, and the record holds nothing but
// blanks after its games, its bytes are the output, as they always were.
// Everywhere else the record's games are written out whole (SgfRecord.h),
// with the text around them where it stood.

#include "conversion/marks/RecordWorkspace.h"
#include "conversion/sgf/SgfRecord.h"

namespace {

// Whether `output`, read as standard tree notation, holds the games of
// `record`, and the text before them. A record of no game holds only text,
// which must come through as it stands.
bool HoldsGamesOf(std::string_view output, const SgfRecord& record) {
  SgfRecord read;
  read.Read(output);
  if (!read.Readable() || !read.TreeNotation() || !read.OnlyBlanksAfterGames()) return false;
  if (read.Leading() != record.Leading()) return false;
  return SameGames(record, read);
}

}  // namespace

std::int32_t RecordWorkspace::ConvertWholeRecordInPlace() {
  const std::string_view source = SourceText.View();
  // The answers first; the tree only for a record written out whole.
  SgfRecord record;
  record.Read(source, SgfRecord::Keep::kAnswers);
  ReadAsSgf = record.Readable();
  if (!record.Readable()) return ConvertRecordInPlace();

  // The reader by marks goes first: a record it ends in an error still ends
  // in that error.
  const SgfRecord::MarksShape& shape = record.Marks();
  const bool by_marks = ReadRecord(&shape.known);
  if (!by_marks && record.TreeNotation()) return 0;
  const bool only_games = record.OnlyBlanksAfterGames();
  if (by_marks && only_games && shape.keeps_all && HeaderText.size() == shape.header_end) {
    // The common record: the reader by marks keeps all of it, and writes
    // over the record's own storage.
    WriteOutput(/*over_source=*/true);
    return 1;
  }
  record.Read(source, SgfRecord::Keep::kTree);
  if (by_marks && only_games) {
    WriteOutput(/*over_source=*/false);
    if (HoldsGamesOf(OutputText.View(), record)) return 1;
  }
  std::string storage = OutputText.Release();
  const std::size_t bound = WrittenGamesBound(record);
  if (storage.capacity() < bound && NewLargeText != nullptr) storage = NewLargeText(bound);
  OutputText = Text(WriteGames(record, std::move(storage)));
  return 1;
}
