// What the reading of a record as SGF (SgfRecord.h) finds out on its way
// about the record's shape: whether it is standard tree notation, and whether
// the reader of the inline layout by marks (RecordReader.cpp) keeps all of it
// (SgfRecord::MarksShape). It is told the scanner's tokens (SgfScanner.h),
// and each open line keeps what the checks need of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "conversion/marks/RecordMarks.h"

class ShapeCheck {
 public:
  explicit ShapeCheck(std::string_view text) : text_(text) {}

  bool tree_notation = true;
  bool marks_keep_all = true;
  std::size_t header_end = std::string_view::npos;
  KnownMarks known;

  void Leading(std::size_t end);
  void Between(std::size_t begin, std::size_t end);
  // `marks_charset`: the game is read in a charset the reader by marks reads
  // alike (code page 932, or a record of UTF-8).
  void GameStart(std::size_t at, bool marks_charset);
  void Open(std::size_t at);
  void Close(std::size_t at);
  void Node(std::size_t at);
  void Property(std::size_t id, std::size_t id_end);
  void Value(std::size_t begin, std::size_t end, unsigned marks);
  void End(bool closed);

 private:
  enum class Kind : unsigned char { kRoot, kMove };
  enum class Role : unsigned char { kRoot, kMove, kComment, kOther };
  struct Line {
    std::uint32_t nodes = 0;
    bool game = false;
    bool after_variation = false;  // a variation of this line closed since its last node
    char colour = 0;               // of the line's last move
    Kind last_kind = Kind::kMove;
  };

  void BeginNode(std::size_t at);
  void FinishNode();
  bool OutsideGames(std::string_view text);
  bool SimpleMove(std::size_t begin, std::string_view value) const;
  bool SimpleComment(std::size_t begin, std::string_view value, unsigned marks) const;

  std::string_view text_;
  std::vector<Line> lines_;
  std::size_t nodes_ = 0;
  bool semicolon_before_ = false;  // a ";" in a value or text before the second node
  bool close_in_text_ = false;     // a ")" that closes no line
  bool closes_in_a_row_ = false;   // "))" or ")\r\n)" made by the ends of lines
  std::size_t games_ = 0;
  bool node_open_ = false;
  bool in_node_ = false;
  Kind kind_ = Kind::kMove;
  Role property_ = Role::kOther;
  std::size_t properties_ = 0;
  std::size_t values_ = 0;
  std::size_t id_end_ = 0;
  bool has_move_ = false;
};
