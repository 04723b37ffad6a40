#include "RecordShapes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Deterministic, so that every run measures the same records.
class Dice {
 public:
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_ = 12345;
};

constexpr std::size_t kMovesPerLine = 499;
constexpr std::size_t kSlots = 150;
constexpr std::size_t kPoolBudget = 200000;  // comment bytes, below the pool's limit

const char* const kHeader =
    "(;GM[1]FF[3]SZ[19]PB[\x8d\x95\x93\x63]PW[\x94\x92\x8e\x52]KM[6.5]RE[B+R]"
    "DT[1998-05-17]EV[\x96\x7b\x88\xf6\x90\xed]";

// Plain text for comments and notes: words and code page 932 characters,
// with none of the marks the reader looks for.
const char* const kWords[] = {"Black",
                              "White",
                              "takes",
                              "the",
                              "corner",
                              "and",
                              "then",
                              "extends",
                              "along",
                              "side",
                              "is",
                              "thick",
                              "here",
                              "\x8d\x95\x82\xcc\x8e\xe8",                  // kuro no te
                              "\x94\x92\x82\xcc\x97\xc7\x82\xa2\x8e\xe8",  // shiro no yoi te
                              "move",
                              "was",
                              "slow",
                              "a",
                              "better",
                              "idea",
                              "to",
                              "play",
                              "at",
                              "first"};

void AppendWords(std::string& text, std::size_t bytes, Dice& dice) {
  const std::size_t end = text.size() + bytes;
  while (text.size() < end) {
    text += kWords[dice.Below(static_cast<int>(std::size(kWords)))];
    text += dice.Below(12) == 0 ? ".\r\n" : " ";
  }
}

// Japanese comment text whose double-byte characters end in 0x5D ("]") or
// 0x5C (backslash), with SGF's escapes among them.
const char* const kKanjiWords[] = {
    "\x95\x5d\x89\xbf",          // hyouka (評価), second byte 0x5D
    "\x83\x5d\x81\x5b\x83\x93",  // zoon (ゾーン), 0x5D
    "\x95\x5c",                  // hyou (表), 0x5C
    "\x94\x5c\x97\xcd",          // nouryoku (能力), 0x5C
    "\x8f\x5c\x95\xaa",          // juubun (十分), 0x5C
    "\x83\x5c\x83\x74\x83\x67",  // sofuto (ソフト), 0x5C
    "\x8d\x95\x82\xcc\x8e\xe8",  // kuro no te
    "\x82\xaa\x97\xc7\x82\xa2",  // ga yoi
    "\\]",                       // an escaped bracket
    "\\\\",                      // an escaped backslash
    "\x81\x42",                  // the full stop
};

void AppendKanji(std::string& text, std::size_t bytes, Dice& dice) {
  const std::size_t end = text.size() + bytes;
  while (text.size() < end)
    text += kKanjiWords[dice.Below(static_cast<int>(std::size(kKanjiWords)))];
}

void AppendMove(std::string& text, bool black, Dice& dice, bool closed = true) {
  text += black ? ";B[" : ";W[";
  text += static_cast<char>('a' + dice.Below(19));
  text += static_cast<char>('a' + dice.Below(19));
  if (closed) text += ']';
}

void AppendComment(std::string& text, std::size_t bytes, Dice& dice) {
  text += "C[";
  AppendWords(text, bytes, dice);
  text += ']';
}

// Commented games with variations, one game after the other until the size
// or a capacity is reached.
std::string Typical(std::size_t bytes) {
  Dice dice;
  std::string text = kHeader;
  text += "C[";
  AppendWords(text, 200, dice);
  text += "]";
  std::size_t slots = 0;
  std::size_t pooled = 0;
  auto comment = [&](std::string& into) {
    if (pooled < kPoolBudget && dice.Below(5) == 0) {
      const auto length = static_cast<std::size_t>(20 + dice.Below(120));
      AppendComment(into, length, dice);
      pooled += length + 8;
    }
  };
  // A variation of `length` moves, Black first when `black`, perhaps with one
  // variation nested after its second move.
  auto variation = [&](std::string& into, bool black, int length) {
    ++slots;
    into += '(';
    for (int k = 0; k < length; ++k) {
      AppendMove(into, (k % 2 == 0) == black, dice);
      comment(into);
      if (k == 1 && k + 1 < length && slots < kSlots - 1 && dice.Below(3) == 0) {
        ++slots;
        into += '(';
        for (int m = 0; m < 4; ++m) AppendMove(into, (m % 2 == 0) != black, dice);
        into += ')';
      }
    }
    into += ')';
  };
  bool first_game = true;
  while (text.size() < bytes && (first_game || slots + 1 < kSlots)) {
    if (!first_game) {
      ++slots;
      text += "\r\n(;GM[1]SZ[19]";
    }
    const int length = 150 + dice.Below(300);
    for (int k = 0; k < length && text.size() < bytes; ++k) {
      AppendMove(text, k % 2 == 0, dice);
      comment(text);
      // Never after the line's last move, so that no "))" is made.
      if (k + 1 < length && slots + 2 < kSlots && dice.Below(12) == 0) {
        variation(text, k % 2 == 1, 8 + dice.Below(60));
      }
    }
    // A variation is never the last thing in a line: that would make "))".
    if (text.back() == ')') AppendMove(text, dice.Below(2) == 0, dice);
    text += ')';
    first_game = false;
  }
  return text;
}

// A main line of 499 moves and a variation of 499 moves after each of its
// first moves, as many as the size asks, 149 at most.
std::string FullSlots(std::size_t bytes) {
  Dice dice;
  std::string text = kHeader;
  std::size_t slots = 1;
  for (std::size_t k = 0; k < kMovesPerLine; ++k) {
    AppendMove(text, k % 2 == 0, dice);
    if (slots < kSlots && text.size() + 3500 < bytes) {
      ++slots;
      text += '(';
      for (std::size_t m = 0; m < kMovesPerLine; ++m)
        AppendMove(text, (m % 2 == 0) != (k % 2 == 0), dice);
      text += ')';
    }
  }
  return text + ')';
}

// A comment after every move until the pool is nearly full, its text made by
// `append`.
std::string CommentOnEveryMove(std::size_t bytes,
                               void (*append)(std::string&, std::size_t, Dice&)) {
  Dice dice;
  std::string text = kHeader;
  std::size_t slots = 0;
  std::size_t pooled = 0;
  while (text.size() < bytes && pooled < kPoolBudget && slots < kSlots) {
    if (slots > 0) text += "\r\n(;GM[1]";
    ++slots;
    for (std::size_t k = 0; k < kMovesPerLine && text.size() < bytes && pooled < kPoolBudget; ++k) {
      AppendMove(text, k % 2 == 0, dice);
      const auto length = static_cast<std::size_t>(40 + dice.Below(200));
      text += "C[";
      append(text, length, dice);
      text += ']';
      pooled += length + 8;
    }
    text += ')';
  }
  return text;
}

// A few moves with a comment: small beside the root comment or the tail even
// in the smallest record.
std::string ShortGame(Dice& dice) {
  std::string game;
  for (int k = 0; k < 24; ++k) {
    AppendMove(game, k % 2 == 0, dice);
    if (k % 12 == 7) AppendComment(game, 60, dice);
  }
  return game + ')';
}

std::string RootComment(std::size_t bytes) {
  Dice dice;
  std::string text = kHeader;
  text += "C[";
  AppendWords(text, bytes > 400 ? bytes - 400 : 0, dice);
  text += ']';
  return text + ShortGame(dice);
}

std::string LongTail(std::size_t bytes) {
  Dice dice;
  std::string text = kHeader + ShortGame(dice) + "\r\n";
  const char* const kNotes[] = {"Notes (from the club): ", "see move 120; ",
                                "B+R after 212 moves. ", "(kifu copied by hand) "};
  while (text.size() < bytes) {
    text += kNotes[dice.Below(4)];
    AppendWords(text, 60, dice);
  }
  return text;
}

// Moves written without their "]", so that the comment opened after the first
// move finds no end; games of 499 moves one after the other.
std::string OpenComment(std::size_t bytes) {
  Dice dice;
  std::string text = "(;GM[1]SZ[19];B[aa]C[this comment is never closed";
  std::size_t games = 1;
  std::size_t moves = 1;
  while (text.size() < bytes && games <= kSlots) {
    if (moves == kMovesPerLine) {
      if (games == kSlots) break;
      text += ")\r\n(";
      ++games;
      moves = 0;
    }
    AppendMove(text, moves % 2 == 0, dice, false);
    ++moves;
  }
  return text + ')';
}

// Short games, each with a variation or two and a few comments, until the
// tables are full (150 lines of play), with the club's notes between them
// making up the size: the reader runs through the whole record, the writer
// writes only the games.
std::string ManyGames(std::size_t bytes) {
  Dice dice;
  std::vector<std::string> games;
  std::size_t slots = 0;
  std::size_t pooled = 0;
  while (slots + 4 <= kSlots) {
    std::string game = games.empty() ? std::string(kHeader) : std::string("(;GM[1]SZ[19]");
    ++slots;
    const int length = 30 + dice.Below(90);
    const int variations = 1 + dice.Below(2);
    for (int k = 0; k < length; ++k) {
      AppendMove(game, k % 2 == 0, dice);
      if (pooled < kPoolBudget && dice.Below(8) == 0) {
        AppendComment(game, 40, dice);
        pooled += 48;
      }
      // Never after the line's last move, so that no "))" is made.
      if (k % (length / (variations + 1)) == 5 && k + 1 < length && slots < kSlots) {
        ++slots;
        game += '(';
        for (int m = 0; m < 6; ++m) AppendMove(game, (m % 2 == 0) != (k % 2 == 0), dice);
        game += ')';
      }
    }
    games.push_back(game + ")\r\n");
  }
  std::size_t played = 0;
  for (const std::string& game : games) played += game.size();
  const std::size_t notes = bytes > played ? (bytes - played) / games.size() : 0;
  std::string text;
  text.reserve(bytes + 1024);
  for (const std::string& game : games) {
    text += game;
    AppendWords(text, notes, dice);
    text += "\r\n";
  }
  return text;
}

}  // namespace

std::size_t LargestRecord(RecordShape shape) {
  switch (shape) {
    case RecordShape::kRootComment:
    case RecordShape::kLongTail:
    case RecordShape::kManyGames:
      return std::size_t{16} << 20;
    default:
      return MakeRecord(shape, std::size_t{64} << 20).size();
  }
}

std::string MakeRecord(RecordShape shape, std::size_t bytes) {
  switch (shape) {
    case RecordShape::kTypical:
      return Typical(bytes);
    case RecordShape::kFullSlots:
      return FullSlots(bytes);
    case RecordShape::kCommentHeavy:
      return CommentOnEveryMove(bytes, AppendWords);
    case RecordShape::kRootComment:
      return RootComment(bytes);
    case RecordShape::kLongTail:
      return LongTail(bytes);
    case RecordShape::kOpenComment:
      return OpenComment(bytes);
    case RecordShape::kKanjiComments:
      return CommentOnEveryMove(bytes, AppendKanji);
    case RecordShape::kManyGames:
      return ManyGames(bytes);
  }
  return {};
}

const char* ShapeName(RecordShape shape) {
  switch (shape) {
    case RecordShape::kTypical:
      return "typical";
    case RecordShape::kFullSlots:
      return "full_slots";
    case RecordShape::kCommentHeavy:
      return "comment_heavy";
    case RecordShape::kRootComment:
      return "root_comment";
    case RecordShape::kLongTail:
      return "long_tail";
    case RecordShape::kOpenComment:
      return "open_comment";
    case RecordShape::kKanjiComments:
      return "kanji_comments";
    case RecordShape::kManyGames:
      return "many_games";
  }
  return "";
}

bool ShapeNamed(const char* name, RecordShape& shape) {
  for (RecordShape candidate :
       {RecordShape::kTypical, RecordShape::kFullSlots, RecordShape::kCommentHeavy,
        RecordShape::kRootComment, RecordShape::kLongTail, RecordShape::kOpenComment,
        RecordShape::kKanjiComments, RecordShape::kManyGames}) {
    if (std::strcmp(name, ShapeName(candidate)) == 0) {
      shape = candidate;
      return true;
    }
  }
  return false;
}
