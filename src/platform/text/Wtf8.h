// File names between the program and Windows. The program holds a name as
// bytes; Windows spells it in UTF-16 code units, which need not be valid
// UTF-16 (an NTFS name may hold a surrogate without its partner). WTF-8
// carries every such name losslessly: it is UTF-8, with a lone surrogate
// written as the three bytes its code point would take (U+D800 as ED A0 80).
// A name that is valid UTF-16 comes out as plain UTF-8.
#pragma once

#include <string>
#include <string_view>

// UTF-16 code units as WTF-8; a surrogate pair becomes one four-byte sequence.
std::string Wtf8FromUtf16(std::u16string_view units);
// WTF-8 (so UTF-8 too) as UTF-16 code units: the exact inverse of
// Wtf8FromUtf16. Bytes that are not WTF-8 (a stray trail byte, a cut or
// overlong sequence, a code point past U+10FFFF) become U+FFFD each, as many
// as the longest valid start they hold, the way the Unicode standard
// recommends for UTF-8.
std::u16string Utf16FromWtf8(std::string_view bytes);
