#include <string>
#include <vector>

#include "conversion/sgf/GameTree.h"

namespace {

constexpr int kNodesPerLine = 10;

// What is left to write, kept on a stack: a line of play from its first node,
// or the bytes around a sub-tree.
struct Step {
  enum Kind { kLine, kOpenSubTree, kCloseSubTree, kEndGroup } kind;
  std::uint32_t node;
};

class GameWriter {
 public:
  explicit GameWriter(const GameTree& tree) : tree_(tree) {}

  std::string Write() {
    out_.reserve(tree_.Source().size() + tree_.Source().size() / 8 + 64);
    out_ += tree_.Leading();
    bool first = true;
    for (std::uint32_t game = tree_.FirstGame(); game != GameTree::kNoNode;
         game = tree_.At(game).next_sibling) {
      out_ += first ? "(" : "\r\n\r\n(";
      first = false;
      WriteTree(game);
      out_ += ')';
    }
    return std::move(out_);
  }

 private:
  // A line of nodes while each has one child; where a node has more, each
  // child's line goes into a sub-tree of its own, one per line of text, and
  // the line ends after the last.
  void WriteTree(std::uint32_t root) {
    steps_.push_back({Step::kLine, root});
    while (!steps_.empty()) {
      const Step step = steps_.back();
      steps_.pop_back();
      switch (step.kind) {
        case Step::kOpenSubTree:
          out_ += "\r\n(";
          break;
        case Step::kCloseSubTree:
          out_ += ')';
          break;
        case Step::kEndGroup:
          out_ += "\r\n";
          break;
        case Step::kLine:
          WriteLine(step.node);
          break;
      }
    }
  }

  void WriteLine(std::uint32_t node) {
    for (int written = 1;; ++written) {
      WriteNode(node);
      const GameTree::Node& at = tree_.At(node);
      if (at.first_child == GameTree::kNoNode) return;
      if (at.first_child == at.last_child) {
        if (written % kNodesPerLine == 0) out_ += "\r\n";
        node = at.first_child;
        continue;
      }
      // The children go on the stack last first, so that they come off it in
      // their order, each between its "(" and ")", and the line break after
      // the last.
      children_.clear();
      for (std::uint32_t child = at.first_child; child != GameTree::kNoNode;
           child = tree_.At(child).next_sibling) {
        children_.push_back(child);
      }
      steps_.push_back({Step::kEndGroup, 0});
      for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        steps_.push_back({Step::kCloseSubTree, 0});
        steps_.push_back({Step::kLine, *child});
        steps_.push_back({Step::kOpenSubTree, 0});
      }
      return;
    }
  }

  void WriteNode(std::uint32_t node) {
    out_ += ';';
    for (std::uint32_t property = tree_.At(node).first_property, end = tree_.PropertiesEnd(node);
         property < end; ++property) {
      const GameTree::Property& at = tree_.PropertyAt(property);
      out_ += tree_.IdOf(at);
      for (std::uint32_t value = at.first_value, values_end = tree_.ValuesEnd(property);
           value < values_end; ++value) {
        out_ += '[';
        out_ += tree_.ValueAt(value);
        out_ += ']';
      }
    }
  }

  const GameTree& tree_;
  std::string out_;
  std::vector<Step> steps_;
  std::vector<std::uint32_t> children_;
};

}  // namespace

std::string WriteGames(const GameTree& tree) { return GameWriter(tree).Write(); }
