// Converts a text through a workspace and through the literal conversion, and
// tells the first difference between the two, if any.
#pragma once

#include <string>

#include "conversion/marks/RecordWorkspace.h"

namespace testing_support {

// Empty when `workspace` (started, in any state an earlier record left) and the
// literal conversion agree on `source`: answer, error message, header, pool,
// every slot entry the writer reads, and output; and when the workspace's
// conversion in place gives the same answer, error and output, leaving
// SourceText empty after a converted record and as it was otherwise.
std::string CompareWithLiteral(RecordWorkspace& workspace, const std::string& source);

}  // namespace testing_support
