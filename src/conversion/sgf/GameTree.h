// The games of a record as SGF readers see them: trees of nodes, each node
// its properties in their order, each property its identifier and values as
// byte ranges of the text read (nothing is copied).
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
// Nodes are numbered in the order the text gives them; node 0 stands for the
// collection, and its children are the games. Children hang in a list: a
// continuation is put first, a variation last, each in constant time. Every
// walk over a tree keeps its own stack, so no depth of nesting can exhaust
// the program's.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "conversion/charsets/RecordCharset.h"

class GameTree {
 public:
  static constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

  struct Node {
    std::uint32_t first_property;
    std::uint32_t first_child = kNoNode;
    std::uint32_t last_child = kNoNode;
    std::uint32_t next_sibling = kNoNode;
  };
  struct Property {
    std::uint32_t id;
    std::uint32_t id_end;
    std::uint32_t first_value;
  };
  struct Value {
    std::uint32_t begin;
    std::uint32_t end;
  };

  // Reads `text` (at most 4 GiB less a byte); false when it cannot be read as
  // SGF. The tree views `text`, which must outlive it.
  bool Read(std::string_view text, const LeadByteSet& lead);

  std::string_view Source() const { return text_; }
  // The text before the first game.
  std::string_view Leading() const { return text_.substr(0, leading_end_); }
  // Whether the text between games and after the last is blanks only.
  bool OnlyBlanksBetweenGames() const { return only_blanks_between_; }

  std::uint32_t FirstGame() const { return nodes_[0].first_child; }
  const Node& At(std::uint32_t node) const { return nodes_[node]; }
  // Properties of `node`: [first, end).
  std::uint32_t PropertiesEnd(std::uint32_t node) const {
    return node + 1 < nodes_.size() ? nodes_[node + 1].first_property
                                    : static_cast<std::uint32_t>(properties_.size());
  }
  const Property& PropertyAt(std::uint32_t property) const { return properties_[property]; }
  std::uint32_t ValuesEnd(std::uint32_t property) const {
    return property + 1 < properties_.size() ? properties_[property + 1].first_value
                                             : static_cast<std::uint32_t>(values_.size());
  }
  std::string_view IdOf(const Property& property) const {
    return text_.substr(property.id, property.id_end - property.id);
  }
  std::string_view ValueAt(std::uint32_t value) const {
    return text_.substr(values_[value].begin, values_[value].end - values_[value].begin);
  }

 private:
  friend class GameTreeBuilder;
  std::string_view text_;
  std::size_t leading_end_ = 0;
  bool only_blanks_between_ = true;
  std::vector<Node> nodes_;
  std::vector<Property> properties_;
  std::vector<Value> values_;
};

// Whether the games of `a` and `b` are the same: as many games, each the same
// tree, each node the same properties in the same order with the same value
// bytes. A move's "tt" and "" are the same pass.
bool SameGames(const GameTree& a, const GameTree& b);

// The games in standard tree notation: the text before the first game, then
// each game, the rest of a line and its variations each a sub-tree of their
// own. Nodes keep their properties and value bytes as read; a line holds ten
// nodes, then goes on on the next, and each sub-tree starts a line.
std::string WriteGames(const GameTree& tree);
