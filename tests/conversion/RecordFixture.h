// A started workspace on the heap (it is far too large for the stack), with
// helpers to convert one record text and to look at the slots it filled.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "conversion/marks/RecordWorkspace.h"

namespace testing_support {

inline std::unique_ptr<RecordWorkspace> StartedWorkspace() {
  auto workspace = std::make_unique<RecordWorkspace>();
  workspace->StartWorkspace();
  return workspace;
}

// Fills every table entry with a value no record produces, so that an entry
// the reader should write but does not shows up in the checks.
inline void Scribble(RecordWorkspace& workspace) {
  constexpr std::int32_t kStale = 987654321;
  std::fill(std::begin(workspace.BranchLinks), std::end(workspace.BranchLinks), kStale);
  for (auto& row : workspace.MoveTable) std::fill(std::begin(row), std::end(row), kStale);
  for (auto& row : workspace.CommentTable) std::fill(std::begin(row), std::end(row), kStale);
}

inline std::int32_t Convert(RecordWorkspace& workspace, std::string_view text) {
  workspace.SourceText = Text(text);
  return workspace.ConvertRecord();
}

}  // namespace testing_support
