#include "conversion/RecordWorkspace.h"

std::int32_t RecordWorkspace::ConvertRecord() { return 0; }
void RecordWorkspace::ReadBranch() {}
