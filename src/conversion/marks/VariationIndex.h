// The variations of one record, grouped by the branch they leave and ordered
// by the move they follow, so that the SGF writer finds those of a move without
// looking at every slot.
#pragma once

#include <cstdint>

class VariationIndex {
 public:
  static constexpr int kSlots = 150;

  // Indexes the variations among slots 1 to `last_slot` of `links` (branch
  // links). A slot whose link does not name a lower slot as its parent and a
  // move from 1 on is left out: it is no variation the reader could have made,
  // and leaving it out keeps every walk through the index finite.
  void Build(const std::int32_t* links, int last_slot) noexcept;

  // The variations of `parent` are entries Begin(parent) to End(parent) - 1,
  // by move ascending and, for one move, by slot ascending.
  int Begin(int parent) const noexcept { return begin_[parent]; }
  int End(int parent) const noexcept { return begin_[parent + 1]; }
  std::int32_t Slot(int entry) const noexcept { return slot_[entry]; }
  std::int32_t Move(int entry) const noexcept { return move_[entry]; }

 private:
  int begin_[kSlots + 1] = {};
  std::int32_t slot_[kSlots] = {};
  std::int32_t move_[kSlots] = {};
};
