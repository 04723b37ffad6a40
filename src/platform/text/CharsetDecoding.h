// A text read from the charset its record declares, character by character,
// into UTF-8: for --utf8. A text is read whole or not at all; nothing is
// guessed.
//
// Every character goes through one table a charset, filled from the system's
// converter (glibc's iconv on Linux, MultiByteToWideChar on Windows) the first
// time a text holds it. The two systems' tables differ here and there (a byte
// that one reads as a control character and the other refuses, a pair one
// gives a private-use character); CharsetRefusals.inc lists each such byte and
// pair, found by comparing the two systems' answers for every single byte and
// every pair, and both refuse them, so that a record gives the same bytes, or
// is refused at the same byte, on either.
//
// What neither system reads here:
//   - GB18030's four-byte characters: Windows' code page for them is not on
//     every Windows (Wine has none), so there is no table to agree with;
//   - ISO-2022-JP's bytes above 0x7F, and escape sequences other than those
//     to ASCII, JIS-Roman and JIS X 0208; a pair of JIS X 0208 holding "]" or
//     "\" (a reader of bytes takes them for the end of a value), and JIS-Roman's
//     yen and overline, which Windows reads as "\" and "~";
//   - UTF-16 is read by its definition, the same on both: a surrogate must be
//     one of a pair.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/charsets/DeclaredCharset.h"

// Whether `charset` is read here: both systems know it.
bool CanDecode(const Charset& charset);

// `bytes` read from `charset` into `utf8`. Answers false, with `unread_at` the
// offset of the first byte that begins no character of the charset both
// systems read alike (a sequence cut short by the text's end included);
// `utf8` is then unspecified. UTF-16 drops a byte-order mark at its start,
// which also tells its byte order.
bool DecodeExact(const Charset& charset, std::string_view bytes, std::string& utf8,
                 std::size_t& unread_at);

// One character of `charset`, its whole bytes, as UTF-8 by the table the
// systems agree on; empty for none. For the tests of the tables.
std::string DecodedCharacter(const Charset& charset, std::string_view character);

// One character of `charset` as the system's converter reads it, before the
// refusals; empty when it takes the bytes for no character, or for more than
// one. Defined beside the other code page conversions of the platform.
std::string SystemCharacterAsUtf8(const Charset& charset, std::string_view character);
