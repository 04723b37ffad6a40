#include "platform/Controls.h"
#include "platform/Errors.h"

void TMemo::LoadFromFile(std::string_view path) { throw EFOpenError(path); }
void TMemo::SaveToFile(std::string_view path) const { throw EFCreateError(path); }
