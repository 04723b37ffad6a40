// An output as UTF-8, for readers that do not guess a record's charset
// (--utf8). In code page 932 many characters end in the byte of "\" (ソ, 表,
// 能, 暴), which a reader that works on bytes takes for an escape, so that a
// value ending in one never closes; in UTF-8 every byte of such a character
// is 0x80 or above.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// `text`, the bytes a save would write, as UTF-8 with CA[UTF-8] in every
// game's root node: a text that is UTF-8 already keeps its bytes, any other is
// read as code page 932. Nothing when the text is neither, with `unread_at`
// the offset of its first byte that begins no code page 932 character; the
// text is then saved as it is.
std::optional<std::string> OutputAsUtf8(std::string_view text, std::size_t& unread_at);
