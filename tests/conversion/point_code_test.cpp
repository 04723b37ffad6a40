#include <gtest/gtest.h>

#include <memory>

#include "conversion/marks/RecordWorkspace.h"

namespace {

struct PointCase {
  char first;
  char second;
  int code;
  const char* written_back;
};

TEST(PointCodeTest, CodesAndLettersWrittenBack) {
  const PointCase cases[] = {
      {'a', 'a', 22, "aa"}, {'p', 'd', 340, "pd"}, {'d', 'p', 100, "dp"}, {'s', 'a', 400, "sa"},
      {'a', 's', 40, "as"}, {'s', 's', 418, "ss"}, {'t', 't', 0, "tt"},   {'q', 't', 0, "tt"},
      {'P', 'd', 0, "tt"},  {']', ';', 0, "tt"},   {'a', '\0', 0, "tt"},  {'\x82', 'a', 0, "tt"},
  };
  auto workspace = std::make_unique<RecordWorkspace>();
  workspace->StartWorkspace();
  for (const auto& c : cases) {
    const int code = workspace->PointCode(c.first, c.second);
    EXPECT_EQ(code, c.code) << c.first << c.second;
    const char letters[] = {workspace->Letters[code / 21], workspace->Letters[code % 21], 0};
    EXPECT_STREQ(letters, c.written_back);
  }
}

TEST(PointCodeTest, EveryBoardPointRoundTrips) {
  auto workspace = std::make_unique<RecordWorkspace>();
  workspace->StartWorkspace();
  for (char first = 'a'; first <= 's'; ++first) {
    for (char second = 'a'; second <= 's'; ++second) {
      const int code = workspace->PointCode(first, second);
      ASSERT_GE(code, 22);
      ASSERT_LE(code, 418);
      EXPECT_EQ(workspace->Letters[code / 21], first);
      EXPECT_EQ(workspace->Letters[code % 21], second);
    }
  }
}

TEST(PointCodeTest, NewWorkspaceStartsZeroAndGetsItsTemplates) {
  auto workspace = std::make_unique<RecordWorkspace>();
  EXPECT_EQ(workspace->BranchCount, 0);
  EXPECT_EQ(workspace->MoveTable[149][499], 0);
  EXPECT_EQ(workspace->FileNames[499][149], 0);
  EXPECT_EQ(workspace->Letters, nullptr);
  workspace->StartWorkspace();
  EXPECT_STREQ(workspace->Letters, "tabcdefghijklmnopqrs");
  EXPECT_EQ(workspace->MoveText.View(), ";5[55]");
}

}  // namespace
