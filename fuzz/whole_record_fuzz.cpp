// Fuzz target for the conversion that keeps whole records: any bytes as a
// record's text, through one workspace that keeps what earlier inputs left in
// it. It must end without a fault; an error is fine, being the reader by
// marks' own. A text that reads as SGF must come out as standard tree
// notation holding the same games.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzWorkspace.h"
#include "conversion/charsets/RecordCharset.h"
#include "conversion/marks/Exception.h"
#include "conversion/marks/RecordWorkspace.h"
#include "conversion/sgf/GameTree.h"
#include "conversion/sgf/RecordShape.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "whole record: %s\n", what);
  std::abort();
}

// What the scan says of the marks ")" and ";" must be what a search finds.
void CheckKnownMarks(const std::string& text) {
  const KnownMarks known = ShapeOfRecord(text).known;
  if (known.tree_notation != KnownMarks::Answer::kUnknown) {
    const bool found =
        text.find("))") != std::string::npos || text.find(")\r\n)") != std::string::npos;
    if (found != (known.tree_notation == KnownMarks::Answer::kYes)) Fail("\"))\" known wrong");
  }
  const std::size_t first = text.find(';');
  if (known.first_node != std::string::npos && known.first_node != first) Fail("first ; wrong");
  if (known.second_node != std::string::npos &&
      (first == std::string::npos || known.second_node != text.find(';', first + 1))) {
    Fail("second ; wrong");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckKnownMarks(text);
  RecordWorkspace& workspace = FuzzWorkspace();
  workspace.SourceText = Text(text);
  std::int32_t answer = 0;
  try {
    answer = workspace.ConvertWholeRecordInPlace();
  } catch (const Exception&) {
    return 0;
  }
  const RecordCharset charset = CharsetOfRecord(text);
  GameTree record;
  if (record.Read(text, LeadBytesOf(charset)) != workspace.ReadAsSgf) Fail("readable or not?");
  if (!workspace.ReadAsSgf) return 0;
  const std::string output = answer > 0 ? workspace.OutputText.Bytes() : text;
  GameTree read;
  if (!read.Read(output, LeadBytesOf(charset))) Fail("the output cannot be read as SGF");
  if (!ShapeOfRecord(output, charset).tree_notation) Fail("the output is no tree notation");
  if (!SameGames(record, read)) Fail("the output holds other games");
  return 0;
}
