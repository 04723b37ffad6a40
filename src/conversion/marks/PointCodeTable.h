// Point codes both ways by table lookup. Code() gives for every pair of bytes
// the same code as PointCode, without searching the alphabet for each letter;
// Letters() gives the two letters the writer writes for a code. The reader and
// the writer use them once per move, so they are on the hottest paths.
#pragma once

#include <cstdint>

class PointCodeTable {
 public:
  static constexpr std::int32_t kCodes = 20 * 21;  // codes 0 to 419: both indexes 0 to 19

  // Takes the coordinate alphabet: 20 letters, of which PointCode searches
  // positions 1 to 19 (position 0, the "t", is never found); they are all
  // different. Building again for the same alphabet costs nothing.
  void Build(const char* letters) noexcept {
    if (letters == built_for_) return;
    built_for_ = letters;
    for (int byte = 0; byte < 256; ++byte) {
      first_[byte] = kNotALetter;
      second_[byte] = kNotALetter;
    }
    for (int p = 1; p <= 19; ++p) {
      first_[static_cast<unsigned char>(letters[p])] = static_cast<std::int16_t>(p * 21);
      second_[static_cast<unsigned char>(letters[p])] = static_cast<std::int16_t>(p);
    }
    for (std::int32_t code = 0; code < kCodes; ++code) {
      letters_[code][0] = letters[code / 21];
      letters_[code][1] = code % 21 < 20 ? letters[code % 21] : '\0';
    }
  }

  // A byte that is no letter adds so much below zero that the sum stays
  // negative whatever the other byte is, and the code is then 0.
  std::int32_t Code(char first, char second) const noexcept {
    const std::int32_t sum =
        first_[static_cast<unsigned char>(first)] + second_[static_cast<unsigned char>(second)];
    return sum > 0 ? sum : 0;
  }

  // The letters of `code`, which must be 0 to 419.
  const char* Letters(std::int32_t code) const noexcept { return letters_[code]; }

 private:
  const char* built_for_ = nullptr;
  static constexpr std::int16_t kNotALetter = -1000;
  std::int16_t first_[256] = {};   // a letter's index times 21
  std::int16_t second_[256] = {};  // a letter's index
  char letters_[kCodes][2] = {};
};
