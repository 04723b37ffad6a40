#include <tuple>
#include <utility>
#include <vector>

#include "conversion/sgf/NodeProperties.h"
#include "conversion/sgf/SgfRecord.h"

namespace {

bool IsMove(std::string_view id) { return id == "B" || id == "W"; }
bool IsPass(std::string_view value) { return value.empty() || value == "tt"; }

// One side of a comparison: a record and the lead bytes of the game walked.
struct Side {
  const SgfRecord& record;
  const LeadByteSet* lead = nullptr;
  NodeProperties At(std::uint32_t node) const {
    return NodeProperties(record.Source(), record.At(node).begin, *lead);
  }
};

bool SameValues(std::string_view id, NodeProperties& a, NodeProperties& b) {
  std::string_view value_a;
  std::string_view value_b;
  for (;;) {
    const bool more_a = a.NextValue(value_a);
    if (more_a != b.NextValue(value_b)) return false;
    if (!more_a) return true;
    if (value_a == value_b) continue;
    if (!(IsMove(id) && IsPass(value_a) && IsPass(value_b))) return false;
  }
}

bool SameNode(const Side& a, std::uint32_t node_a, const Side& b, std::uint32_t node_b) {
  NodeProperties properties_a = a.At(node_a);
  NodeProperties properties_b = b.At(node_b);
  for (;;) {
    const bool more = properties_a.NextProperty();
    if (more != properties_b.NextProperty()) return false;
    if (!more) return true;
    if (properties_a.Id() != properties_b.Id()) return false;
    if (!SameValues(properties_a.Id(), properties_a, properties_b)) return false;
  }
}

// Both trees are walked side by side, child list against child list, with a
// stack of the pairs still to compare; each game's nodes are read with its
// own lead bytes.
bool SameTrees(const SgfRecord& a, const SgfRecord& b) {
  Side side_a{a};
  Side side_b{b};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pending;
  for (std::uint32_t game_a = a.FirstGame(), game_b = b.FirstGame();;
       game_a = a.At(game_a).next_sibling, game_b = b.At(game_b).next_sibling) {
    if (game_a == SgfRecord::kNoNode || game_b == SgfRecord::kNoNode) return game_a == game_b;
    side_a.lead = &a.LeadBytesOfGame(a.GameOf(game_a));
    side_b.lead = &b.LeadBytesOfGame(b.GameOf(game_b));
    pending.emplace_back(game_a, game_b);
    while (!pending.empty()) {
      auto [node_a, node_b] = pending.back();
      pending.pop_back();
      if (!SameNode(side_a, node_a, side_b, node_b)) return false;
      // The children, pair by pair.
      for (node_a = a.At(node_a).first_child, node_b = b.At(node_b).first_child;
           node_a != SgfRecord::kNoNode && node_b != SgfRecord::kNoNode;
           node_a = a.At(node_a).next_sibling, node_b = b.At(node_b).next_sibling) {
        pending.emplace_back(node_a, node_b);
      }
      if (node_a != node_b) return false;  // one list is longer
    }
  }
}

}  // namespace

bool SameGames(const SgfRecord& a, const SgfRecord& b) { return SameTrees(a, b); }

bool SameShapes(const SgfRecord& a, const SgfRecord& b) {
  return a.Readable() == b.Readable() && a.GameCount() == b.GameCount() &&
         a.TokenDigest() == b.TokenDigest();
}
