// A record read as SGF, once: the one reading every question about a record's
// games is answered from. Whether it can be read at all, whether it is
// standard tree notation already, where each game begins and ends and what
// text stands before, between and after them, the CA of each game's root and
// where CA[UTF-8] would go, the charset each game is read in, and the games'
// trees.
//
// The text is read in the inline layout, which standard tree notation is a
// case of: a "(" right after a node opens a variation, an alternative to the
// rest of the line after that node. The rest of the line becomes the node's
// first child, and the variations follow it in the order of the text. After a
// ")" the line goes on from the node before the variations. An empty "()"
// holds nothing, and a line still open at the end of the text is closed there.
// A property with no ";" before it in its line (the root "(GM[1]SZ[19];..."
// as some programs write it) begins a node of its own.
//
// The tree is compact: a node is where it begins in the text and three links,
// sixteen bytes; its properties are read again from the text when they are
// asked for (NodeProperties.h). Nodes are numbered in the order the text gives
// them; node 0 stands for the collection, and its children are the games.
// Children hang in a list: a continuation is put first, a variation last,
// each in constant time. Every walk over a tree keeps its own stack, so no
// depth of nesting can exhaust the program's. A record with lines nested
// deeper than the capacities (Capacities.h) ends in ECapacityError as soon as
// the reading reaches them, and so does one with more games or nodes where
// the reading keeps them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/charsets/RecordCharset.h"
#include "conversion/marks/RecordMarks.h"

class SgfRecord {
 public:
  static constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  struct Node {
    std::uint32_t begin;  // its ";", or its first property where it has none
    std::uint32_t first_child = kNoNode;
    std::uint32_t last_child = kNoNode;
    std::uint32_t next_sibling = kNoNode;
  };

  struct Game {
    std::uint32_t begin;  // its "("
    std::uint32_t end;    // just past its last ")", or the text's end where left open
    // Where its root node begins: its ";", or its first property where the
    // root has no ";"; kNone for a game with no node.
    std::uint32_t root_at = kNone;
    // The number its first node has or would have in the tree (Keep::kTree).
    std::uint32_t first_node = kNoNode;
    // The first value of the root's CA property: [charset_begin,
    // charset_end), kNone where the root holds none.
    std::uint32_t charset_begin = kNone;
    std::uint32_t charset_end = kNone;
    RecordCharset charset;  // what its bytes are read in
  };

  // What a reading keeps beyond its answers about the whole record: nothing,
  // or the games (where each stands, its root and its CA) with the tree of
  // their nodes. Every answer is the same whatever is kept, but for the
  // capacities of what is kept: games and nodes.
  enum class Keep { kAnswers, kTree };

  // What the reading tells about the reader by marks (RecordReader.cpp).
  struct MarksShape {
    // The reader by marks and its writer give back the same games, provided
    // they convert the record at all and its header (everything before the
    // second ";") ends at header_end. Every game starts with "(;" and every
    // line is closed and ends with a node. No variation follows the first
    // game's root. Every other node is one move, "B" or "W" with one value
    // of two letters a to s or "tt", in the colour after the line's last,
    // then at most one comment "C" whose value is not empty and holds none of
    // ";", "(", ")", "B[", "W[", "C[". Between games stands no "(" or ")".
    // Every game is read in code page 932, or the record is UTF-8: the
    // charsets the reader by marks knows.
    bool keeps_all = false;
    // Where the first game's second node begins: its ";".
    std::size_t header_end = std::string_view::npos;
    // What the reading tells the reader by marks of its marks ")" and ";".
    KnownMarks known;
  };

  // Reads `text` (at most 4 GiB less a byte), which must outlive the record.
  // Raises ECapacityError beyond the capacities. A text that cannot be read
  // as SGF is read on past what stops it (SgfScanner.h), so its games are
  // there too.
  void Read(std::string_view text, Keep keep = Keep::kTree);
  // Any reading, which hands each game to `on_game` as soon as the game is
  // read whole (its end known), in the order of the text: the games without
  // keeping them.
  // `known_utf8`: the text is known to be valid UTF-8 (the system's converter
  // made it), and is not looked at again to tell.
  using OnGame = std::function<void(const SgfRecord& record, const Game& game)>;
  void Read(std::string_view text, Keep keep, const OnGame& on_game, bool known_utf8 = false);

  std::string_view Source() const { return text_; }
  // The text can be read as SGF; nothing else here holds the whole record
  // when it cannot.
  bool Readable() const { return readable_; }
  // Standard tree notation: every line closed, no node after a variation, no
  // empty "()" and no line that begins with a "(" instead of a node; only a
  // game's root may stand without its ";".
  bool TreeNotation() const { return tree_notation_; }
  const MarksShape& Marks() const { return marks_; }
  // The whole text is valid UTF-8: no game is read with lead bytes.
  bool IsUtf8() const { return utf8_; }

  // The text before the first game (the whole text where there is none).
  std::string_view Leading() const { return text_.substr(0, leading_end_); }
  // Whether the text after every game is blanks only.
  bool OnlyBlanksAfterGames() const { return only_blanks_after_; }
  // How many games the text holds.
  std::size_t GameCount() const { return game_count_; }
  // A digest of the tokens read: games, lines, nodes, properties with their
  // identifiers, values (not their bytes). Two texts with the same digest
  // hold the same games, nodes and properties, each with as many values.
  std::uint64_t TokenDigest() const { return digest_; }

  // Keep::kTree:
  std::span<const Game> Games() const { return games_; }
  // The text after game k, up to the next game or the text's end.
  std::string_view After(std::size_t game) const;
  // Where a CA property goes into the game's root: right after the root's
  // ";", or right after the "(" where the root's properties stand with no ";".
  std::size_t RootProperties(const Game& game) const;
  std::string_view CharsetValue(const Game& game) const {
    return text_.substr(game.charset_begin, game.charset_end - game.charset_begin);
  }

  // The collection's first child, the first game's root, followed by the
  // other games' roots as its siblings.
  std::uint32_t FirstGame() const { return nodes_.empty() ? kNoNode : nodes_[0].first_child; }
  const Node& At(std::uint32_t node) const { return nodes_[node]; }
  // The game whose text holds `node` (not the collection).
  std::size_t GameOf(std::uint32_t node) const;
  // The lead bytes the game's values were read with (NodeProperties.h).
  const LeadByteSet& LeadBytesOfGame(std::size_t game) const {
    return LeadBytesOf(games_[game].charset);
  }

 private:
  friend class SgfRecordBuilder;
  void ReadWith(std::string_view text, Keep keep, const OnGame* on_game, bool known_utf8);

  std::string_view text_;
  bool readable_ = false;
  bool tree_notation_ = false;
  bool utf8_ = false;
  bool only_blanks_after_ = true;
  std::size_t leading_end_ = 0;
  std::size_t game_count_ = 0;
  std::uint64_t digest_ = 0;
  MarksShape marks_;
  std::vector<Game> games_;
  std::vector<Node> nodes_;
};

// Keep::kTree for the rest.
//
// Whether the games of `a` and `b` are the same: as many games, each the same
// tree, each node the same properties in the same order with the same value
// bytes. A move's "tt" and "" are the same pass.
bool SameGames(const SgfRecord& a, const SgfRecord& b);

// Whether `a` and `b` hold the same games, nodes and properties, each
// property with as many values, whatever the values' bytes: the same record
// in two charsets. Any reading will do (their digests are compared).
bool SameShapes(const SgfRecord& a, const SgfRecord& b);

// The games in standard tree notation, with the text around them where it
// stood: the text before the first game, then each game, the rest of a line
// and its variations each a sub-tree of its own. Nodes keep their properties
// and value bytes as read; a line holds ten nodes, then goes on on the next,
// and each sub-tree starts a line. Games follow one another after an empty
// line where only blanks stood between them; text after a game that is not
// all blanks is written as it stood.
// `storage` is written over; the output grows beyond it where it must.
std::string WriteGames(const SgfRecord& record, std::string storage = {});

// About as many bytes as WriteGames writes for `record`: the storage to give
// it.
std::size_t WrittenGamesBound(const SgfRecord& record);
