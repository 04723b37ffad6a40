// The system's text for a Windows error code.
#pragma once

#include <string>

// The text in the user's language, in WTF-8, without the full stop and line
// break it ends in; "error CODE" where the system has none.
std::string SystemMessage(unsigned long code);
