// CA[UTF-8] in the root node of every game tree, and nowhere else: texts in,
// texts out, byte for byte, the games found by the reading of the text as SGF
// (DeclaredAsUtf8); and the declaration at places given by hand.
#include "conversion/charsets/CharsetDeclaration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "conversion/sgf/Utf8Record.h"
#include "support/Bytes.h"

namespace {

constexpr std::uint32_t kNone = CharsetPlace::kNone;

std::string Declared(const std::string& text) { return DeclaredAsUtf8(text); }

struct Case {
  const char* what;
  std::string text;
  std::string expected;
};

const Case kCases[] = {
    {"a root node without CA", "(;GM[1]FF[4];B[pd])", "(;CA[UTF-8]GM[1]FF[4];B[pd])"},
    {"CA[SJIS] replaced", "(;GM[1]CA[SJIS]SZ[19];B[pd])", "(;GM[1]CA[UTF-8]SZ[19];B[pd])"},
    {"CA[Shift_JIS] replaced", "(;CA[Shift_JIS];B[pd])", "(;CA[UTF-8];B[pd])"},
    {"CA[UTF-8] kept as it is", "(;CA[UTF-8]GM[1])", "(;CA[UTF-8]GM[1])"},
    {"blanks around the value", "(;GM[1]CA [a] SZ[19])", "(;GM[1]CA [UTF-8] SZ[19])"},
    // CA takes one value: only the first is replaced.
    {"more than one value", "(;CA[a][b]GM[1])", "(;CA[UTF-8][b]GM[1])"},
    // A value with no name right where CA[UTF-8] would go would become its
    // second value, and the text would read otherwise: no declaration there
    // (such a text is no SGF).
    {"a value with no name, never closed", "(;[C\xEF\xBD\xA6z", "(;[C\xEF\xBD\xA6z"},
    {"a value with no name", "(;[(])(;C[x])", "(;[(])(;C[x])"},
    {"a CA value never closed", "(;GM[1]CA[Shift_JIS", "(;CA[UTF-8]GM[1]CA[Shift_JIS"},
    {"an escaped bracket in the old value", "(;CA[x\\]y]GM[1])", "(;CA[UTF-8]GM[1])"},
    {"blanks and line breaks before the root's \";\"", "(\r\n ;GM[1])", "(\r\n ;CA[UTF-8]GM[1])"},
    {"two games, each declared", "(;GM[1];B[aa])\r\n(;GM[1]CA[SJIS];W[bb])",
     "(;CA[UTF-8]GM[1];B[aa])\r\n(;GM[1]CA[UTF-8];W[bb])"},
    {"a game whose properties stand with no \";\"", "(\r\nTE[x]\r\nRD[2001]\r\n;B[aa])",
     "(CA[UTF-8]\r\nTE[x]\r\nRD[2001]\r\n;B[aa])"},
    // The text moves in place both ways: a shorter value pulls what follows
    // towards the start, an insertion pushes it towards the end.
    {"shorter, then longer", "(;CA[Shift_JIS];B[aa])\r\n(;GM[1])\r\n(;CA[Windows-31J]C[x])(;CA[])",
     "(;CA[UTF-8];B[aa])\r\n(;CA[UTF-8]GM[1])\r\n(;CA[UTF-8]C[x])(;CA[UTF-8])"},
    {"longer, then shorter", "(;GM[1])(;CA[a])(;CA[Shift_JIS]C[y])(;CA[Windows-31J])(;GM[1])",
     "(;CA[UTF-8]GM[1])(;CA[UTF-8])(;CA[UTF-8]C[y])(;CA[UTF-8])(;CA[UTF-8]GM[1])"},
    {"the CA value, a second value and a comment holding a game",
     "(;CA[Shift_JIS][Big5]C[(;GM[1])];B[aa])(;CA[]C[x])",
     "(;CA[UTF-8][Big5]C[(;GM[1])];B[aa])(;CA[UTF-8]C[x])"},
    {"CA in a later node is not the root's", "(;GM[1];B[aa]CA[x])", "(;CA[UTF-8]GM[1];B[aa]CA[x])"},
    {"variations are no game trees", "(;GM[1](;B[aa])(;B[bb];W[cc]))",
     "(;CA[UTF-8]GM[1](;B[aa])(;B[bb];W[cc]))"},
    {"brackets and parentheses inside values", "(;C[(;CA[x\\])]GM[1];C[(;B[aa\\]](;W[bb]))",
     "(;CA[UTF-8]C[(;CA[x\\])]GM[1];C[(;B[aa\\]](;W[bb]))"},
    {"an escaped \"]\" keeps the value open", "(;C[a\\](;GM[1]];B[aa])\r\n(;GM[1])",
     "(;CA[UTF-8]C[a\\](;GM[1]];B[aa])\r\n(;CA[UTF-8]GM[1])"},
    {"an escaped \"\\\" before \"]\" closes it", "(;C[a\\\\](;B[aa]))(;GM[1])",
     "(;CA[UTF-8]C[a\\\\](;B[aa]))(;CA[UTF-8]GM[1])"},
    {"an empty comment", "(;C[];B[aa]C[])", "(;CA[UTF-8]C[];B[aa]C[])"},
    {"notes between games, with parentheses", "(;GM[1])\r\nGame 2 (black wins) (A)\r\n(;GM[1])",
     "(;CA[UTF-8]GM[1])\r\nGame 2 (black wins) (A)\r\n(;CA[UTF-8]GM[1])"},
    {"a header before the first game", "Kifu [Vantrel]\r\n(;GM[1])",
     "Kifu [Vantrel]\r\n(;CA[UTF-8]GM[1])"},
    {"only a property named CA exactly", "(;CharSet[x]CAa[y]Ca[z])",
     "(;CA[UTF-8]CharSet[x]CAa[y]Ca[z])"},
    {"a property name with no value", "(;CA;B[aa])", "(;CA[UTF-8]CA;B[aa])"},
    {"UTF-8 comments pass as they are", "(;C[\xE4\xB9\xB1\xE6\x9A\xB4]GM[1])",
     "(;CA[UTF-8]C[\xE4\xB9\xB1\xE6\x9A\xB4]GM[1])"},
    {"a value never closed", "(;GM[1]C[abc", "(;CA[UTF-8]GM[1]C[abc"},
    {"a tree never closed, then no second game", "(;GM[1](;B[aa])(;GM[1])",
     "(;CA[UTF-8]GM[1](;B[aa])(;GM[1])"},
    {"\")\" at the top level", ")(;GM[1]))", ")(;CA[UTF-8]GM[1]))"},
    {"\"(\" as the last byte", "(;GM[1])(", "(;CA[UTF-8]GM[1])("},
    {"no game at all", "no record here", "no record here"},
    {"empty", "", ""},
};

TEST(CharsetDeclarationTest, DeclaresUtf8InEveryGamesRoot) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_BYTES(Declared(c.text), c.expected);
  }
}

// Only the places given change, each as its kind asks, and nothing else.
TEST(CharsetDeclarationTest, DeclaresAtThePlacesGiven) {
  const struct {
    const char* what;
    std::string text;
    std::vector<CharsetPlace> places;
    std::string expected;
  } kPlaces[] = {
      {"none", "(;GM[1])(;CA[x])", {}, "(;GM[1])(;CA[x])"},
      {"an insertion", "(;GM[1])", {{2, kNone, kNone}}, "(;CA[UTF-8]GM[1])"},
      {"a value replaced, then an insertion",
       "(;CA[SJIS])(;GM[1])",
       {{2, 5, 9}, {13, kNone, kNone}},
       "(;CA[UTF-8])(;CA[UTF-8]GM[1])"},
      {"an empty value", "(;CA[])", {{2, 5, 5}}, "(;CA[UTF-8])"},
      {"the second game only",
       "(;CA[Windows-31J])(;)",
       {{20, kNone, kNone}},
       "(;CA[Windows-31J])(;CA[UTF-8])"},
      {"longer, then shorter",
       "(;)(;CA[Windows-31J])",
       {{2, kNone, kNone}, {5, 8, 19}},
       "(;CA[UTF-8])(;CA[UTF-8])"},
  };
  for (const auto& row : kPlaces) {
    SCOPED_TRACE(row.what);
    std::string text = row.text;
    DeclareUtf8Charset(text, row.places);
    EXPECT_BYTES(text, row.expected);
  }
}

// Many games, each growing or shrinking the text: the text is moved once and
// the result written over it in one pass, whatever the mix.
TEST(CharsetDeclarationTest, ManyGamesThatGrowAndShrink) {
  const struct {
    const char* game;
    const char* declared;
    CharsetPlace place;  // from the game's first byte
  } kinds[] = {{"(;)", "(;CA[UTF-8])", {2, kNone, kNone}},
               {"(;CA[Windows-31J]C[a])", "(;CA[UTF-8]C[a])", {2, 5, 16}},
               {"\r\n(;GM[1];B[aa])", "\r\n(;CA[UTF-8]GM[1];B[aa])", {4, kNone, kNone}},
               {"(;CA[Shift_JIS])", "(;CA[UTF-8])", {2, 5, 14}}};
  for (const int pattern : {0, 1, 2, 3}) {
    SCOPED_TRACE(pattern);
    std::string text;
    std::string expected;
    std::vector<CharsetPlace> places;
    for (int k = 0; k < 20000; ++k) {
      // Runs of shrinking games, then of growing ones, or every kind in turn.
      const int kind = pattern == 3 ? k % 4 : (k / (5000 >> pattern)) % 2 == 0 ? 1 : 0;
      const auto at = static_cast<std::uint32_t>(text.size());
      CharsetPlace place = kinds[kind].place;
      place.root_properties += at;
      if (place.value_begin != kNone) {
        place.value_begin += at;
        place.value_end += at;
      }
      places.push_back(place);
      text += kinds[kind].game;
      expected += kinds[kind].declared;
    }
    EXPECT_BYTES(Declared(text), expected);
    DeclareUtf8Charset(text, places);
    EXPECT_BYTES(text, expected);
  }
}

// Declaring twice changes nothing more: every root then holds CA[UTF-8].
TEST(CharsetDeclarationTest, DeclaringAgainChangesNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string once = Declared(c.text);
    EXPECT_BYTES(Declared(once), once);
  }
}

}  // namespace
