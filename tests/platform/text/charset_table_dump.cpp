// Prints, for every charset read through a table, each character's bytes and
// the system converter's UTF-8 for it ("-" for none), in hex: one line each.
// compare-charset-tables.py compares this program's output on Linux and
// under Wine and writes the characters they read differently.
#include <cstdio>
#include <string>
#include <string_view>

#include "CharsetCharacters.h"
#include "platform/text/CharsetDecoding.h"

namespace {

std::string Hex(std::string_view bytes) {
  std::string hex;
  char digits[4];
  for (const char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X",
                  static_cast<unsigned>(static_cast<unsigned char>(byte)));
    hex += digits;
  }
  return hex;
}

}  // namespace

int main() {
  for (const Charset& charset : KnownCharsets()) {
    if (!HasTable(charset.form) || !CanDecode(charset)) continue;
    ForEachCharacter(charset, [&](const std::string& character) {
      const std::string utf8 = SystemCharacterAsUtf8(charset, character);
      const std::string shown = utf8.empty() ? std::string("-") : Hex(utf8);
      std::printf("%.*s %s %s\n", static_cast<int>(charset.name.size()), charset.name.data(),
                  Hex(character).c_str(), shown.c_str());
    });
  }
  return 0;
}
