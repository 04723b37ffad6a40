// One started workspace for a fuzz target's whole run, kept from one input to
// the next as a batch keeps it from one record to the next.
#pragma once

#include <memory>

#include "conversion/marks/RecordWorkspace.h"

inline RecordWorkspace& FuzzWorkspace() {
  static const std::unique_ptr<RecordWorkspace> workspace = [] {
    auto started = std::make_unique<RecordWorkspace>();
    started->StartWorkspace();
    return started;
  }();
  return *workspace;
}
