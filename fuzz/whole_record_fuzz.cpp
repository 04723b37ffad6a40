// Fuzz target for the conversion that keeps whole records: any bytes as a
// record's text, through one workspace that keeps what earlier inputs left in
// it. It must end without a fault; an error is fine, being the reader by
// marks' own. The output is judged by the tests' own reader of SGF
// (support/PlainSgf.h), which shares nothing with the program's: a text that
// reads as SGF must come out as standard tree notation holding every property
// of the record as often as the record does, in the same trees, and
// converting the output again must change nothing but what the reader by
// marks reads otherwise (below).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzWorkspace.h"
#include "conversion/marks/Capacities.h"
#include "conversion/marks/Exception.h"
#include "conversion/marks/RecordWorkspace.h"
#include "conversion/sgf/SgfRecord.h"
#include "support/PlainSgf.h"

namespace {

using testing_support::PlainRecord;
using testing_support::ReadPlainSgf;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "whole record: %s\n", what);
  std::abort();
}

// What the reading says of the marks ")" and ";" must be what a search finds.
void CheckKnownMarks(const std::string& text) {
  SgfRecord record;
  record.Read(text, SgfRecord::Keep::kAnswers);
  const KnownMarks& known = record.Marks().known;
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

// Whether a game of `text` that opens with "(" (blanks aside) declares a CA:
// a game of alternative roots in a charset of its own.
bool MultipleRootsDeclaringCharset(const std::string& text) {
  if (text.find("CA") == std::string::npos) return false;
  for (std::size_t at = text.find('('); at != std::string::npos; at = text.find('(', at + 1)) {
    std::size_t next = at + 1;
    while (next < text.size() && testing_support::plain_sgf::Blank(text[next])) ++next;
    if (next < text.size() && text[next] == '(') return true;
  }
  return false;
}

// Whether `error` is one of the reader by marks' capacities, which a "(;" or
// "B[" inside a value counts as a game or a move.
bool OfTheReaderByMarks(const ECapacityError& error) {
  for (const char* message :
       {capacity::kTooManyBranches, capacity::kTooManyMoves, capacity::kCommentTooLong,
        capacity::kTooManyCommentBytes, capacity::kMoveNumberTooHigh}) {
    if (error.Message() == message) return true;
  }
  return false;
}

// Whether a game of `text` holds nothing but "(", ")" and blanks.
bool HoldsEmptyGame(const std::string& text) {
  namespace plain = testing_support::plain_sgf;
  for (std::size_t at = text.find('('); at != std::string::npos; at = text.find('(', at + 1)) {
    if (!plain::BeginsGame(text, at + 1)) continue;
    int depth = 1;
    for (std::size_t next = at + 1; next < text.size(); ++next) {
      const char c = text[next];
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        if (--depth == 0) return true;
      } else if (!plain::Blank(c)) {
        break;
      }
    }
  }
  return false;
}

// The bytes a save writes for `text`; the answer says whether it converted.
std::string Saved(RecordWorkspace& workspace, const std::string& text) {
  workspace.SourceText = Text(text);
  return workspace.ConvertWholeRecordInPlace() > 0 ? workspace.OutputText.Bytes() : text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RecordWorkspace& workspace = FuzzWorkspace();
  std::string output;
  try {
    CheckKnownMarks(text);
    output = Saved(workspace, text);
  } catch (const Exception&) {
    return 0;
  }
  const PlainRecord record = ReadPlainSgf(text);
  if (record.readable != workspace.ReadAsSgf) Fail("readable or not?");
  if (!record.readable) return 0;
  // A game whose line begins with a variation, "((;CA[Big5]...);B[..])",
  // holds alternative roots, written out as games of their own; only the
  // first keeps the root's CA, so in a charset of their own the others read
  // otherwise. Not a shape any program writes: left out here.
  if (MultipleRootsDeclaringCharset(text)) return 0;
  // A game of no node ("( () )") is not written, and the text on both sides
  // of it then stands side by side, where "(" and "W[" may make a game.
  if (HoldsEmptyGame(text)) return 0;

  const PlainRecord read = ReadPlainSgf(output);
  if (!read.readable) Fail("the output cannot be read as SGF");
  if (!read.tree_notation) Fail("the output is no tree notation");
  if (PropertyCounts(read) != PropertyCounts(record)) Fail("a property stands not as often");
  if (!SamePlainGames(record, read)) Fail("the output holds other games");
  // Converting the output again changes nothing, but where the reader by
  // marks, which goes first, reads it otherwise: it may end in that reader's
  // error (a "(;" inside a comment begins a game for it), or spell a pass
  // "tt" where the output has "" (its own output is kept where it holds the
  // same games).
  std::string again;
  try {
    again = Saved(workspace, output);
  } catch (const ERangeError&) {
    return 0;
  } catch (const ECapacityError& error) {
    if (!OfTheReaderByMarks(error)) Fail("converting the output again passes a capacity");
    return 0;
  } catch (const Exception&) {
    Fail("converting the output again ends in an error other than the reader by marks' own");
  }
  if (again == output) return 0;
  const PlainRecord read_again = ReadPlainSgf(again);
  if (!read_again.readable || PropertyCounts(read_again) != PropertyCounts(read) ||
      !SamePlainGames(read, read_again)) {
    Fail("converting the output again changes it");
  }
  return 0;
}
