#include <tuple>
#include <utility>
#include <vector>

#include "conversion/sgf/GameTree.h"

namespace {

bool IsMove(std::string_view id) { return id == "B" || id == "W"; }
bool IsPass(std::string_view value) { return value.empty() || value == "tt"; }

bool SameNode(const GameTree& a, std::uint32_t node_a, const GameTree& b, std::uint32_t node_b) {
  std::uint32_t pa = a.At(node_a).first_property;
  std::uint32_t pb = b.At(node_b).first_property;
  const std::uint32_t end_a = a.PropertiesEnd(node_a);
  const std::uint32_t end_b = b.PropertiesEnd(node_b);
  if (end_a - pa != end_b - pb) return false;
  for (; pa < end_a; ++pa, ++pb) {
    const GameTree::Property& property_a = a.PropertyAt(pa);
    const GameTree::Property& property_b = b.PropertyAt(pb);
    const std::string_view id = a.IdOf(property_a);
    if (id != b.IdOf(property_b)) return false;
    std::uint32_t va = property_a.first_value;
    std::uint32_t vb = property_b.first_value;
    const std::uint32_t values_end_a = a.ValuesEnd(pa);
    if (values_end_a - va != b.ValuesEnd(pb) - vb) return false;
    for (; va < values_end_a; ++va, ++vb) {
      const std::string_view value_a = a.ValueAt(va);
      const std::string_view value_b = b.ValueAt(vb);
      if (value_a == value_b) continue;
      if (!(IsMove(id) && IsPass(value_a) && IsPass(value_b))) return false;
    }
  }
  return true;
}

}  // namespace

// Both trees are walked side by side, child list against child list, with a
// stack of the pairs still to compare.
bool SameGames(const GameTree& a, const GameTree& b) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pending;
  std::uint32_t first_a = a.FirstGame();
  std::uint32_t first_b = b.FirstGame();
  for (;;) {
    // The sibling lists starting at first_a and first_b, pair by pair.
    for (; first_a != GameTree::kNoNode && first_b != GameTree::kNoNode;
         first_a = a.At(first_a).next_sibling, first_b = b.At(first_b).next_sibling) {
      if (!SameNode(a, first_a, b, first_b)) return false;
      pending.emplace_back(a.At(first_a).first_child, b.At(first_b).first_child);
    }
    if (first_a != first_b) return false;  // one list is longer
    if (pending.empty()) return true;
    std::tie(first_a, first_b) = pending.back();
    pending.pop_back();
  }
}
