#include "conversion/sgf/ShapeCheck.h"

#include <cstring>

#include "conversion/sgf/SgfScanner.h"

namespace {

// One memchr pass over the bytes for each mark: a root comment can be most of
// a large record, and this is the common record's path.
bool HoldsAny(std::string_view bytes, std::string_view marks) {
  for (const char mark : marks) {
    if (!bytes.empty() && std::memchr(bytes.data(), mark, bytes.size()) != nullptr) return true;
  }
  return false;
}

bool IsCoordinate(char byte) { return byte >= 'a' && byte <= 's'; }

}  // namespace

// Text before the first game, and the first game's root values, stand in the
// header of the reader by marks, which it copies as they are: only a ";"
// among them would move the header's end (WholeRecord.cpp checks it).
void ShapeCheck::Leading(std::size_t end) { OutsideGames(text_.substr(0, end)); }

void ShapeCheck::Between(std::size_t begin, std::size_t end) {
  const std::string_view between = text_.substr(begin, end - begin);
  if (HoldsAny(between, "(")) marks_keep_all = false;
  if (OutsideGames(between)) marks_keep_all = false;
}

void ShapeCheck::GameStart(std::size_t at, bool marks_charset) {
  FinishNode();
  ++games_;
  if (!marks_charset) marks_keep_all = false;
  if (at + 1 >= text_.size() || text_[at + 1] != ';') marks_keep_all = false;
  lines_.push_back({.game = true});
  node_open_ = false;
}

void ShapeCheck::Open(std::size_t) {
  FinishNode();
  const Line& line = lines_.back();
  if (line.nodes == 0) tree_notation = false;
  if (line.nodes == 0 || line.last_kind != Kind::kMove) marks_keep_all = false;
  lines_.push_back({});
  node_open_ = false;
}

void ShapeCheck::Close(std::size_t at) {
  FinishNode();
  const std::string_view after = text_.substr(at + 1);
  if (after.starts_with(')') || after.starts_with("\r\n)")) closes_in_a_row_ = true;
  const Line line = lines_.back();
  lines_.pop_back();
  if (line.nodes == 0) tree_notation = false;
  if (line.nodes == 0 || line.after_variation || line.last_kind != Kind::kMove) {
    marks_keep_all = false;
  }
  if (!lines_.empty()) lines_.back().after_variation = true;
  node_open_ = false;
}

void ShapeCheck::Node(std::size_t at) {
  // The first two ";" of the text, where no value or text before them holds
  // one.
  if (++nodes_ <= 2 && !semicolon_before_) {
    (nodes_ == 1 ? known.first_node : known.second_node) = at;
  }
  BeginNode(at);
}

void ShapeCheck::Property(std::size_t id, std::size_t id_end) {
  if (!node_open_) {
    // A game's root may stand without its ";"; reading it by marks needs it.
    const Line& line = lines_.back();
    if (!line.game || line.nodes != 0) tree_notation = false;
    marks_keep_all = false;
    BeginNode(id);
  }
  id_end_ = id_end;
  values_ = 0;
  const std::string_view name = text_.substr(id, id_end - id);
  ++properties_;
  property_ = Role::kOther;
  if (kind_ == Kind::kRoot) {
    property_ = Role::kRoot;
  } else if (properties_ == 1 && (name == "B" || name == "W")) {
    property_ = Role::kMove;
    Line& line = lines_.back();
    if (name[0] == line.colour) marks_keep_all = false;
    line.colour = name[0];
  } else if (properties_ == 2 && name == "C") {
    property_ = Role::kComment;
  } else {
    marks_keep_all = false;
  }
}

void ShapeCheck::Value(std::size_t begin, std::size_t end, unsigned marks) {
  if ((marks & sgf_scan::kSemicolonInValue) != 0) semicolon_before_ = true;
  if ((marks & sgf_scan::kCloseInValue) != 0) close_in_text_ = true;
  if (!marks_keep_all) return;
  const std::string_view value = text_.substr(begin, end - begin);
  ++values_;
  switch (property_) {
    case Role::kRoot:
      break;
    case Role::kMove:
      if (!SimpleMove(begin, value)) marks_keep_all = false;
      has_move_ = true;
      break;
    case Role::kComment:
      if (!SimpleComment(begin, value, marks)) marks_keep_all = false;
      break;
    case Role::kOther:
      marks_keep_all = false;
      break;
  }
}

void ShapeCheck::End(bool closed) {
  FinishNode();
  // With no ")" but those that close lines, "))" and ")\r\n)" stand only
  // where one line's end follows another's.
  if (!close_in_text_) {
    known.tree_notation = closes_in_a_row_ ? KnownMarks::Answer::kYes : KnownMarks::Answer::kNo;
  }
  if (!closed) tree_notation = marks_keep_all = false;
  if (games_ == 0) marks_keep_all = false;
}

// One value of two letters, right after the "[" that follows the identifier.
bool ShapeCheck::SimpleMove(std::size_t begin, std::string_view value) const {
  return values_ == 1 && begin == id_end_ + 1 && value.size() == 2 &&
         ((IsCoordinate(value[0]) && IsCoordinate(value[1])) || value == "tt");
}

// One value that the reader by marks reads to the same end, with no mark in it.
bool ShapeCheck::SimpleComment(std::size_t begin, std::string_view value, unsigned marks) const {
  return values_ == 1 && begin == id_end_ + 1 && !value.empty() && marks == 0 &&
         !HoldsAny(value, "(") && value.find("B[") == std::string_view::npos &&
         value.find("W[") == std::string_view::npos && value.find("C[") == std::string_view::npos;
}

void ShapeCheck::BeginNode(std::size_t at) {
  FinishNode();
  Line& line = lines_.back();
  if (line.after_variation) tree_notation = false;
  kind_ = line.game && line.nodes == 0 && games_ == 1 ? Kind::kRoot : Kind::kMove;
  if (games_ == 1 && line.game && line.nodes == 1) header_end = at;
  ++line.nodes;
  line.after_variation = false;
  line.last_kind = kind_;
  node_open_ = true;
  in_node_ = true;
  properties_ = 0;
  has_move_ = false;
}

// A node other than the first game's root must hold its move.
void ShapeCheck::FinishNode() {
  if (in_node_ && kind_ == Kind::kMove && !has_move_) marks_keep_all = false;
  in_node_ = false;
}

// Text outside games: whether it holds ")" (answered), and a ";" that comes
// before the second node.
bool ShapeCheck::OutsideGames(std::string_view text) {
  if (nodes_ < 2 && HoldsAny(text, ";")) semicolon_before_ = true;
  const bool close = HoldsAny(text, ")");
  close_in_text_ |= close;
  return close;
}
