// Code page 932 read as text, character by character, into UTF-8: for a
// record saved for readers that want UTF-8. Unlike Cp932ToUtf8, which shows a
// text to a person and puts U+FFFD where it must, this reads a text whole or
// not at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `bytes` as UTF-8 into `utf8`, a lead byte (0x81..0x9F, 0xE0..0xFC) taking
// the byte after it, every other byte read alone. Answers false, with
// `unread_at` the offset of the first byte that begins no code page 932
// character, when some byte does: an undefined pair, a lead byte that ends
// the text, or one of the single bytes 0x80, 0xA0 and 0xFD..0xFF; `utf8` is
// then unspecified.
//
// Every character goes through one table of the 256 single bytes and the
// 60 x 256 pairs, each filled from the system's converter (glibc's iconv on
// Linux, the code page functions on Windows) the first time a text holds it,
// so that both give the same bytes and a long text costs a table look-up a
// character: the table every declared charset is read through
// (CharsetDecoding.h).
bool Cp932ToUtf8Exact(std::string_view bytes, std::string& utf8, std::size_t& unread_at);

// One character of code page 932 (one byte, or a lead byte and the byte after
// it) as UTF-8 by the system's converter; empty when it takes the bytes for no
// character. Defined beside the other code page conversions of the platform.
std::string Cp932CharacterAsUtf8(std::string_view character);
