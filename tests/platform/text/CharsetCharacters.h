// Every character the reading of a charset may ask its table for: the 256
// single bytes, every pair after a lead byte of its form, and EUC-JP's
// triples. The tables' test and the tool that compares the two systems'
// tables walk the same list.
#pragma once

#include <string>
#include <string_view>

#include "conversion/charsets/DeclaredCharset.h"

// Whether the reading of `form` goes through a table.
inline bool HasTable(CharacterForm form) {
  switch (form) {
    case CharacterForm::kSingleByte:
    case CharacterForm::kDoubleByte:
    case CharacterForm::kGb18030:
    case CharacterForm::kEucJp:
    case CharacterForm::kEucKr:
      return true;
    default:
      return false;
  }
}

// Calls `visit(bytes)` for each character of `charset`'s table, in order.
template <class Visit>
void ForEachCharacter(const Charset& charset, Visit visit) {
  std::string character;
  for (int byte = 0; byte < 256; ++byte) visit(std::string(1, static_cast<char>(byte)));
  const auto pairs = [&](int lead, int trail_from, int trail_to) {
    for (int trail = trail_from; trail <= trail_to; ++trail) {
      if (charset.form == CharacterForm::kGb18030 && trail >= 0x30 && trail <= 0x39) continue;
      visit(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    }
  };
  switch (charset.form) {
    case CharacterForm::kDoubleByte:
    case CharacterForm::kGb18030:
      for (int lead = 0x81; lead <= 0xFE; ++lead) pairs(lead, 0, 0xFF);
      break;
    case CharacterForm::kEucJp:
      pairs(0x8E, 0, 0xFF);
      for (int lead = 0xA1; lead <= 0xFE; ++lead) pairs(lead, 0, 0xFF);
      for (int second = 0xA1; second <= 0xFE; ++second) {
        for (int third = 0xA1; third <= 0xFE; ++third) {
          visit(std::string{'\x8F', static_cast<char>(second), static_cast<char>(third)});
        }
      }
      break;
    case CharacterForm::kEucKr:
      for (int lead = 0xA1; lead <= 0xFE; ++lead) pairs(lead, 0, 0xFF);
      break;
    default:
      break;
  }
}
