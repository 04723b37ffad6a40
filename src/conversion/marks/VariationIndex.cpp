#include "conversion/marks/VariationIndex.h"

#include <algorithm>
#include <iterator>

void VariationIndex::Build(const std::int32_t* links, int last_slot) noexcept {
  last_slot = std::clamp(last_slot, 0, kSlots - 1);
  // Each key packs parent, move and slot so that one sort orders by all three;
  // a record has at most 149 variations, so the sort costs next to nothing.
  std::int64_t keys[kSlots];
  int count = 0;
  for (int slot = 1; slot <= last_slot; ++slot) {
    const std::int32_t place = links[slot] % 1000000;
    const std::int32_t parent = place / 1000;
    const std::int32_t move = place % 1000;
    if (place <= 0 || parent >= slot || move < 1) continue;
    keys[count++] = (static_cast<std::int64_t>(place) << 8) | slot;
  }
  std::sort(keys, keys + count);

  std::fill(std::begin(begin_), std::end(begin_), 0);
  for (int entry = 0; entry < count; ++entry) {
    const auto place = static_cast<std::int32_t>(keys[entry] >> 8);
    slot_[entry] = static_cast<std::int32_t>(keys[entry] & 0xFF);
    move_[entry] = place % 1000;
    ++begin_[place / 1000 + 1];
  }
  for (int parent = 0; parent < kSlots; ++parent) begin_[parent + 1] += begin_[parent];
}
