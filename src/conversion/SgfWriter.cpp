#include "conversion/RecordWorkspace.h"

void RecordWorkspace::WriteRecord() {}
void RecordWorkspace::WriteBranch() {}
