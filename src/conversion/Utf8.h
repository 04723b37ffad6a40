// UTF-8 as RFC 3629 defines it. The program never decodes a record; this only
// tells whether some bytes (a record's text, a file name) are UTF-8 at all.
#pragma once

#include <string_view>

// Whether `bytes` are well-formed UTF-8: every character in its shortest form
// of one to four bytes, no surrogate (U+D800..U+DFFF), nothing above U+10FFFF,
// no sequence cut short and no continuation byte on its own. Empty bytes are.
bool IsValidUtf8(std::string_view bytes);
