// The mark positions and point-code tables the reader and writer rely on,
// checked against the plain operations they stand in for.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "RecordFixture.h"
#include "conversion/marks/PointCodeTable.h"
#include "conversion/marks/RecordMarks.h"

namespace {

template <std::size_t Length>
void ExpectLikeFind(const char (&mark)[Length + 1], const std::string& text, std::mt19937& random) {
  const std::string_view view(text);
  // Forward calls from growing offsets, as the reader makes them, with
  // repeats and jumps.
  ForwardMark<Length> forward(mark);
  forward.Restart(view);
  std::size_t from = 0;
  while (from <= text.size() + 1) {
    ASSERT_EQ(forward.NextFrom(from), view.find(mark, from)) << text << " from " << from;
    from += static_cast<std::size_t>(random() % 4);
  }
  // Calls from every offset in falling order are searched afresh each time.
  for (std::size_t back = text.size() + 1; back-- > 0;) {
    ASSERT_EQ(forward.NextFrom(back), view.find(mark, back)) << text << " from " << back;
  }
}

TEST(MarkSearchTest, NextOccurrenceIsWhatFindGives) {
  std::mt19937 random(7);
  const char alphabet[] = ";B[(C)x";
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 48, ' ');
    for (char& byte : text) byte = alphabet[random() % (sizeof alphabet - 1)];
    ExpectLikeFind<1>(";", text, random);
    ExpectLikeFind<1>(")", text, random);
    ExpectLikeFind<2>("B[", text, random);
    ExpectLikeFind<2>("(;", text, random);
  }
}

TEST(MarkSearchTest, MarksAtWordEdgesAndFarAway) {
  std::mt19937 random(11);
  for (std::size_t at : {0u, 6u, 7u, 8u, 9u, 15u, 16u, 23u, 24u, 25u, 40u, 100u, 5000u}) {
    for (std::size_t tail : {0u, 1u, 2u, 9u, 70u}) {
      std::string text(at, 'x');
      text += "B[";
      text += std::string(tail, 'B');
      ExpectLikeFind<2>("B[", text, random);
      ExpectLikeFind<1>("[", text, random);
    }
  }
}

TEST(MarkSearchTest, PointCodeTableAgreesWithPointCode) {
  auto workspace = testing_support::StartedWorkspace();
  PointCodeTable table;
  table.Build(workspace->Letters);
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const auto a = static_cast<char>(first);
      const auto b = static_cast<char>(second);
      ASSERT_EQ(table.Code(a, b), workspace->PointCode(a, b)) << first << " " << second;
    }
  }
  for (std::int32_t code = 0; code < PointCodeTable::kCodes; ++code) {
    if (code % 21 == 20) continue;  // no code of a letter pair
    EXPECT_EQ(table.Letters(code)[0], workspace->Letters[code / 21]);
    EXPECT_EQ(table.Letters(code)[1], workspace->Letters[code % 21]);
  }
}

}  // namespace
