#include "conversion/sgf/GameTree.h"

#include <limits>

#include "conversion/sgf/SgfScanner.h"

// Builds the tree from the scanner's tokens. Each open line knows the node it
// hangs from and the last node it has read.
class GameTreeBuilder {
 public:
  explicit GameTreeBuilder(GameTree& tree) : tree_(tree) {}

  void Leading(std::size_t end) { tree_.leading_end_ = end; }
  void Between(std::size_t begin, std::size_t end) {
    for (std::size_t at = begin; at < end; ++at) {
      if (!sgf_scan::IsBlank(tree_.text_[at])) {
        tree_.only_blanks_between_ = false;
        return;
      }
    }
  }
  void GameStart(std::size_t) {
    lines_.push_back({0, GameTree::kNoNode});
    node_open_ = false;
  }
  void Open(std::size_t) {
    const Line& line = lines_.back();
    lines_.push_back({line.last != GameTree::kNoNode ? line.last : line.parent, GameTree::kNoNode});
    node_open_ = false;
  }
  void Close(std::size_t) {
    lines_.pop_back();
    node_open_ = false;
  }
  void Node(std::size_t) { AddNode(); }
  void Property(std::size_t id, std::size_t id_end) {
    if (!node_open_) AddNode();
    tree_.properties_.push_back({static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(id_end),
                                 static_cast<std::uint32_t>(tree_.values_.size())});
  }
  void Value(std::size_t begin, std::size_t end, unsigned) {
    tree_.values_.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)});
  }
  void End(bool) { lines_.clear(); }

 private:
  struct Line {
    std::uint32_t parent;
    std::uint32_t last;
  };

  void AddNode() {
    auto& nodes = tree_.nodes_;
    const auto node = static_cast<std::uint32_t>(nodes.size());
    nodes.push_back({static_cast<std::uint32_t>(tree_.properties_.size())});
    Line& line = lines_.back();
    if (line.last == GameTree::kNoNode) {
      // The line's first node: a variation of the node it hangs from, after
      // the ones before it.
      GameTree::Node& parent = nodes[line.parent];
      if (parent.last_child == GameTree::kNoNode) {
        parent.first_child = node;
      } else {
        nodes[parent.last_child].next_sibling = node;
      }
      parent.last_child = node;
    } else {
      // The rest of the line: the first child, before every variation.
      GameTree::Node& previous = nodes[line.last];
      nodes[node].next_sibling = previous.first_child;
      previous.first_child = node;
      if (previous.last_child == GameTree::kNoNode) previous.last_child = node;
    }
    line.last = node;
    node_open_ = true;
  }

  GameTree& tree_;
  std::vector<Line> lines_;
  bool node_open_ = false;
};

bool GameTree::Read(std::string_view text, const LeadByteSet& lead) {
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
  text_ = text;
  leading_end_ = 0;
  only_blanks_between_ = true;
  nodes_.clear();
  properties_.clear();
  values_.clear();
  nodes_.push_back({0});  // the collection
  GameTreeBuilder builder(*this);
  return sgf_scan::Scan(text, lead, builder);
}
