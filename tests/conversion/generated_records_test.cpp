// Random game trees written in the inline layout, converted, and read back by
// the tests' own reader (support/PlainSgf.h): the output must be standard tree
// notation holding the games as generated. The trees hold moves of any colour
// order, passes, comments full of marks, setup stones, markup, empty nodes and
// properties of any name, and several games; a second run on trees of moves
// and comments alone counts how many of them the reader by marks alone would
// have damaged. A record the reader by marks ends in an error ends in the same
// error; for the default seed, which records do is known. VANTREL_SEED sets
// the first seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "conversion/marks/Exception.h"
#include "conversion/sgf/SgfRecord.h"
#include "support/Bytes.h"
#include "support/PlainSgf.h"

namespace {

using testing_support::PlainNode;
using testing_support::PlainRecord;
using testing_support::ReadPlainSgf;
using testing_support::StartedWorkspace;

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed * 2862933555777941757u + 3037000493u) {}
  std::uint32_t Below(std::uint32_t n) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 33) % n;
  }
  bool OneIn(std::uint32_t n) { return Below(n) == 0; }

 private:
  std::uint64_t state_;
};

struct Node {
  std::string properties;  // as written, values escaped
  std::vector<Node> children;
};

// Pieces of value text, each whole characters: marks, escapes, code page 932
// characters whose second byte is "]" or "\", line breaks.
const char* const kPieces[] = {"a",  "move", " ",        "(",        ")",        ";",    "))",
                               ":)", "B[",   "C[",       "W[",       "\\]",      "\\\\", "\r\n",
                               "x",  "(;",   "\x95\x5D", "\x83\x5C", "\x82\xA0", "GC[",  "AB["};

std::string Value(Dice& dice) {
  std::string value;
  const std::uint32_t pieces = dice.Below(6);
  for (std::uint32_t k = 0; k < pieces; ++k) value += kPieces[dice.Below(std::size(kPieces))];
  return value;
}

std::string Point(Dice& dice) {
  if (dice.OneIn(12)) return dice.OneIn(2) ? "" : "tt";
  std::string point(2, 'a');
  point[0] = static_cast<char>('a' + dice.Below(19));
  point[1] = static_cast<char>('a' + dice.Below(19));
  return point;
}

std::string AnyProperties(Dice& dice, bool root) {
  std::string out;
  if (root) out += "GM[1]SZ[19]";
  if (root && dice.OneIn(2)) out += "PB[" + Value(dice) + "]PW[Cy]";
  const std::uint32_t count = dice.Below(4);
  for (std::uint32_t k = 0; k < count; ++k) {
    switch (dice.Below(9)) {
      case 0:
      case 1:
      case 2:
        out += (dice.OneIn(2) ? "B[" : "W[") + Point(dice) + "]";
        break;
      case 3:
        out += "C[" + Value(dice) + "]";
        break;
      case 4:
        out += dice.OneIn(2) ? "AB" : "AE";
        for (std::uint32_t v = 0; v <= dice.Below(3); ++v) out += "[" + Point(dice) + "]";
        break;
      case 5:
        out += "LB[" + Point(dice) + ":A]TR[" + Point(dice) + "]";
        break;
      case 6:
        out += dice.OneIn(2) ? "BL[" + Value(dice) + "]" : "MN[12]";
        break;
      case 7:
        out += dice.OneIn(2) ? "Xyzzy[" : "n[";
        out += Value(dice) + "]";
        break;
      default:
        out += "GC[" + Value(dice) + "]";
        break;
    }
  }
  return out;
}

// Moves, alternating mostly, each with a comment now and then.
std::string MoveAndComment(Dice& dice, bool& black) {
  if (dice.OneIn(8)) black = !black;  // a colour that repeats
  std::string out = (black ? "B[" : "W[") + Point(dice) + "]";
  black = !black;
  if (dice.OneIn(4)) out += "C[" + Value(dice) + "]";
  return out;
}

Node Tree(Dice& dice, bool any, int depth, int& budget, bool black, bool root) {
  Node node;
  node.properties = any ? AnyProperties(dice, root) : root ? "GM[1]" : MoveAndComment(dice, black);
  while (budget > 0) {
    --budget;
    const std::uint32_t children = depth > 6 ? 1 : dice.OneIn(5) ? 2 + dice.Below(2) : 1;
    if (dice.OneIn(9)) break;
    for (std::uint32_t c = 0; c < children && budget > 0; ++c) {
      node.children.push_back(Tree(dice, any, depth + 1, budget, black, false));
    }
    break;
  }
  return node;
}

// The inline layout: a node, its variations each in "(" ")" right after it,
// then the rest of its line.
void WriteInline(const Node& node, std::string& out) {
  out += ';';
  out += node.properties;
  for (std::size_t c = 1; c < node.children.size(); ++c) {
    out += '(';
    WriteInline(node.children[c], out);
    out += ')';
  }
  if (!node.children.empty()) WriteInline(node.children[0], out);
}

// A generated record: its games, and its text in the inline layout.
struct Generated {
  std::vector<Node> games;
  std::string text;
};

Generated Record(Dice& dice, bool any) {
  Generated record;
  const std::uint32_t games = any ? 1 + dice.Below(3) : 1;
  for (std::uint32_t g = 0; g < games; ++g) {
    int budget = 1 + static_cast<int>(dice.Below(40));
    record.games.push_back(Tree(dice, any, 0, budget, true, true));
    if (g > 0) record.text += dice.OneIn(2) ? "\r\n" : "\r\nnotes\r\n";
    record.text += '(';
    WriteInline(record.games.back(), record.text);
    record.text += ')';
  }
  return record;
}

// A node's properties as written, each move's pass as "tt": "B[]" where a
// property begins (at the start, or after the "]" of the one before) is one.
std::string PassesAsTt(std::string properties) {
  for (std::size_t at = 0; (at = properties.find("[]", at)) != std::string::npos; at += 2) {
    const bool move = at >= 1 && (properties[at - 1] == 'B' || properties[at - 1] == 'W') &&
                      (at == 1 || properties[at - 2] == ']');
    if (move) properties.insert(at + 1, "tt");
  }
  return properties;
}

// The properties of `node` as the generator writes them.
std::string PropertiesOf(const PlainNode& node) {
  std::string out;
  for (const std::string& property : node.properties) out += property;
  return out;
}

// Whether the nodes `read` of a record read by the tests' own reader
// (support/PlainSgf.h) hold `expected`, node by node and child by child: the
// games as generated, not as the program reads the record.
bool HoldsGenerated(const PlainRecord& record, const std::vector<std::size_t>& read,
                    const std::vector<Node>& expected) {
  if (read.size() != expected.size()) return false;
  for (std::size_t k = 0; k < read.size(); ++k) {
    const PlainNode& node = record.nodes[read[k]];
    if (PassesAsTt(PropertiesOf(node)) != PassesAsTt(expected[k].properties)) return false;
    if (!HoldsGenerated(record, node.children, expected[k].children)) return false;
  }
  return true;
}

// Whether `text` is standard tree notation holding the generated games.
bool TreeOfGenerated(std::string_view text, const Generated& generated) {
  const PlainRecord read = ReadPlainSgf(text);
  return read.readable && read.tree_notation &&
         HoldsGenerated(read, read.nodes[0].children, generated.games);
}

constexpr std::uint64_t kDefaultSeed = 20261217;

std::uint64_t FirstSeed() {
  const char* seed = std::getenv("VANTREL_SEED");
  return seed != nullptr ? std::strtoull(seed, nullptr, 10) : kDefaultSeed;
}

struct Tally {
  int records = 0;
  std::vector<int> errors;  // the records that ended in the reader by marks' error, as before
  int by_marks = 0;         // the reader by marks' output kept
  int marks_damage = 0;     // the reader by marks alone would have lost something
};

// What the reading tells of ")" and ";" is what a search finds.
void ExpectKnownMarks(const std::string& text, const SgfRecord& record) {
  const KnownMarks& known = record.Marks().known;
  const std::size_t first = text.find(';');
  if (known.tree_notation != KnownMarks::Answer::kUnknown) {
    EXPECT_EQ(known.tree_notation == KnownMarks::Answer::kYes,
              text.find("))") != std::string::npos || text.find(")\r\n)") != std::string::npos);
  }
  if (known.first_node != std::string::npos) {
    EXPECT_EQ(known.first_node, first);
  }
  if (known.second_node != std::string::npos) {
    EXPECT_EQ(known.second_node, text.find(';', first + 1));
  }
}

// Converts and reads back record `index`; answers false on a difference.
bool Check(RecordWorkspace& w, int index, const Generated& generated, Tally& tally) {
  const std::string& text = generated.text;
  ++tally.records;
  EXPECT_TRUE(ReadPlainSgf(text).readable) << testing_support::Escaped(text);
  SgfRecord record;
  record.Read(text);
  EXPECT_TRUE(record.Readable()) << testing_support::Escaped(text);
  ExpectKnownMarks(text, record);

  std::string marks;
  bool header_as_read = false;  // the reader by marks' header ends where the reading said
  auto by_marks = StartedWorkspace();
  by_marks->SourceText = Text(text);
  try {
    marks = by_marks->ConvertRecord() > 0 ? by_marks->OutputText.Bytes() : text;
    header_as_read = by_marks->HeaderText.size() == record.Marks().header_end;
  } catch (const Exception& error) {
    tally.errors.push_back(index);
    w.SourceText = Text(text);
    try {
      w.ConvertWholeRecordInPlace();
      ADD_FAILURE() << "no error for " << testing_support::Escaped(text);
    } catch (const Exception& whole) {
      EXPECT_EQ(whole.Message(), error.Message());
    }
    return true;
  }
  if (!TreeOfGenerated(marks, generated)) ++tally.marks_damage;

  w.SourceText = Text(text);
  const std::string output = w.ConvertWholeRecordInPlace() > 0 ? w.OutputText.Bytes() : text;
  if (output == marks) ++tally.by_marks;
  const bool same = TreeOfGenerated(output, generated);
  EXPECT_TRUE(same) << "record: " << testing_support::Escaped(text)
                    << "\noutput: " << testing_support::Escaped(output);
  // The shortcut to the reader by marks is taken only where it keeps all.
  if (record.Marks().keeps_all && header_as_read) {
    EXPECT_EQ(output, marks);
  }
  return same;
}

// Converts `count` records from the first seed on; answers the tally.
Tally ConvertGenerated(bool any, int count, const char* label) {
  auto w = StartedWorkspace();
  Tally tally;
  const std::uint64_t first = FirstSeed();
  int failures = 0;
  for (int k = 0; k < count && failures < 5; ++k) {
    Dice dice(first + static_cast<std::uint64_t>(k));
    if (!Check(*w, k, Record(dice, any), tally)) ++failures;
  }
  std::cout << label << ": " << tally.records << " records from seed " << first << ", "
            << tally.marks_damage << " damaged by the reader by marks alone, " << tally.by_marks
            << " converted to its bytes, " << tally.errors.size() << " ended in its error:";
  for (const int k : tally.errors) std::cout << ' ' << k;
  std::cout << '\n';
  return tally;
}

TEST(GeneratedRecordsTest, AnyPropertiesKeepTheirGames) {
  const Tally tally = ConvertGenerated(true, 3000, "any properties");
  if (FirstSeed() != kDefaultSeed) return;
  // Each ends in ERangeError: a line the reader by marks reads (from a "(;"
  // in a value too) runs out of text before the two letters of a move.
  const std::vector<int> kErrors = {63,   165,  233,  307,  329,  424,  430,  718,
                                    941,  1083, 1117, 1169, 1250, 1303, 1454, 2020,
                                    2028, 2037, 2087, 2145, 2231, 2615, 2757};
  EXPECT_EQ(tally.errors, kErrors);
}

TEST(GeneratedRecordsTest, MovesAndCommentsKeepTheirGames) {
  const Tally tally = ConvertGenerated(false, 1000, "moves and comments");
  if (FirstSeed() != kDefaultSeed) return;
  // The last comment, "C[B[;\r\n;(;])", holds a "(;": a game to the reader
  // by marks, with too few bytes after it for a move's letters.
  EXPECT_EQ(tally.errors, std::vector<int>{335});
}

}  // namespace
