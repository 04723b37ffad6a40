// What a record's text is, as SGF: whether it can be read at all, whether it
// is standard tree notation already, and whether it is simple enough that the
// reader of the inline layout by marks (RecordReader.cpp) keeps all of it.
#pragma once

#include <string_view>

#include "conversion/charsets/RecordCharset.h"
#include "conversion/marks/RecordMarks.h"

struct RecordShape {
  // The text can be read as SGF (SgfScanner.h).
  bool readable = false;
  // Standard tree notation: every line closed, no node after a variation, no
  // empty "()" and no line that begins with a "(" instead of a node; only a
  // game's root may stand without its ";".
  bool tree_notation = false;
  // The reader by marks and its writer give back the same games, provided
  // they convert the record at all and its header (everything before the
  // second ";") ends at header_end. Every game starts with "(;" and every
  // line is closed and ends with a node. No variation follows the first
  // game's root. Every other node is one move, "B" or "W" with one value of
  // two letters a to s or "tt", in the colour after the line's last, then at
  // most one comment "C" whose value is not empty and holds none of ";",
  // "(", ")", "B[", "W[", "C[". Between games stands no "(" or ")". The
  // record's double-byte characters are read the same way by both: it is
  // UTF-8, or code page 932.
  bool marks_keep_all = false;
  // Where the first game's second node begins: its ";".
  std::size_t header_end = std::string_view::npos;
  // What the scan tells the reader by marks of its marks ")" and ";".
  KnownMarks known;

  // The charset the text was read in; known only where it matters: a text
  // whose reading no set of lead bytes would change is read without it.
  RecordCharset charset = RecordCharset::kCodePage932;
  bool charset_known = false;
};

// The text read with the lead bytes of `charset`.
RecordShape ShapeOfRecord(std::string_view text, RecordCharset charset);
// The text read with the lead bytes of its own charset (CharsetOfRecord),
// which is looked for only when the reading depends on it.
RecordShape ShapeOfRecord(std::string_view text);
