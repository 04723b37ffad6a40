#include <string>
#include <vector>

#include "conversion/sgf/NodeProperties.h"
#include "conversion/sgf/SgfRecord.h"
#include "conversion/sgf/SgfScanner.h"

namespace {

constexpr int kNodesPerLine = 10;
constexpr std::string_view kBetweenGames = "\r\n\r\n";

// What is left to write, kept on a stack: a line of play from its first node,
// or the bytes around a sub-tree.
struct Step {
  enum Kind { kLine, kOpenSubTree, kCloseSubTree, kEndGroup } kind;
  std::uint32_t node;
};

class GameWriter {
 public:
  GameWriter(const SgfRecord& record, std::string storage)
      : record_(record), out_(std::move(storage)) {}

  // Games with no node are not written; the text around them is.
  std::string Write() {
    out_.clear();
    out_.reserve(WrittenGamesBound(record_));
    out_ += record_.Leading();
    std::size_t outside_from = 0;  // the first game whose text after it is still to write
    for (std::uint32_t root = record_.FirstGame(); root != SgfRecord::kNoNode;
         root = record_.At(root).next_sibling) {
      const std::size_t game = record_.GameOf(root);
      const bool first = root == record_.FirstGame();
      if (first || game != outside_from) {
        WriteOutside(outside_from, game, first ? std::string_view{} : kBetweenGames);
      } else {
        out_ += kBetweenGames;
      }
      outside_from = game;
      lead_ = &record_.LeadBytesOfGame(game);
      out_ += '(';
      WriteTree(root);
      out_ += ')';
    }
    if (!record_.Games().empty()) WriteOutside(outside_from, record_.Games().size(), {});
    return std::move(out_);
  }

 private:
  // The text after games [from, to): as it stood where it is not all blanks,
  // `blank` where it is.
  void WriteOutside(std::size_t from, std::size_t to, std::string_view blank) {
    const std::size_t size = out_.size();
    bool blanks = true;
    for (std::size_t game = from; game < to; ++game) {
      const std::string_view after = record_.After(game);
      blanks = blanks && sgf_scan::AllBlanks(after);
      out_ += after;
    }
    if (blanks) {
      out_.resize(size);
      out_ += blank;
    }
  }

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
      const SgfRecord::Node& at = record_.At(node);
      if (at.first_child == SgfRecord::kNoNode) return;
      if (at.first_child == at.last_child) {
        if (written % kNodesPerLine == 0) out_ += "\r\n";
        node = at.first_child;
        continue;
      }
      // The children go on the stack last first, so that they come off it in
      // their order, each between its "(" and ")", and the line break after
      // the last.
      children_.clear();
      for (std::uint32_t child = at.first_child; child != SgfRecord::kNoNode;
           child = record_.At(child).next_sibling) {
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
    NodeProperties properties(record_.Source(), record_.At(node).begin, *lead_);
    while (properties.NextProperty()) {
      out_ += properties.Id();
      std::string_view value;
      while (properties.NextValue(value)) {
        out_ += '[';
        out_ += value;
        out_ += ']';
      }
    }
  }

  const SgfRecord& record_;
  const LeadByteSet* lead_ = nullptr;
  std::string out_;
  std::vector<Step> steps_;
  std::vector<std::uint32_t> children_;
};

}  // namespace

std::string WriteGames(const SgfRecord& record, std::string storage) {
  return GameWriter(record, std::move(storage)).Write();
}

// A line break every ten nodes and the parentheses of sub-trees: an eighth
// more than the record is room for most.
std::size_t WrittenGamesBound(const SgfRecord& record) {
  return record.Source().size() + record.Source().size() / 8 + 64;
}
