// The bytes that begin a double-byte character in code page 932 (0x81 to 0x9F
// and 0xE0 to 0xFC). Fixed, not taken from the host: records are code page 932
// whatever the system.
#pragma once

constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
