// The line-break normalisation a record file's bytes go through on their way
// into the memo: every line break becomes CR LF. A byte of the code page 932
// lead-byte set takes the byte after it along unchanged, whatever it is, so
// the second byte of a double-byte character is never read as a CR or LF:
//
//   CR LF                    stays CR LF
//   CR not followed by LF    becomes CR LF
//   LF not after such a CR   becomes CR LF
//   lead byte + any byte     both copied as they are (a final lead byte alone)
//   any other byte           copied
//
// Each byte is judged only by the byte before it and the byte after it, so
// zero bytes are neither made nor removed, and cutting a text at its first
// zero byte before or after normalising gives the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length `bytes` has once normalised: its own length plus one for every
// lone CR and every lone LF. Never more than twice the length.
std::size_t NormalisedLength(std::string_view bytes);

// `bytes` with every line break normalised. When nothing has to change the
// string comes back as it was given, moved, not copied; when its storage has
// room for the normalised text, the text is normalised where it stands.
std::string NormaliseLineBreaks(std::string bytes);
