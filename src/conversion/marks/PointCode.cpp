#include "conversion/marks/RecordWorkspace.h"

void RecordWorkspace::StartWorkspace() {
  Letters = kCoordinateAlphabet;
  MoveText = Text(kMoveTemplate);
}

// Position 0 of Letters, the "t", takes no part in the search, so "t" and
// every byte outside "a".."s" give index 0 and with it point code 0.
std::int32_t RecordWorkspace::PointCode(char first, char second) const {
  std::int32_t i = 0;
  std::int32_t j = 0;
  for (std::int32_t p = 1; p <= 19; ++p) {
    if (Letters[p] == first) i = p;
    if (Letters[p] == second) j = p;
    if (i > 0 && j > 0) return i * 21 + j;
  }
  return 0;
}
